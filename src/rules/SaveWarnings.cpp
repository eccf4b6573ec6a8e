#include "rules/SaveWarnings.h"

#include "shared/TextProcs.h"

namespace {

const QString Refused = QStringLiteral("為、登録できませんでした。");

// The field a key belongs to, as the seller knows it.
QString FieldName(const QString& key) {
    namespace K = DescriptionKey;
    if (key.isEmpty())
        return QStringLiteral("タイトル");
    if (key == K::OnePoint)
        return QStringLiteral("ワンポイント");
    for (Slot i : Slot::all())
        if (key == K::Gazou(i))
            return QStringLiteral("画像") + FullWidthNumber(i.offset() + 1) +
                   QStringLiteral("のファイル名");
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

// The file, not a text, is why the store refused.
bool FileProblem(const StoreResult& r) {
    return r.status == StoreResult::Status::WriteFailed || r.status == StoreResult::Status::Ok;
}

// The text for a refused store result; field and text name what held a
// text that cannot stand on one line.
QString RefusalText(const StoreResult& r, const QString& field, const QString& text) {
    switch (r.status) {
    case StoreResult::Status::Unrepresentable:
        return QStringLiteral("保存できない文字「%1」が含まれている").arg(r.badChar) + Refused;
    case StoreResult::Status::InvalidText:
        return InvalidTextWarning(field, text);
    case StoreResult::Status::Ok:
    case StoreResult::Status::WriteFailed:
        break;
    }
    return QStringLiteral("ファイルに書き込めなかった") + Refused;
}

} // namespace

SaveWarning SaveWarningFor(const DescriptionSaveResult& result, const Description& d) {
    SaveWarning w;
    w.text = RefusalText(result.store, FieldName(result.failedKey), TextOfKey(result.failedKey, d));
    w.fileProblem = FileProblem(result.store);
    if (!w.fileProblem)
        w.focusKey = result.failedKey;
    return w;
}

MasterSaveWarning MasterSaveWarningFor(const StoreResult& result, const MasterSlots& slots) {
    MasterSaveWarning w;
    const bool inSlot = result.pairIndex >= 0 && result.pairIndex < NameSlot::count;
    if (inSlot && !FileProblem(result))
        w.focus = NameSlot::first + result.pairIndex;
    w.text = RefusalText(result, QStringLiteral("項目名"), inSlot ? slots[w.focus] : QString());
    return w;
}
