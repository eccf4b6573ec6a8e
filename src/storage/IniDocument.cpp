#include "IniDocument.h"

#include "os/Cp932.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

const QByteArray CrLfBytes("\r\n");

using Line = IniDocument::Line;
using Kind = IniDocument::Kind;

// Walks the lines of a byte range. CR and LF never occur as trail bytes in
// code page 932, so the line ends are found bytewise; the next CR and the next
// LF are each searched for once and kept, which keeps CR-only files linear.
class LineCursor {
public:
    LineCursor(const QByteArray& bytes, qsizetype from)
        : d_(bytes.constData()), n_(bytes.size()), pos_(from) {}

    bool next(Line& l) {
        if (pos_ >= n_)
            return false;
        if (nextCr_ < pos_)
            nextCr_ = find('\r');
        if (nextLf_ < pos_)
            nextLf_ = find('\n');
        const qsizetype stop = std::min(nextCr_, nextLf_);
        l = Line{};
        l.start = pos_;
        l.length = stop - pos_;
        if (stop < n_)
            l.eolLength = (d_[stop] == '\r' && stop + 1 < n_ && d_[stop + 1] == '\n') ? 2 : 1;
        pos_ = stop + l.eolLength;
        classify(l);
        return true;
    }

private:
    qsizetype find(char c) const {
        const void* p = std::memchr(d_ + pos_, c, size_t(n_ - pos_));
        return p ? static_cast<const char*>(p) - d_ : n_;
    }

    void classify(Line& l) const {
        const qsizetype end = l.start + l.length;
        qsizetype p = l.start;
        while (p < end && IsBlank(d_[p]))
            ++p;
        if (p == end || d_[p] == ';')
            return;
        if (d_[p] == '[') {
            qsizetype close = -1;
            for (qsizetype q = p + 1; q < end;) {
                const auto c = static_cast<unsigned char>(d_[q]);
                if (IsLeadByte(c) && q + 1 < end) {
                    q += 2;
                    continue;
                }
                if (c == ']')
                    close = q;
                ++q;
            }
            if (close < 0)
                return;
            l.kind = Kind::Section;
            l.nameStart = p + 1;
            l.nameLength = close - (p + 1);
            return;
        }
        // "=" (0x3D) is below the trail-byte range, so the first one is found bytewise.
        const void* eqp = std::memchr(d_ + p, '=', size_t(end - p));
        if (!eqp)
            return;
        const qsizetype eq = static_cast<const char*>(eqp) - d_;
        qsizetype keyEnd = eq;
        while (keyEnd > p && IsBlank(d_[keyEnd - 1]))
            --keyEnd;
        if (keyEnd == p)
            return;
        l.kind = Kind::Key;
        l.nameStart = p;
        l.nameLength = keyEnd - p;
        l.valueStart = eq + 1;
    }

    const char* d_;
    qsizetype n_;
    qsizetype pos_;
    qsizetype nextCr_ = -1;
    qsizetype nextLf_ = -1;
};

QByteArray ValueOf(const QByteArray& bytes, const Line& l) {
    return bytes.mid(l.valueStart, l.start + l.length - l.valueStart);
}

} // namespace

bool IniDocument::nameIs(const Line& l, const QByteArray& n) const {
    return l.nameLength == n.size() &&
           std::memcmp(bytes_.constData() + l.nameStart, n.constData(), size_t(n.size())) == 0;
}

std::optional<IniDocument::SectionSpan> IniDocument::findSection(const QByteArray& name,
                                                                 qsizetype from) const {
    LineCursor cursor(bytes_, from);
    Line l;
    while (cursor.next(l)) {
        if (l.kind != Kind::Section || !nameIs(l, name))
            continue;
        SectionSpan span;
        span.header = l;
        span.end = bytes_.size();
        while (cursor.next(l)) {
            if (l.kind == Kind::Section) {
                span.end = l.start;
                break;
            }
            if (l.kind == Kind::Key)
                span.keys.append(l);
        }
        return span;
    }
    return std::nullopt;
}

bool IniDocument::hasSection(const QByteArray& name) const { return findSection(name).has_value(); }

QStringList IniDocument::sectionNames() const {
    QStringList names;
    QSet<QByteArray> seen;
    LineCursor cursor(bytes_, 0);
    Line l;
    while (cursor.next(l)) {
        if (l.kind != Kind::Section || l.nameLength == 0)
            continue;
        QByteArray n = bytes_.mid(l.nameStart, l.nameLength);
        if (seen.contains(n))
            continue;
        names.append(Cp932::Decode(n));
        seen.insert(std::move(n));
    }
    return names;
}

std::optional<QByteArray> IniDocument::value(const QByteArray& section,
                                             const QByteArray& key) const {
    const auto span = findSection(section);
    if (!span)
        return std::nullopt;
    for (const Line& l : span->keys)
        if (nameIs(l, key))
            return ValueOf(bytes_, l);
    return std::nullopt;
}

std::optional<QList<IniDocument::Pair>> IniDocument::sectionPairs(const QByteArray& section) const {
    const auto span = findSection(section);
    if (!span)
        return std::nullopt;
    QList<Pair> pairs;
    pairs.reserve(span->keys.size());
    QSet<QByteArray> seen;
    for (const Line& l : span->keys) {
        QByteArray k = bytes_.mid(l.nameStart, l.nameLength);
        if (seen.contains(k))
            continue;
        seen.insert(k);
        pairs.append({std::move(k), ValueOf(bytes_, l)});
    }
    return pairs;
}

QByteArray IniDocument::withValues(const QByteArray& section, const QList<Pair>& pairs) const {
    // Collapse repeated keys: the last value wins, the first position counts.
    QList<Pair> todo;
    QHash<QByteArray, qsizetype> slot;
    for (const Pair& p : pairs) {
        auto it = slot.find(p.first);
        if (it != slot.end()) {
            todo[*it].second = p.second;
        } else {
            slot.insert(p.first, todo.size());
            todo.append(p);
        }
    }

    QByteArray out;
    out.reserve(bytes_.size() + 64 * todo.size() + section.size() + 8);

    const auto span = findSection(section);
    if (!span) {
        out = bytes_;
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out += CrLfBytes;
        out += '[' + section + ']' + CrLfBytes;
        for (const Pair& p : todo)
            out += p.first + '=' + p.second + CrLfBytes;
        return out;
    }

    // Each existing key is replaced on its first line; the rest are added
    // after the last key line (or the header).
    struct Edit {
        const Line* line;
        const QByteArray* value; // nullptr: the line where new keys go
    };
    QList<Edit> edits;
    QList<const Pair*> added;
    for (const Pair& p : todo) {
        const Line* found = nullptr;
        for (const Line& l : span->keys)
            if (nameIs(l, p.first)) {
                found = &l;
                break;
            }
        if (found)
            edits.append({found, &p.second});
        else
            added.append(&p);
    }
    const Line& insertAfter = span->keys.isEmpty() ? span->header : span->keys.last();
    if (!added.isEmpty())
        edits.append({&insertAfter, nullptr});
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        if (a.line->start != b.line->start)
            return a.line->start < b.line->start;
        return a.value && !b.value; // a replacement before the insertion on the same line
    });

    const char* d = bytes_.constData();
    qsizetype copied = 0; // bytes_ up to here are already in out
    for (const Edit& e : edits) {
        const Line& l = *e.line;
        const qsizetype lineEnd = l.start + l.length;
        if (e.value) {
            out.append(d + copied, l.valueStart - copied);
            out += *e.value;
            copied = lineEnd;
        } else {
            out.append(d + copied, l.end() - copied);
            copied = l.end();
            if (l.eolLength == 0)
                out += CrLfBytes;
            for (const Pair* p : added)
                out += p->first + '=' + p->second + CrLfBytes;
        }
    }
    out.append(d + copied, bytes_.size() - copied);
    return out;
}

QByteArray IniDocument::withoutSection(const QByteArray& section) const {
    QByteArray out;
    out.reserve(bytes_.size());
    qsizetype copied = 0;
    for (auto span = findSection(section); span; span = findSection(section, span->end)) {
        out.append(bytes_.constData() + copied, span->header.start - copied);
        copied = span->end;
    }
    out.append(bytes_.constData() + copied, bytes_.size() - copied);
    return out;
}
