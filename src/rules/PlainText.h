#pragma once

#include "shared/Description.h"

#include <QString>

// The description as plain text, for sites that take no HTML (the flea-market
// apps): the highlight when it has text, then every row with text, its item
// name on one line and its content below; the pieces one empty line apart.
// Markup the seller typed is shown as a browser shows it (MarkupToText).
// Lines are joined by CR LF, as every copy writes them; no credit line.
QString PlainTextOf(const Description& d);

// The length as the flea-market apps count it: one a code point, one a line
// break (CR LF).
int PlainTextLength(const QString& text);

// The most characters a flea-market description takes.
inline constexpr int FleaMarketMaxLength = 1000;

// The first line of the copy's notice, and the warning over the limit.
QString TextCopiedLine(int length);
QString TextOverLimitWarning(int length);
