#pragma once

#include "shared/Tables.h"

#include <QString>

// A colour in words for a screen reader: its palette name when it has one
// ("赤"), the button face for the swatches' starting colour, another system
// colour as such, else "#RRGGBB" as the HTML will carry it.
QString ColorDescription(ColorValue value);
