#pragma once

#include "storage/StoreResult.h"

#include <QString>

// Removes a seller's file by moving it into the desktop's trash, so that the
// file manager can bring it back. Where no trash can take it (a disk that
// has none, say), the file is deleted outright and stderr says so. On
// failure the file is where it was.
StoreResult MoveFileToTrash(const QString& path);
