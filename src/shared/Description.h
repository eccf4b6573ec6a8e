#pragma once

#include "shared/Tables.h"

#include <QString>

#include <array>

struct ItemRow {
    QString Koumoku; // item name, one line
    QString Naiyou;  // content, lines separated by CR LF
    ColorValue KoumokuColor = ButtonFaceColor;
    ColorValue NaiyouColor = ButtonFaceColor;
};

// One titled item description, as the editor holds it and a description file
// stores it.
struct Description {
    static constexpr int ItemCount = 9;
    static constexpr int GazouCount = 3;

    QString Title;
    std::array<QString, GazouCount> GazouFile; // slots 0 to 2; empty: no picture
    QString OnePoint;
    QString WakuHaba = QStringLiteral("細"); // by name, see WakuHabaTable
    ColorValue WakuColor = ButtonFaceColor;
    ColorValue WakuBackColor = ButtonFaceColor;
    std::array<ItemRow, ItemCount> Items; // row r (1 to 9) is Items[r - 1]

    ItemRow& item(int r) { return Items[size_t(r - 1)]; }
    const ItemRow& item(int r) const { return Items[size_t(r - 1)]; }
};

// Keys of a description section; NN is the number with two digits.
namespace DescriptionKey {
QString TwoDigits(int n);
QString Gazou(int slot); // "画像00" to "画像02"
inline const QString OnePoint = QStringLiteral("ワンポイント");
inline const QString WakuHaba = QStringLiteral("枠幅");
inline const QString WakuColor = QStringLiteral("枠色");
inline const QString WakuBackColor = QStringLiteral("背景色");
QString Koumoku(int r);      // "項目01"
QString Naiyou(int r);       // "内容01"
QString KoumokuColor(int r); // "項目色01"
QString NaiyouColor(int r);  // "内容色01"
} // namespace DescriptionKey
