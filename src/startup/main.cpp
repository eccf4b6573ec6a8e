#include "editor/frmMain.h"
#include "startup/basMain.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    // Chromium will not start as root with its sandbox; a normal user keeps it.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("koropotto"));
    StartedProgram program = Main(QCoreApplication::applicationDirPath());
    if (!program.ok())
        return 0;
    return app.exec();
}
