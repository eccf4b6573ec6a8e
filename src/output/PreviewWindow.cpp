#include "PreviewWindow.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QLibrary>

#include <dlfcn.h>

namespace {
using Factory = QDialog* (*)(const QString&, LinkOpener, QWidget*);

Factory FindFactory(QString* error) {
    // Already in the process (a test links it directly)?
    if (void* f = ::dlsym(RTLD_DEFAULT, "koropotto_create_preview"))
        return reinterpret_cast<Factory>(f);
    static QLibrary library(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/libkoropotto_preview.so"));
    if (!library.isLoaded() && !library.load()) {
        *error = library.errorString();
        return nullptr;
    }
    auto f = reinterpret_cast<Factory>(library.resolve("koropotto_create_preview"));
    if (!f)
        *error = library.errorString();
    return f;
}
} // namespace

QDialog* CreatePreviewWindow(const QString& previewFile, LinkOpener openLink, QWidget* parent,
                             QString* error) {
    const Factory f = FindFactory(error);
    return f ? f(previewFile, std::move(openLink), parent) : nullptr;
}

bool OpenLinkOutside(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return Platform().openUrl(url);
}
