#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Takes the lock that says a copy of the program runs for this user on this
// data folder, or returns null when another live copy holds it. A lock left
// by a copy that crashed does not count; two names of one folder are one.
std::unique_ptr<QLockFile> TakeInstanceLock(const QString& dataPath);
