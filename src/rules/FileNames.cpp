#include "FileNames.h"

#include "shared/TextProcs.h"

QString FileNameOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool IsValidFileName(const QString& text) {
    static const QString forbidden = QStringLiteral("\\?:*/<>|\"");
    for (QChar c : text)
        if (forbidden.contains(c))
            return false;
    return true;
}

NewFileName CheckNewFileName(const QString& typed, const QStringList& existing) {
    using O = NewFileName::Outcome;
    if (IsBlank(typed))
        return {O::Cancelled, {}};
    if (!IsValidFileName(typed))
        return {O::Refused, {}};
    const QString name = typed + QStringLiteral(".dat");
    for (const QString& e : existing)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return {O::Exists, name};
    return {O::Create, name};
}
