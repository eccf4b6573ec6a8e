#pragma once

#include "shared/Tables.h"

#include <QColor>

// 0x00BBGGRR to and from QColor. A system colour (high bit set) becomes the
// colour it stands for, from the application palette.
QColor ToQColor(ColorValue value);
ColorValue FromQColor(const QColor& c);

// The RGB value a colour shows as: itself, or the system colour's RGB.
ColorValue ShownColor(ColorValue value);
