#include "BrowserEngine.h"

#include "os/BrowserSandbox.h"

#include <QByteArray>

void PrepareBrowserEngine() {
    if (!BrowserSandboxPossible())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
