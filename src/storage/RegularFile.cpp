#include "RegularFile.h"

#include "os/FileSystemCalls.h"

RegularFileRead ReadRegularFile(const QString& path) {
    FileSystemCalls& fs = FileSystem();
    RegularFileRead result;
    FileSystemCalls::Kind kind = FileSystemCalls::Kind::Missing;
    const FileSystemCalls::Handle h = fs.openRegular(path, kind, result.why);
    if (h < 0) {
        if (kind == FileSystemCalls::Kind::Missing) {
            result.why.clear();
            return result;
        }
        result.state = RegularFileRead::State::Unreadable;
        if (kind != FileSystemCalls::Kind::Regular)
            result.why = QStringLiteral("not a regular file");
        return result;
    }
    QByteArray data;
    char buffer[64 * 1024];
    qint64 n;
    while ((n = fs.read(h, buffer, qint64(sizeof buffer), result.why)) > 0)
        data.append(buffer, qsizetype(n));
    QString ignored;
    fs.close(h, ignored);
    if (n < 0) {
        result.state = RegularFileRead::State::Unreadable;
        return result;
    }
    result.state = RegularFileRead::State::Read;
    result.bytes = std::move(data);
    return result;
}

bool IsRegularFile(const QString& path) {
    return FileSystem().inspect(path).kind == FileSystemCalls::Kind::Regular;
}
