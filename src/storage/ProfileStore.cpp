#include "ProfileStore.h"

#include "AtomicFile.h"
#include "os/Cp932.h"
#include "IniDocument.h"
#include "RegularFile.h"

#include <optional>

namespace {

// nullopt: the file exists but cannot be read, or is no regular file. A
// missing file reads as empty.
std::optional<QByteArray> ReadBytes(const QString& path, bool* exists = nullptr) {
    RegularFileRead f = ReadRegularFile(path);
    if (exists)
        *exists = f.state != RegularFileRead::State::Missing;
    if (f.state == RegularFileRead::State::Unreadable)
        return std::nullopt;
    return std::move(f.bytes);
}

// Section and key names, and values, must stay on one line of the file.
bool FitsOnLine(const QString& s) {
    return !s.contains(u'\r') && !s.contains(u'\n') && !s.contains(QChar(0));
}

bool IsUsableKey(const QString& key) {
    return !key.isEmpty() && FitsOnLine(key) && !key.contains(u'=') && !key.startsWith(u'[') &&
           !key.startsWith(u';') && key.trimmed().size() == key.size();
}

StoreResult Bad(StoreResult::Status status, int index, QString ch = {}) {
    StoreResult r;
    r.status = status;
    r.pairIndex = index;
    r.badChar = std::move(ch);
    return r;
}

// Encodes a text, or says why it cannot be stored.
std::optional<QByteArray> EncodeField(const QString& text, int index, StoreResult& why) {
    Cp932::Encoded e = Cp932::Encode(text);
    if (!e.ok) {
        why = Bad(StoreResult::Status::Unrepresentable, index, e.badChar);
        return std::nullopt;
    }
    return e.bytes;
}

std::optional<QByteArray> EncodedName(const QString& name) {
    Cp932::Encoded e = Cp932::Encode(name);
    if (!e.ok)
        return std::nullopt; // such a name cannot stand in any file
    return e.bytes;
}

} // namespace

QString IniSection::value(const QString& key, const QString& def) const {
    for (const IniPair& p : pairs)
        if (p.first == key)
            return p.second;
    return def;
}

IniSection GetIniSection(const QString& file, const QString& section) {
    IniSection result;
    const auto name = EncodedName(section);
    const auto bytes = ReadBytes(file);
    if (!name || !bytes)
        return result;
    const auto pairs = IniDocument(*bytes).sectionPairs(*name);
    if (!pairs)
        return result;
    result.found = true;
    result.pairs.reserve(pairs->size());
    for (const auto& p : *pairs)
        result.pairs.append({Cp932::Decode(p.first), Cp932::Decode(p.second)});
    return result;
}

QString GetIniValue(const QString& file, const QString& section, const QString& key,
                    const QString& def) {
    const auto s = EncodedName(section);
    const auto k = EncodedName(key);
    const auto bytes = ReadBytes(file);
    if (!s || !k || !bytes)
        return def;
    const auto v = IniDocument(*bytes).value(*s, *k);
    return v ? Cp932::Decode(*v) : def;
}

StoreResult PutIniValue(const QString& file, const QString& section, const QString& key,
                        const QString& value) {
    return PutIniValues(file, section, {{key, value}});
}

StoreResult PutIniValues(const QString& file, const QString& section,
                         const QList<IniPair>& pairs) {
    if (section.isEmpty() || !FitsOnLine(section))
        return Bad(StoreResult::Status::InvalidText, -1);
    StoreResult why;
    const auto s = EncodeField(section, -1, why);
    if (!s)
        return why;
    QList<IniDocument::Pair> encoded;
    encoded.reserve(pairs.size());
    for (int i = 0; i < pairs.size(); ++i) {
        const auto& [key, value] = pairs[i];
        if (!IsUsableKey(key) || !FitsOnLine(value))
            return Bad(StoreResult::Status::InvalidText, i);
        const auto k = EncodeField(key, i, why);
        if (!k)
            return why;
        const auto v = EncodeField(value, i, why);
        if (!v)
            return why;
        encoded.append({*k, *v});
    }
    const auto bytes = ReadBytes(file);
    if (!bytes)
        return StoreResult::Failed(QStringLiteral("%1 cannot be read").arg(file));
    return WriteFileAtomically(file, IniDocument(*bytes).withValues(*s, encoded));
}

StoreResult DeleteSection(const QString& file, const QString& section) {
    bool exists = false;
    const auto bytes = ReadBytes(file, &exists);
    const auto s = EncodedName(section);
    if (!exists || !s)
        return {};
    if (!bytes)
        return StoreResult::Failed(QStringLiteral("%1 cannot be read").arg(file));
    const QByteArray without = IniDocument(*bytes).withoutSection(*s);
    if (without.size() == bytes->size())
        return {}; // no such section: nothing to write
    return WriteFileAtomically(file, without);
}

int GetSectionNames(QStringList& names, const QString& file) {
    const auto bytes = ReadBytes(file);
    if (!bytes)
        return 0;
    QStringList found = IniDocument(*bytes).sectionNames();
    if (found.isEmpty())
        return 0;
    names = std::move(found);
    return int(names.size());
}
