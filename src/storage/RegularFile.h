#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reading data files without ever blocking: only a regular file (after
// following links) is read. A FIFO, a device, a socket or a folder is never
// read; it comes back Unreadable, and the callers treat it as they treat a
// file they cannot read.
struct RegularFileRead {
    enum class State { Missing, Read, Unreadable };
    State state = State::Missing;
    QByteArray bytes; // Read: the whole content
    QString why;      // Unreadable: the reason

    bool ok() const { return state == State::Read; }
};

RegularFileRead ReadRegularFile(const QString& path);

// The reason given for a FIFO, a device or a socket.
inline const QString NotARegularFile = QStringLiteral("通常のファイルではありません");

// Opens a regular file (after following links) for reading into `file`,
// without ever blocking; false for anything else, as ReadRegularFile refuses.
bool OpenRegularFile(const QString& path, QFile& file);

// True when path names a regular file, after following links.
bool IsRegularFile(const QString& path);
