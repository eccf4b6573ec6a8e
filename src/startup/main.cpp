#include "editor/frmMain.h"
#include "output/BrowserEngine.h"
#include "startup/basMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    PrepareBrowserEngine();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("koropotto"));
    StartedProgram program = Main(QCoreApplication::applicationDirPath());
    if (!program.ok())
        return 0;
    return app.exec();
}
