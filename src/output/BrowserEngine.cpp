#include "BrowserEngine.h"

#include "os/BrowserSandbox.h"

#include <QAccessible>
#include <QByteArray>

void PrepareBrowserEngine() {
    if (!BrowserSandboxPossible())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void PrepareBrowserAccessibility() {
    static const QByteArray flag = "--force-renderer-accessibility";
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (QAccessible::isActive() && !flags.contains(flag))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + ' ' + flag).trimmed());
}
