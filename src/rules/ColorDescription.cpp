#include "rules/ColorDescription.h"

#include "rules/HtmlBuilder.h"

QString ColorDescription(ColorValue value) {
    for (const ColorEntry& e : ColorTable())
        if (e.Color == value)
            return e.Name;
    if (value == ButtonFaceColor)
        return QStringLiteral("ボタンの表面色");
    if (quint32(value) & 0x80000000u)
        return QStringLiteral("システム色");
    return HtmlColor(value);
}
