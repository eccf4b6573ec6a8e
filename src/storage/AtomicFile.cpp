#include "AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

StoreResult WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir())
            return StoreResult::Failed(QStringLiteral("%1 is a folder").arg(path));
        // The mode bits alone: WriteUser says what access() says, yes for root.
        constexpr auto anyWrite =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!(info.permissions() & anyWrite) || !info.isWritable())
            return StoreResult::Failed(QStringLiteral("%1 is read-only").arg(path));
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return StoreResult::Failed(out.errorString());
    if (out.write(bytes) != bytes.size()) {
        const QString why = out.errorString();
        out.cancelWriting();
        return StoreResult::Failed(why);
    }
    if (!out.commit())
        return StoreResult::Failed(out.errorString());
    return {};
}
