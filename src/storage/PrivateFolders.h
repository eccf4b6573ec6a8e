#pragma once

#include <QString>

// Creates the missing folders on the way to `path` (mode 0700, as the
// desktop's base-directory rules ask of per-user folders), and `path` itself
// too when `includingLast`. Fails when something other than a folder stands
// at `path` or on the way; on failure returns false with the system's reason.
bool CreatePrivateFolders(const QString& path, bool includingLast, QString* reason);
