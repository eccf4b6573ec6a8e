#include "BrowserEngine.h"

#include <QCoreApplication>

#include <unistd.h>

void PrepareBrowserEngine() {
    // Chromium will not start as root with its sandbox; a normal user keeps it.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
