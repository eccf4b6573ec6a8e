#include "rules/ConflictCopies.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

// One tool's mark, between the name and the extension, anchored at the end.
struct Mark {
    SyncTool tool;
    QRegularExpression pattern; // captures: date, time (may be absent)
    const char* dateFormat;
    const char* timeFormat; // nullptr: the mark has no time
};

const QList<Mark>& Marks() {
    static const QList<Mark> marks = [] {
        const auto re = [](const char* p) {
            return QRegularExpression(QString::fromUtf8(p),
                                      QRegularExpression::UseUnicodePropertiesOption);
        };
        return QList<Mark>{
            // The short device id is the first seven letters of the id's
            // base32 form.
            {SyncTool::Syncthing, re(R"(\.sync-conflict-(\d{8})-(\d{6})(?:-[A-Z2-7]{7})?$)"),
             "yyyyMMdd", "HHmmss"},
            // The user's name has its parentheses replaced by the client.
            {SyncTool::Nextcloud,
             re(R"( \(conflicted copy (?:[^()]+ )?(\d{4}-\d{2}-\d{2}) (\d{6})\)$)"), "yyyy-MM-dd",
             "HHmmss"},
            {SyncTool::Nextcloud, re(R"(_conflict-(\d{8})-(\d{6})$)"), "yyyyMMdd", "HHmmss"},
            {SyncTool::Dropbox,
             re(R"( \([^()]+['’]s conflicted copy (\d{4}-\d{2}-\d{2})(?: \(\d+\))?\)(?: \(\d+\))?$)"),
             "yyyy-MM-dd", nullptr},
            {SyncTool::Dropbox,
             re(R"( \([^()]+? ?の競合コピー (\d{4}-\d{2}-\d{2})(?: \(\d+\))?\)(?: \(\d+\))?$)"),
             "yyyy-MM-dd", nullptr},
        };
    }();
    return marks;
}

// NAME of NAME+mark, when `base` ends in one of the marks with a real date.
std::optional<ConflictCopyName> StripOne(const QString& base, const QString& extension) {
    // Every mark holds one of these: most names need no pattern, nor the
    // patterns compiled (a start lists every file).
    if (!base.contains(u"conflict") && !base.contains(u"競合コピー"))
        return std::nullopt;
    for (const Mark& m : Marks()) {
        const QRegularExpressionMatch found = m.pattern.match(base);
        if (!found.hasMatch())
            continue;
        if (!QDate::fromString(found.captured(1), QString::fromLatin1(m.dateFormat)).isValid())
            continue;
        if (m.timeFormat &&
            !QTime::fromString(found.captured(2), QString::fromLatin1(m.timeFormat)).isValid())
            continue;
        const QString name = base.left(found.capturedStart());
        if (name.isEmpty())
            continue;
        return ConflictCopyName{name + extension, m.tool};
    }
    return std::nullopt;
}

} // namespace

std::optional<ConflictCopyName> ConflictCopyOf(const QString& fileName) {
    // Every tool puts its mark before the extension.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return std::nullopt;
    const QString extension = fileName.mid(dot);
    std::optional<ConflictCopyName> found;
    QString base = fileName.left(dot);
    while (const std::optional<ConflictCopyName> one = StripOne(base, extension)) {
        if (!found)
            found = one; // the tool that made this copy
        else
            found->original = one->original;
        base = one->original.left(one->original.size() - extension.size());
    }
    return found;
}
