// Starts either the program (as its main() does, in the folder given) or a
// bare window with a menu bar, and prints "shown" once the window has painted,
// then exits. Driven by startup.py, which times it and reads its peak memory.
#include "output/BrowserEngine.h"
#include "shared/VersionInfo.h"
#include "startup/basMain.h"
#include "editor/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdio>
#include <unistd.h>

namespace {
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            QMetaObject::invokeMethod(this, [] {
                // Whether the browser engine's library is in the process yet.
                QFile maps(QStringLiteral("/proc/self/maps"));
                maps.open(QIODevice::ReadOnly);
                const bool engine = maps.readAll().contains("libQt6WebEngineCore");
                std::printf("shown engine=%d\n", engine ? 1 : 0);
                std::fflush(stdout);
                ::_exit(0);
            }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }
};
} // namespace

int main(int argc, char** argv) {
    const bool bare = argc > 1 && QByteArray(argv[1]) == "bare";
    if (!bare)
        PrepareBrowserEngine();
    QApplication app(argc, argv);
    PaintWatch watch;
    if (bare) {
        auto* w = new QMainWindow;
        w->menuBar()->addMenu(QStringLiteral("表示(&V)"))->addAction(QStringLiteral("編集領域を隠す"));
        w->menuBar()->addMenu(QStringLiteral("メッセージ(&M)"))->addAction(QStringLiteral("お知らせ"));
        w->menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"))->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
        w->setCentralWidget(new QLabel(QStringLiteral("ころぽっと")));
        w->resize(774, 641);
        w->installEventFilter(&watch);
        w->show();
        return app.exec();
    }
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QCoreApplication::applicationDirPath();
    QElapsedTimer clock;
    clock.start();
    const bool verbose = qEnvironmentVariableIsSet("PROBE_TRACE");
    StartedProgram program = Main(MakeDataPath(folder), [&](const QString& step) {
        if (verbose)
            std::fprintf(stderr, "%6.1f ms %s\n", clock.nsecsElapsed() / 1e6, qPrintable(step));
    });
    if (!program.ok())
        return 1;
    program.mainWindow->installEventFilter(&watch);
    program.mainWindow->update();
    return app.exec();
}
