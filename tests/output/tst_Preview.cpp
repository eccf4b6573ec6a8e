#include "output/BrowserEngine.h"
#include "output/BrowserLayout.h"
#include "output/frmBrowser.h"
#include "support/EditorFixture.h"
#include "support/ModalHelper.h"

#include <QWebEnginePage>
#include <QWebEngineView>

Q_CONSTRUCTOR_FUNCTION(PrepareBrowserEngine)

namespace {
// The text the engine rendered, once the page has loaded.
QString RenderedText(frmBrowser* b) {
    QString text;
    bool done = false;
    QSignalSpy loaded(b, &frmBrowser::loadFinished);
    if (!loaded.wait(60000))
        return QStringLiteral("(never loaded)");
    b->brwWebBrowser->page()->toPlainText([&](const QString& t) {
        text = t;
        done = true;
    });
    QTest::qWaitFor([&] { return done; }, 30000);
    return done ? text : QStringLiteral("(no text)");
}
} // namespace

class tst_Preview : public QObject {
    Q_OBJECT
    EditorFixture f;

private Q_SLOTS:
    void init() { f = EditorFixture(); f.start(); }
    void cleanup() { f.finish(); }

    void engineRendersTheJapaneseText() {
        f.load(QStringLiteral("◆ひょうたん"));
        SetTextOf(f.w->txtNaiyou[4], QStringLiteral("手渡し希望 〜 😀"));
        QString rendered;
        WhenModal<frmBrowser>([&](frmBrowser* b) {
            rendered = RenderedText(b);
            b->cmdClose->click();
        });
        f.w->cmdView->click();
        QVERIFY2(rendered.contains(QStringLiteral("◆ひょうたん\n販売元：株式会社うりぼう")), qPrintable(rendered));
        QVERIFY(rendered.contains(QStringLiteral("既に中の酒は飲んでしまったので、からっぽです。")));
        // The wave dash reads back as the full-width tilde, the emoji through its reference.
        QVERIFY2(rendered.contains(QStringLiteral("手渡し希望 ～ 😀")), qPrintable(rendered));
        QVERIFY(rendered.contains(QStringLiteral("ぱにゃこの「ころぽっと」 でデザインしました。")));
    }

    void layoutKeepsItsMargins_data() {
        QTest::addColumn<double>("scaleW");
        QTest::addColumn<int>("buttonLeft");
        QTest::newRow("10095") << 10095.0 << 4380;
        QTest::newRow("10096") << 10096.0 << 4381;
    }
    void layoutKeepsItsMargins() {
        QFETCH(double, scaleW);
        QFETCH(int, buttonLeft);
        const BrowserLayout l = LayBrowser(scaleW, 7000, 1335);
        QCOMPARE(l.buttonLeft, buttonLeft);
        QCOMPARE(l.buttonTop, 7000 - 520);
        QCOMPARE(l.browser, QRect(60, 60, int(scaleW) - 100, 6300));
    }

    void windowKeepsItsMinimumSize() {
        QTemporaryDir d;
        frmBrowser b(d.filePath("none.htm"), nullptr);
        b.show();
        b.resize(TwipsToPx(1000), TwipsToPx(1000));
        QVERIFY(b.width() >= TwipsToPx(BrowserMinWidth) - (b.frameGeometry().width() - b.width()));
        QVERIFY(b.height() >= TwipsToPx(BrowserMinHeight) - (b.frameGeometry().height() - b.height()));
        b.resize(TwipsToPx(9000), TwipsToPx(6000));
        QCOMPARE(b.size(), QSize(TwipsToPx(9000), TwipsToPx(6000)));
        QCOMPARE(b.brwWebBrowser->pos(), QPoint(TwipsToPx(60), TwipsToPx(60)));
        QCOMPARE(b.cmdClose->y(), TwipsToPx(6000 - 520));
    }
};

QTEST_MAIN(tst_Preview)
#include "tst_Preview.moc"
