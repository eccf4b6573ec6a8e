#pragma once

#include "shared/Description.h"

#include <QString>

// How long a typed title may grow. A loaded title stays whole, however long.
inline constexpr int TitleMaxLength = 60;

// The length limit of the title box while it holds `currentLength`
// characters: typing never lengthens a text past TitleMaxLength, and a longer
// text (a loaded one) is not cut.
int TitleBoxLimit(int currentLength);

// The longest line a content box takes in. The box wraps at word boundaries,
// and laying out a line with no break opportunity costs the square of its
// length: 32 Ki characters take about 65 ms, 128 Ki a second, 1 Mi nearly a
// minute. Other wrap modes only make it linear, still seconds for 10 Mi.
inline constexpr int ContentLineMaxLength = 32768;

// Length of the longest line of a CR LF (or LF or CR) separated text.
int LongestLine(const QString& text);

// The first row (1 to 9) whose content holds a line longer than
// ContentLineMaxLength, or 0 when the description can be shown.
int RowWithOverlongLine(const Description& d);

// The warning given instead of loading such a description.
QString OverlongLineWarning(int row);
