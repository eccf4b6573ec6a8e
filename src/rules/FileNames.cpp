#include "FileNames.h"

bool IsValidFileName(const QString& text) {
    static const QString forbidden = QStringLiteral("\\?:*/<>|\"");
    for (QChar c : text)
        if (forbidden.contains(c))
            return false;
    return true;
}
