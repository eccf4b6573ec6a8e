#pragma once

#include "InstallLayout.h"

#include <QString>
#include <QStringList>

inline const QString PreviewLibraryName = QStringLiteral(KOROPOTTO_PREVIEW_FILE);

// The folders where the preview library may be, found from the program's own
// folder, in the order they are tried: beside the program (the build tree, a
// portable copy), then the library folders of an installed program.
QStringList PreviewLibraryFolders(const QString& programFolder);

// The preview library's file in the first of those folders that holds it, or
// the empty text when none does.
QString FindPreviewLibrary(const QString& programFolder);

// What a seller is told when no folder holds it: the file's name and every
// folder searched, one a line.
QString MissingPreviewLibraryText(const QStringList& searched);
