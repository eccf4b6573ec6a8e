#include "rules/SaveWarnings.h"

namespace {

const QString Refused = QStringLiteral("為、登録できませんでした。");

// The field a key belongs to, as the seller knows it.
QString FieldName(const QString& key) {
    namespace K = DescriptionKey;
    if (key.isEmpty())
        return QStringLiteral("タイトル");
    if (key == K::OnePoint)
        return QStringLiteral("ワンポイント");
    const QString digits = QStringLiteral("１２３");
    for (Slot i : Slot::all())
        if (key == K::Gazou(i))
            return QStringLiteral("画像") + digits.at(i.offset()) + QStringLiteral("のファイル名");
    for (Row r : Row::all()) {
        if (key == K::Koumoku(r))
            return QStringLiteral("項目名");
        if (key == K::Naiyou(r))
            return QStringLiteral("内容");
    }
    return QStringLiteral("枠の設定");
}

// A text the store refused as it stands: a line break, the usual case, is
// named as such.
QString InvalidTextWarning(const QString& field, const QString& text) {
    const bool lineBreak = text.contains(u'\r') || text.contains(u'\n');
    return field +
           (lineBreak ? QStringLiteral("に改行が含まれている")
                      : QStringLiteral("に保存できない文字が含まれている")) +
           Refused;
}

QString TextOfKey(const QString& key, const Description& d) {
    if (key.isEmpty())
        return d.Title;
    for (const IniPair& p : DescriptionPairs(d))
        if (p.first == key)
            return p.second;
    return {};
}

} // namespace

SaveWarning SaveWarningFor(const DescriptionSaveResult& result, const Description& d) {
    SaveWarning w;
    w.focusKey = result.failedKey;
    switch (result.store.status) {
    case StoreResult::Status::Unrepresentable:
        w.text = QStringLiteral("保存できない文字「%1」が含まれている").arg(result.store.badChar) +
                 Refused;
        break;
    case StoreResult::Status::InvalidText:
        w.text = InvalidTextWarning(FieldName(result.failedKey), TextOfKey(result.failedKey, d));
        break;
    case StoreResult::Status::Ok:
    case StoreResult::Status::WriteFailed:
        w.text = QStringLiteral("ファイルに書き込めなかった") + Refused;
        w.focusKey.clear();
        w.fileProblem = true;
        break;
    }
    return w;
}

MasterSaveWarning MasterSaveWarningFor(const StoreResult& result, const MasterSlots& slots) {
    MasterSaveWarning w;
    const bool inSlot = result.pairIndex >= 0 && result.pairIndex < NameSlot::count;
    if (inSlot)
        w.focus = NameSlot::first + result.pairIndex;
    switch (result.status) {
    case StoreResult::Status::Unrepresentable:
        w.text =
            QStringLiteral("保存できない文字「%1」が含まれている").arg(result.badChar) + Refused;
        return w;
    case StoreResult::Status::InvalidText:
        w.text = InvalidTextWarning(QStringLiteral("項目名"), inSlot ? slots[w.focus] : QString());
        return w;
    case StoreResult::Status::Ok:
    case StoreResult::Status::WriteFailed:
        break;
    }
    w.text = QStringLiteral("ファイルに書き込めなかった") + Refused;
    w.focus = NameSlot::first;
    return w;
}
