#include "rules/EditorLimits.h"

#include "shared/TextProcs.h"

#include <algorithm>

int TitleLength(const QString& title) {
    int n = 0;
    for (const QChar c : title)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

int TitleBoxLimit(const QString& current) {
    return int(current.size()) + std::max(0, TitleMaxLength - TitleLength(current));
}

QString TitleCountText(const QString& title) {
    return QStringLiteral("%1/%2").arg(TitleLength(title)).arg(TitleMaxLength);
}

bool TitleOverLimit(const QString& title) {
    return TitleLength(title) > TitleMaxLength;
}

int LongestLine(const QString& text) {
    int longest = 0;
    int run = 0;
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n') {
            run = 0;
        } else if (++run > longest) {
            longest = run;
        }
    }
    return longest;
}

int RowWithOverlongLine(const Description& d) {
    for (Row r : Row::all())
        if (LongestLine(d.item(r).Naiyou) > ContentLineMaxLength)
            return r.number();
    return 0;
}

QString OverlongLineWarning(int row) {
    return QStringLiteral("%1項目の内容に%2文字を超える行がある為、読み込めませんでした。")
        .arg(FullWidthNumber(row))
        .arg(ContentLineMaxLength);
}
