#pragma once

#include "shared/Description.h"

#include <QString>

// How long a typed title may grow, in characters as the auction site counts
// them. A loaded title stays whole, however long.
inline constexpr int TitleMaxLength = 65;

// Characters as the seller sees them: a character outside the BMP (an emoji)
// is one character, although it takes two UTF-16 units.
int TitleLength(const QString& title);

// The limit, in UTF-16 units as QLineEdit counts, of the title box while it
// holds `current`: typing never lengthens a text past TitleMaxLength
// characters, and a longer text (a loaded one) is not cut.
int TitleBoxLimit(const QString& current);

// The count shown beside the title box, "12/65"; over the limit when a loaded
// title is longer than TitleMaxLength.
QString TitleCountText(const QString& title);
bool TitleOverLimit(const QString& title);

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
