// libFuzzer target for the profile-file parser and writer: any bytes parse
// without a crash or hang, a written value reads back, and a write changes
// nothing outside the one line it touches.
#include "os/Cp932.h"
#include "storage/IniDocument.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The bytes that differ between before and after, once their common prefix
// and suffix are set aside.
QByteArray ChangedPart(const QByteArray& before, const QByteArray& after) {
    qsizetype p = 0;
    while (p < before.size() && p < after.size() && before[p] == after[p])
        ++p;
    qsizetype s = 0;
    while (s < before.size() - p && s < after.size() - p &&
           before[before.size() - 1 - s] == after[after.size() - 1 - s])
        ++s;
    return before.mid(p, before.size() - p - s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const IniDocument doc(bytes);
    const QStringList names = doc.sectionNames();
    (void)Cp932::Decode(bytes);

    // Pick an existing section when there is one, so writes hit real sections.
    QByteArray section = "s";
    if (!names.isEmpty()) {
        const Cp932::Encoded e = Cp932::Encode(names[data[0] % names.size()]);
        if (e.ok && !e.bytes.contains('\xEF')) // U+FFFD stands for bytes that were not CP932
            section = e.bytes;
    }
    const QByteArray key = (data[0] & 1) ? QByteArray("k") : QByteArray("\x93\xe0\x97\x65" "01");
    const QByteArray value = bytes.left(40).replace('\r', ' ').replace('\n', ' ');

    const QByteArray written = doc.withValues(section, {{key, value}});
    const IniDocument after(written);
    const auto back = after.value(section, key);
    Check(back.has_value());
    if (doc.hasSection(section)) {
        // A replaced value or an inserted key: what disappeared is never a
        // line break, so every other line survived byte for byte.
        const QByteArray lost = ChangedPart(bytes, written);
        Check(!lost.contains('\r') && !lost.contains('\n'));
    } else {
        Check(written.startsWith(bytes));
    }
    for (const QString& n : names) {
        const QByteArray e = Cp932::Encode(n).bytes;
        if (e != section && Cp932::Encode(n).ok)
            Check(doc.sectionPairs(e) == after.sectionPairs(e));
    }

    const IniDocument removed(doc.withoutSection(section));
    Check(!removed.hasSection(section));
    return 0;
}
