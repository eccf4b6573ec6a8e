// The main window on a 1366 x 768 laptop screen at 125 % (see ui_tests.cmake):
// 1093 x 614 logical pixels, less than the window asks for.
#include "editor/frmMainLayout.h"
#include "support/EditorFixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// The wanted size of a mode, menu bar included, as on a large screen.
QSize Wanted(const frmMain* w, int widthTwips, int heightTwips) {
    return {TwipsToPx(widthTwips - frmMainLayout::DecorationWidth),
            TwipsToPx(heightTwips - frmMainLayout::DecorationHeight) +
                w->menuBar()->sizeHint().height()};
}
} // namespace

class tst_SmallScreen : public QObject {
    Q_OBJECT
    EditorFixture f;
    QRect available;

private Q_SLOTS:
    void initTestCase() {
        available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available.size(), QSize(1093, 614));
    }
    void init() {
        f = EditorFixture();
        f.start();
    }
    void cleanup() { f.finish(); }

    void windowFitsTheScreen() {
        QVERIFY2(available.contains(f.w->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(f.w->frameGeometry().x())
                                .arg(f.w->frameGeometry().y())
                                .arg(f.w->frameGeometry().width())
                                .arg(f.w->frameGeometry().height())));
        auto* area = qobject_cast<QScrollArea*>(f.w->centralWidget());
        QVERIFY(area);
        // The client keeps its size and layout and scrolls down only.
        QCOMPARE(area->widget()->size(), QSize(TwipsToPx(11520), TwipsToPx(9975)));
        QCOMPARE(f.w->cmdEnd->window(), f.w.get());
        QVERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QCOMPARE(area->viewport()->width(), area->widget()->width());
        QVERIFY(f.w->height() <
                Wanted(f.w.get(), frmMainLayout::FullWidth, frmMainLayout::FullHeight).height());
        QVERIFY(f.w->minimumSize() == f.w->maximumSize()); // still fixed
    }

    // The bottom buttons are off the viewport at first; Tab brings them in.
    void tabReachesTheBottomButtons() {
        f.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
        auto* area = qobject_cast<QScrollArea*>(f.w->centralWidget());
        QVERIFY(area);
        const auto shown = [&](QWidget* w) {
            const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            return area->viewport()->rect().contains(r);
        };
        QVERIFY(!shown(f.w->cmdEnd));
        f.w->cmdEditKoumoku->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.w->cmdEditKoumoku, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.w->cmdEnd);
        QVERIFY(shown(f.w->cmdEnd));
    }

    // The compact window fits as it is; back in full mode it fits again.
    void compactModeNeedsNoScrolling() {
        f.w->mnuDispEditHide->trigger();
        QCOMPARE(f.w->centralWidget()->objectName(), QStringLiteral("client"));
        QCOMPARE(f.w->size(),
                 Wanted(f.w.get(), frmMainLayout::CompactWidth, frmMainLayout::CompactHeight));
        QVERIFY(available.contains(f.w->frameGeometry()));
        const QPoint corner = f.w->frameGeometry().topLeft();

        f.w->mnuDispEditHide->trigger();
        QVERIFY(qobject_cast<QScrollArea*>(f.w->centralWidget()));
        QVERIFY(available.contains(f.w->frameGeometry()));
        QCOMPARE(f.w->frameGeometry().topLeft(), corner); // room enough to stay
        QVERIFY(f.w->cmdAdd->isVisible());
    }
};

QTEST_MAIN(tst_SmallScreen)
#include "tst_SmallScreen.moc"
