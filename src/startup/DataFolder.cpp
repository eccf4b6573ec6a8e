#include "DataFolder.h"

#include "os/FileSystemCalls.h"
#include "shared/VersionInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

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
    FileSystemCalls& fs = FileSystem();
    const QString clean = QDir::cleanPath(path);
    for (qsizetype end = 1; end <= clean.size(); ++end) {
        if (end < clean.size() && clean[end] != u'/')
            continue;
        const bool last = end == clean.size();
        const QString part = clean.left(end);
        const FileSystemCalls::Entry entry = fs.inspect(part);
        // Something that could not be looked at (a reason given) counts as
        // missing: creating it then tells why.
        QString why;
        if (entry.kind == FileSystemCalls::Kind::Folder) {
            continue;
        } else if (entry.kind != FileSystemCalls::Kind::Missing && entry.why.isEmpty()) {
            why = SystemReason(last ? EEXIST : ENOTDIR);
        } else if (last) {
            return true; // the folder itself is built whole elsewhere
        } else if (fs.createPrivateFolder(part, why)) {
            continue;
        }
        if (reason)
            *reason = why;
        return false;
    }
    return true;
}
