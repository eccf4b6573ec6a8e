#include "PreviewWindow.h"

#include "output/PreviewLibrary.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>

#include <dlfcn.h>

QT_BEGIN_NAMESPACE
// Exported by Qt GUI: what Qt::AA_ShareOpenGLContexts sets at start-up.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {
using Factory = QDialog* (*)(const QString&, LinkOpener, QWidget*);

// Software rendering on both sides, settled before the engine is loaded: the
// engine comes long after the application object, too late for the shared
// OpenGL context that GPU compositing needs. One page of text needs no GPU.
void UseSoftwareRendering() {
    // The engine reads the shared context that Qt::AA_ShareOpenGLContexts
    // makes at start-up, and fails on its absence. It gets one that is never
    // created: with the GPU off it is not used, and no GL driver is loaded.
    if (!QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext(qApp));
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // On X, the engine's probe for OpenGL would load the GL driver (tens of
    // megabytes) for nothing: the X connection is told to have no GL.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

Factory FindFactory(QString* error) {
    // Already in the process (a test links it directly)?
    if (void* f = ::dlsym(RTLD_DEFAULT, "koropotto_create_preview"))
        return reinterpret_cast<Factory>(f);
    static QLibrary library(FindPreviewLibrary(QCoreApplication::applicationDirPath()));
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
    UseSoftwareRendering();
    const Factory f = FindFactory(error);
    return f ? f(previewFile, std::move(openLink), parent) : nullptr;
}

bool OpenLinkOutside(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return Platform().openUrl(url);
}
