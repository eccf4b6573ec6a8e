#include "EngineDiagnostics.h"

#include <QLoggingCategory>
#include <QString>

namespace {

QtMessageHandler passOn = nullptr;

void DropNoGpuWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool noGpu = type == QtWarningMsg && qstrcmp(context.category, "default") == 0 &&
                       message.trimmed() == QLatin1String("No suitable graphics backend found");
    if (!noGpu && passOn)
        passOn(type, context, message);
}

} // namespace

void QuietRenderingDiagnostics() {
    static bool quiet = false;
    if (quiet)
        return;
    quiet = true;
    // Below QT_LOGGING_CONF and QT_LOGGING_RULES, which may turn it on again.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    passOn = qInstallMessageHandler(DropNoGpuWarning);
}
