#include "DescriptionFile.h"

#include "shared/ColorFromText.h"
#include "shared/TextProcs.h"

namespace K = DescriptionKey;

namespace {
constexpr ColorValue DefaultWakuColor = 0xFF0000;     // 青
constexpr ColorValue DefaultWakuBackColor = 0xFFFFFF; // 白
constexpr ColorValue DefaultKoumokuColor = 0x0000FF;  // 赤
constexpr ColorValue DefaultNaiyouColor = 0x000000;   // 黒
} // namespace

Description ReadDescription(const QString& file, const QString& title) {
    const IniSection s = GetIniSection(file, title);
    Description d;
    d.Title = title;
    for (Slot i : Slot::all())
        d.GazouFile[i] = s.value(K::Gazou(i));
    d.OnePoint = s.value(K::OnePoint);
    d.WakuHaba = s.value(K::WakuHaba, QStringLiteral("細"));
    d.WakuColor = ColorFromText(s.value(K::WakuColor, QStringLiteral("青")), DefaultWakuColor);
    d.WakuBackColor =
        ColorFromText(s.value(K::WakuBackColor, QStringLiteral("白")), DefaultWakuBackColor);
    for (Row r : Row::all()) {
        ItemRow& row = d.item(r);
        row.KoumokuColor =
            ColorFromText(s.value(K::KoumokuColor(r), QStringLiteral("赤")), DefaultKoumokuColor);
        row.NaiyouColor =
            ColorFromText(s.value(K::NaiyouColor(r), QStringLiteral("黒")), DefaultNaiyouColor);
        row.Koumoku = s.value(K::Koumoku(r));
        row.Naiyou = ReplaceText(s.value(K::Naiyou(r)), Tab, CrLf);
    }
    return d;
}

QList<IniPair> DescriptionPairs(const Description& d) {
    QList<IniPair> pairs;
    pairs.reserve(43);
    for (Slot i : Slot::all())
        pairs.append({K::Gazou(i), d.GazouFile[i]});
    pairs.append({K::OnePoint, d.OnePoint});
    pairs.append({K::WakuHaba, d.WakuHaba});
    pairs.append({K::WakuColor, ColorToText(d.WakuColor)});
    pairs.append({K::WakuBackColor, ColorToText(d.WakuBackColor)});
    for (Row r : Row::all()) {
        const ItemRow& row = d.item(r);
        pairs.append({K::KoumokuColor(r), ColorToText(row.KoumokuColor)});
        pairs.append({K::NaiyouColor(r), ColorToText(row.NaiyouColor)});
        pairs.append({K::Koumoku(r), row.Koumoku});
        pairs.append({K::Naiyou(r), ReplaceText(row.Naiyou, CrLf, Tab)});
    }
    return pairs;
}

DescriptionSaveResult WriteDescription(const QString& file, const Description& d) {
    const QList<IniPair> pairs = DescriptionPairs(d);
    DescriptionSaveResult r;
    r.store = PutIniValues(file, d.Title, pairs);
    if (!r.ok() && r.store.pairIndex >= 0)
        r.failedKey = pairs[r.store.pairIndex].first;
    return r;
}
