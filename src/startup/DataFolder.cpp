#include "DataFolder.h"

#include "shared/VersionInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

QString PerUserDataPath() {
    // The same folder as AppDataLocation for the application "koropotto" with
    // no organisation, without depending on the application object's names.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/koropotto/Data");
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
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    for (qsizetype end = 1; end <= native.size(); ++end) {
        if (end < native.size() && native[end] != '/')
            continue;
        const bool last = end == native.size();
        const QByteArray part = native.left(end);
        struct stat st {};
        int error = 0;
        if (::stat(part.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            error = last ? EEXIST : ENOTDIR;
        } else if (last) {
            return true; // the folder itself is built whole elsewhere
        } else if (::mkdir(part.constData(), 0700) == 0) {
            continue;
        } else {
            error = errno;
        }
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    return true;
}
