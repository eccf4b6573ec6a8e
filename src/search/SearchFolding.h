#pragma once

#include <QString>
#include <QStringView>

// The form texts are compared in when a seller searches, so that what a
// Japanese user takes for the same text matches: widths folded as Unicode's
// compatibility normalisation (NFKC) folds them (ａ and a, ｶ and カ, ① and
// 1), letter case folded, and katakana taken as hiragana (ドングリ and
// どんぐり).
QString FoldForSearch(QStringView text);
// The same into a buffer the caller keeps, for a caller that folds many texts.
void FoldForSearch(QStringView text, QString& into);

// The same fold through the general path alone. FoldForSearch gives the
// same result faster for the characters listings are mostly made of.
QString FoldForSearchInFull(QStringView text);
