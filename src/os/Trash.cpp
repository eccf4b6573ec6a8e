// The freedesktop trash, as Qt writes it (files/ and info/*.trashinfo).
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString TrashHomeParent() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool MoveToTrash(const QString& path, QString* where, QString& why) {
    QString trashed;
    if (!QFile::moveToTrash(path, &trashed)) {
        why = QStringLiteral("ごみ箱に移せませんでした");
        return false;
    }
    // When Qt cannot make the trash folder it still moves the file, into
    // "files" under the current folder; put it back rather than leave it
    // there.
    if (QFileInfo(trashed).isRelative()) {
        const QString lost = QFileInfo(trashed).absoluteFilePath();
        QFile::rename(lost, path);
        const QDir files = QFileInfo(lost).absoluteDir();
        QDir top = files;
        top.cdUp();
        QFile::remove(top.filePath(QStringLiteral("info/") + QFileInfo(lost).fileName() +
                                   QStringLiteral(".trashinfo")));
        top.rmdir(QStringLiteral("info"));
        top.rmdir(files.dirName());
        why = QStringLiteral("ごみ箱がありません");
        return false;
    }
    if (where)
        *where = trashed;
    return true;
}
