#include "PrivateFolders.h"

#include "os/FileSystemCalls.h"

#include <QDir>

#include <cerrno>

bool CreatePrivateFolders(const QString& path, bool includingLast, QString* reason) {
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
        } else if (last && !includingLast) {
            return true;
        } else if (fs.createPrivateFolder(part, why) ||
                   fs.inspect(part).kind == FileSystemCalls::Kind::Folder) {
            continue; // made here, or by another program just now
        }
        if (reason)
            *reason = why;
        return false;
    }
    return true;
}
