#pragma once

#include "InstallLayout.h"

#include <QString>

inline const QString PreviewLibraryName = QStringLiteral(KOROPOTTO_PREVIEW_FILE);

// The preview library's file as found from the program's own folder: beside
// the program (the build tree, a portable copy), else in the library folder
// of an installed program. When neither exists, the path beside the program,
// so that a failed load names it.
QString FindPreviewLibrary(const QString& programFolder);
