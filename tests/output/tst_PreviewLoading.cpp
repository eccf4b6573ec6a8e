// The preview as the program gets it: this test is not linked with the browser
// engine, which is loaded from beside the executable at the first preview,
// long after the application object exists.
#include "output/BrowserEngine.h"
#include "support/EditorFixture.h"
#include "support/ModalHelper.h"

#include <QDialog>

Q_CONSTRUCTOR_FUNCTION(PrepareBrowserEngine)

class tst_PreviewLoading : public QObject {
    Q_OBJECT
    EditorFixture f;

private Q_SLOTS:
    void init() { f = EditorFixture(); f.start(); }
    void cleanup() { f.finish(); }

    void previewOpensTwiceAndLoads() {
        f.load(QStringLiteral("◆ひょうたん"));
        for (int round = 0; round < 2; ++round) {
            bool loaded = false;
            WhenModal<QDialog>([&](QDialog* b) {
                QCOMPARE(b->objectName(), QStringLiteral("frmBrowser"));
                QObject* view = b->findChild<QObject*>(QStringLiteral("brwWebBrowser"));
                QVERIFY(view);
                QSignalSpy spy(view, SIGNAL(loadFinished(bool)));
                loaded = spy.wait(60000) && spy.first().first().toBool();
                b->close();
            });
            f.w->cmdView->click();
            QVERIFY(loaded);
        }
        // The engine's libraries came with the first preview, not before.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(maps.readAll().contains("libQt6WebEngineCore"));
    }
};

QTEST_MAIN(tst_PreviewLoading)
#include "tst_PreviewLoading.moc"
