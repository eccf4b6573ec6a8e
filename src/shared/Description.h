#pragma once

#include "shared/Indexes.h"
#include "shared/Tables.h"

#include <QString>

// The colours of a description whose keys are missing, which are also a
// fresh editor's: a listing can show them, unlike a system colour.
namespace DefaultColor {
inline constexpr ColorValue Waku = 0xFF0000;     // 青
inline constexpr ColorValue WakuBack = 0xFFFFFF; // 白
inline constexpr ColorValue Koumoku = 0x0000FF;  // 赤
inline constexpr ColorValue Naiyou = 0x000000;   // 黒
} // namespace DefaultColor

struct ItemRow {
    QString Koumoku; // item name, one line
    QString Naiyou;  // content, lines separated by CR LF
    ColorValue KoumokuColor = DefaultColor::Koumoku;
    ColorValue NaiyouColor = DefaultColor::Naiyou;
    bool operator==(const ItemRow&) const = default;
};

// One titled item description, as the editor holds it and a description file
// stores it. A default-constructed one is what a fresh editor shows.
struct Description {
    QString Title;
    BySlot<QString> GazouFile; // empty: no picture
    QString OnePoint;
    QString WakuHaba = QStringLiteral("細"); // by name, see WakuHabaTable
    ColorValue WakuColor = DefaultColor::Waku;
    ColorValue WakuBackColor = DefaultColor::WakuBack;
    ByRow<ItemRow> Items;

    ItemRow& item(Row r) { return Items[r]; }
    const ItemRow& item(Row r) const { return Items[r]; }
    bool operator==(const Description&) const = default;
};

// Keys of a description section; NN is the number with two digits.
namespace DescriptionKey {
QString TwoDigits(int n);
QString Gazou(Slot s); // "画像00" to "画像02"
inline const QString OnePoint = QStringLiteral("ワンポイント");
inline const QString WakuHaba = QStringLiteral("枠幅");
inline const QString WakuColor = QStringLiteral("枠色");
inline const QString WakuBackColor = QStringLiteral("背景色");
QString Koumoku(Row r);      // "項目01"
QString Naiyou(Row r);       // "内容01"
QString KoumokuColor(Row r); // "項目色01"
QString NaiyouColor(Row r);  // "内容色01"
} // namespace DescriptionKey
