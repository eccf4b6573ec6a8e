#pragma once

#include <QString>

// The desktop's trash, from which the file manager can put a file back.

// The folder that holds the seller's own trash and must exist before a file
// can go there ($XDG_DATA_HOME, by default ~/.local/share).
QString TrashHomeParent();

// Moves the file into the trash, with a note of where it came from. On
// failure the file stays where it was and why says what went wrong.
bool MoveToTrash(const QString& path, QString* where, QString& why);
