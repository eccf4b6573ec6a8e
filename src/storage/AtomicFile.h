#pragma once

#include "storage/StoreResult.h"

#include <QByteArray>
#include <QString>

// Replaces the file's content with bytes: written to a new file beside it and
// renamed over it, so a crash leaves the old content or the new, never a mix.
// A file that exists without write permission fails, as a read-only file does
// on Windows, even for the superuser.
StoreResult WriteFileAtomically(const QString& path, const QByteArray& bytes);
