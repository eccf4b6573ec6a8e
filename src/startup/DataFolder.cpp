#include "DataFolder.h"

#include "storage/PrivateFolders.h"
#include "shared/VersionInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString PerUserDataPath() {
    // The same folder as AppDataLocation for the application "koropotto" with
    // no organisation, without depending on the application object's names.
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is
    // ignored; Qt would take it against the current folder.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = !xdg.isEmpty() && QDir::isRelativePath(xdg)
                             ? QDir::homePath() + QStringLiteral("/.local/share")
                             : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base + QStringLiteral("/koropotto/Data");
}

QString PerUserStatePath() {
    // Qt names no state location before 6.7; the base-directory rules: the
    // variable when it holds an absolute path, else the default, a relative
    // value being ignored.
    const QString set = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = !set.isEmpty() && QDir::isAbsolutePath(set)
                             ? set
                             : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/koropotto"));
}

DataFolder ChooseDataFolder(const QString& programFolder, const QString& requested) {
    if (!requested.isEmpty())
        return {QDir::cleanPath(QDir::current().absoluteFilePath(requested)),
                DataFolderKind::Chosen};
    const QString beside = MakeDataPath(QDir::cleanPath(programFolder));
    // A plain file by that name counts too: start-up then refuses to run
    // rather than keep the seller's data somewhere unexpected.
    if (QFileInfo::exists(beside))
        return {beside, DataFolderKind::Portable};
    return {QDir::cleanPath(PerUserDataPath()), DataFolderKind::PerUser};
}

bool CreateParentFolders(const QString& path, QString* reason) {
    // The data folder itself is built whole by the first run.
    return CreatePrivateFolders(path, false, reason);
}
