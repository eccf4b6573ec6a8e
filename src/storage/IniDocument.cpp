#include "IniDocument.h"

#include "Cp932.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

const QByteArray CrLfBytes("\r\n");

} // namespace

IniDocument::IniDocument(QByteArray bytes) : bytes_(std::move(bytes)) {
    const char* d = bytes_.constData();
    const qsizetype n = bytes_.size();
    qsizetype i = 0;
    while (i < n) {
        Line l;
        l.start = i;
        // CR and LF never occur as trail bytes in code page 932, so a plain
        // byte scan finds the line ends.
        while (i < n && d[i] != '\r' && d[i] != '\n')
            ++i;
        l.length = i - l.start;
        if (i < n) {
            if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
                l.eolLength = 2;
            else
                l.eolLength = 1;
            i += l.eolLength;
        }
        classify(l);
        lines_.append(l);
    }
}

void IniDocument::classify(Line& l) const {
    const char* d = bytes_.constData();
    const qsizetype end = l.start + l.length;
    qsizetype p = l.start;
    while (p < end && IsBlank(d[p]))
        ++p;
    if (p == end || d[p] == ';')
        return;
    if (d[p] == '[') {
        qsizetype close = -1;
        for (qsizetype q = p + 1; q < end;) {
            const auto c = static_cast<unsigned char>(d[q]);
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
    qsizetype eq = p;
    while (eq < end && d[eq] != '=')
        ++eq;
    if (eq == end)
        return;
    qsizetype keyEnd = eq;
    while (keyEnd > p && IsBlank(d[keyEnd - 1]))
        --keyEnd;
    if (keyEnd == p)
        return;
    l.kind = Kind::Key;
    l.nameStart = p;
    l.nameLength = keyEnd - p;
    l.valueStart = eq + 1;
}

bool IniDocument::nameIs(const Line& l, const QByteArray& n) const {
    return l.nameLength == n.size() &&
           std::equal(n.cbegin(), n.cend(), bytes_.cbegin() + l.nameStart);
}

qsizetype IniDocument::findSection(const QByteArray& name, qsizetype from) const {
    for (qsizetype i = from; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && nameIs(lines_[i], name))
            return i;
    return -1;
}

qsizetype IniDocument::sectionEnd(qsizetype header) const {
    qsizetype i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

qsizetype IniDocument::findKey(qsizetype header, qsizetype end, const QByteArray& key) const {
    for (qsizetype i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && nameIs(lines_[i], key))
            return i;
    return -1;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    QSet<QByteArray> seen;
    for (const Line& l : lines_) {
        if (l.kind != Kind::Section || l.nameLength == 0)
            continue;
        QByteArray n = name(l);
        if (seen.contains(n))
            continue;
        seen.insert(n);
        names.append(Cp932::Decode(n));
    }
    return names;
}

std::optional<QByteArray> IniDocument::value(const QByteArray& section,
                                             const QByteArray& key) const {
    const qsizetype h = findSection(section);
    if (h < 0)
        return std::nullopt;
    const qsizetype k = findKey(h, sectionEnd(h), key);
    if (k < 0)
        return std::nullopt;
    const Line& l = lines_[k];
    return bytes_.mid(l.valueStart, l.start + l.length - l.valueStart);
}

std::optional<QList<IniDocument::Pair>> IniDocument::sectionPairs(const QByteArray& section) const {
    const qsizetype h = findSection(section);
    if (h < 0)
        return std::nullopt;
    QList<Pair> pairs;
    QSet<QByteArray> seen;
    const qsizetype end = sectionEnd(h);
    for (qsizetype i = h + 1; i < end; ++i) {
        const Line& l = lines_[i];
        if (l.kind != Kind::Key)
            continue;
        QByteArray k = name(l);
        if (seen.contains(k))
            continue;
        seen.insert(k);
        pairs.append({k, bytes_.mid(l.valueStart, l.start + l.length - l.valueStart)});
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

    const qsizetype h = findSection(section);
    if (h < 0) {
        out = bytes_;
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out += CrLfBytes;
        out += '[' + section + ']' + CrLfBytes;
        for (const Pair& p : todo)
            out += p.first + '=' + p.second + CrLfBytes;
        return out;
    }

    const qsizetype end = sectionEnd(h);
    QHash<qsizetype, QByteArray> replaced; // line index -> new value
    QList<const Pair*> added;
    qsizetype lastKey = h;
    for (qsizetype i = h + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key)
            lastKey = i;
    for (const Pair& p : todo) {
        const qsizetype k = findKey(h, end, p.first);
        if (k >= 0)
            replaced.insert(k, p.second);
        else
            added.append(&p);
    }

    const char* d = bytes_.constData();
    qsizetype copied = 0; // bytes_ up to here are already in out
    auto copyUpTo = [&](qsizetype pos) {
        out.append(d + copied, pos - copied);
        copied = pos;
    };
    // Visit the touched lines in file order.
    QList<qsizetype> touched = replaced.keys();
    if (!added.isEmpty() && !replaced.contains(lastKey))
        touched.append(lastKey);
    std::sort(touched.begin(), touched.end());
    for (qsizetype i : touched) {
        const Line& l = lines_[i];
        const qsizetype lineEnd = l.start + l.length;
        if (auto r = replaced.constFind(i); r != replaced.cend()) {
            copyUpTo(l.valueStart);
            out += *r;
            copied = lineEnd;
        }
        if (i == lastKey && !added.isEmpty()) {
            copyUpTo(lineEnd + l.eolLength);
            if (l.eolLength == 0)
                out += CrLfBytes;
            for (const Pair* p : added)
                out += p->first + '=' + p->second + CrLfBytes;
        }
    }
    copyUpTo(bytes_.size());
    return out;
}

QByteArray IniDocument::withoutSection(const QByteArray& section) const {
    QByteArray out;
    out.reserve(bytes_.size());
    qsizetype copied = 0;
    for (qsizetype h = findSection(section); h >= 0; h = findSection(section, h + 1)) {
        const qsizetype end = sectionEnd(h);
        out.append(bytes_.constData() + copied, lines_[h].start - copied);
        copied = end < lines_.size() ? lines_[end].start : bytes_.size();
        h = end - 1;
    }
    out.append(bytes_.constData() + copied, bytes_.size() - copied);
    return out;
}
