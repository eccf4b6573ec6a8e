#include "Cp932.h"

#include <QtGlobal>

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "QString data is handed to iconv as UTF-16LE");

namespace {

// iconv descriptors are costly to open; one pair per thread is kept and reset
// before every conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv does not know CP932");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t get() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

iconv_t Encoder() {
    thread_local Converter c("CP932", "UTF-16LE");
    return c.get();
}

iconv_t DecoderCd() {
    thread_local Converter c("UTF-16LE", "CP932");
    return c.get();
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Converts text from position `from`; stops at the first character iconv refuses
// and returns its index (or -1 when everything converted).
qsizetype EncodeInto(const QString& text, qsizetype from, QByteArray& out) {
    iconv_t cd = Encoder();
    const char16_t* begin = reinterpret_cast<const char16_t*>(text.utf16());
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(begin + from));
    size_t inLeft = size_t(text.size() - from) * 2;
    const qsizetype base = out.size();
    out.resize(base + qsizetype(inLeft) + 16);
    char* dst = out.data() + base;
    size_t outLeft = inLeft + 16;
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2 + 16);
            dst = out.data() + used;
            outLeft = size_t(out.size() - used);
            continue;
        }
        // EILSEQ or EINVAL (a lone surrogate at the end)
        out.resize(dst - out.data());
        return (reinterpret_cast<char16_t*>(in) - begin);
    }
    out.resize(dst - out.data());
    return -1;
}

qsizetype CharLength(const QString& text, qsizetype i) {
    if (IsHighSurrogate(text.at(i).unicode()) && i + 1 < text.size() &&
        text.at(i + 1).isLowSurrogate())
        return 2;
    return 1;
}

} // namespace

namespace Cp932 {

Encoded Encode(const QString& text) {
    Encoded e;
    e.bytes.reserve(text.size() * 2);
    const qsizetype bad = EncodeInto(text, 0, e.bytes);
    if (bad >= 0) {
        e.ok = false;
        e.badIndex = bad;
        e.badChar = text.mid(bad, CharLength(text, bad));
        e.bytes.clear();
    }
    return e;
}

QByteArray EncodeWithCharRefs(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype bad = EncodeInto(text, from, out);
        if (bad < 0)
            break;
        const qsizetype len = CharLength(text, bad);
        const char32_t cp = len == 2 ? QChar::surrogateToUcs4(text.at(bad), text.at(bad + 1))
                                     : char32_t(text.at(bad).unicode());
        out += "&#" + QByteArray::number(uint(cp)) + ';';
        from = bad + len;
    }
    return out;
}

QString Decode(const char* data, qsizetype size) {
    QString result;
    if (size <= 0)
        return result;
    result.resize(size); // CP932 never yields more UTF-16 units than bytes
    iconv_t cd = DecoderCd();
    char* in = const_cast<char*>(data);
    size_t inLeft = size_t(size);
    char* out = reinterpret_cast<char*>(result.data());
    size_t outLeft = size_t(size) * 2;
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        if (r != size_t(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen: see the sizing above
        // Invalid or truncated sequence: one replacement character per byte.
        if (outLeft < 2)
            break;
        *reinterpret_cast<char16_t*>(out) = 0xFFFD;
        out += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    result.resize((out - reinterpret_cast<char*>(result.data())) / 2);
    return result;
}

} // namespace Cp932
