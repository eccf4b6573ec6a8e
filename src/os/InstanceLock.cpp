#include "InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

std::unique_ptr<QLockFile> TakeInstanceLock(const QString& dataPath) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // Two names of one folder (a link on the way) are one folder.
    const QFileInfo data(dataPath);
    const QString folder = data.exists() ? data.canonicalFilePath() : data.absoluteFilePath();
    const QByteArray key =
        QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    // The user's number keeps users apart in a shared temporary folder.
    const QString name = QStringLiteral("%1/koropotto-%2-%3.lock")
                             .arg(dir)
                             .arg(::getuid())
                             .arg(QString::fromLatin1(key.left(16)));
    auto lock = std::make_unique<QLockFile>(name);
    lock->setStaleLockTime(0); // only a live process holds it
    if (lock->tryLock(0))
        return lock;
    return nullptr;
}
