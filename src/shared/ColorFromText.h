#pragma once

#include "shared/Tables.h"

#include <QString>

// Decodes a stored colour text: a number (blanks and a sign allowed, a fraction
// rounded half to even) gives its value, one outside 32 bits the default;
// otherwise a palette name, compared exactly; otherwise the default.
ColorValue ColorFromText(const QString& text, ColorValue defaultColor);

// The stored form: signed decimal, nothing else.
QString ColorToText(ColorValue value);
