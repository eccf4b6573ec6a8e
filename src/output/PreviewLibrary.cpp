#include "PreviewLibrary.h"

#include "InstallLayout.h"

#include <QDir>
#include <QFileInfo>

QString FindPreviewLibrary(const QString& programFolder) {
    const QDir program(programFolder);
    const QString beside = program.filePath(PreviewLibraryName);
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = QDir::cleanPath(
        program.filePath(QStringLiteral(KOROPOTTO_PREVIEW_DIR_FROM_BIN "/") + PreviewLibraryName));
    return QFileInfo::exists(installed) ? installed : beside;
}
