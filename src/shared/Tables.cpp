#include "Tables.h"

const std::array<ColorEntry, 12>& ColorTable() {
    static const std::array<ColorEntry, 12> table{{
        {QStringLiteral("黒"), 0x000000},
        {QStringLiteral("灰"), 0xC0C0C0},
        {QStringLiteral("白"), 0xFFFFFF},
        {QStringLiteral("茶"), 0x000040},
        {QStringLiteral("赤"), 0x0000FF},
        {QStringLiteral("黄"), 0x00FFFF},
        // Pure green. The historical value 0xFFFFFF00 was a sign-extended
        // 16-bit constant, not a colour.
        {QStringLiteral("緑"), 0x00FF00},
        {QStringLiteral("水"), 0xFFFF00},
        {QStringLiteral("紺"), 0x800000},
        {QStringLiteral("青"), 0xFF0000},
        {QStringLiteral("紫"), 0x080080},
        {QStringLiteral("桃"), 0xFF00FF},
    }};
    return table;
}

const std::array<WakuHabaEntry, 4>& WakuHabaTable() {
    static const std::array<WakuHabaEntry, 4> table{{
        {QStringLiteral("無"), QStringLiteral("0")},
        {QStringLiteral("細"), QStringLiteral("1")},
        {QStringLiteral("中"), QStringLiteral("3")},
        {QStringLiteral("太"), QStringLiteral("5")},
    }};
    return table;
}

int WakuHabaIndex(const QString& name) {
    const auto& t = WakuHabaTable();
    for (int i = 0; i < int(t.size()); ++i)
        if (t[i].Name == name)
            return i;
    return -1;
}
