#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Takes the lock that says a copy of the program runs for this user on this
// data folder, or returns null when another live copy holds it. A lock left
// by a copy that crashed does not count; two names of one folder are one.
std::unique_ptr<QLockFile> TakeInstanceLock(const QString& dataPath);

// The path, without an extension, that names the copy running for this user
// on this data folder: its lock is this path with ".lock", the socket on
// which it listens (InstanceChannel) this path with ".socket".
QString InstancePath(const QString& dataPath);
