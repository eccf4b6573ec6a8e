#include "CharacterReferences.h"

#include <QHash>
#include <QString>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// clang-format off
// Code points 160 to 255 in order.
constexpr const char* Latin1Names[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
static_assert(std::size(Latin1Names) == 96);

struct Named {
    const char* name;
    char32_t code;
};

// Taken without a ";" too, besides the Latin-1 names.
constexpr Named LegacyOthers[] = {
    {"amp", 38}, {"lt", 60}, {"gt", 62}, {"quot", 34},
    {"AMP", 38}, {"LT", 60}, {"GT", 62}, {"QUOT", 34}, {"COPY", 169}, {"REG", 174},
};

constexpr Named Others[] = {
    {"apos", 39}, {"OElig", 338}, {"oelig", 339}, {"Scaron", 352}, {"scaron", 353},
    {"Yuml", 376}, {"fnof", 402}, {"circ", 710}, {"tilde", 732},
    {"Alpha", 913}, {"Beta", 914}, {"Gamma", 915}, {"Delta", 916}, {"Epsilon", 917},
    {"Zeta", 918}, {"Eta", 919}, {"Theta", 920}, {"Iota", 921}, {"Kappa", 922},
    {"Lambda", 923}, {"Mu", 924}, {"Nu", 925}, {"Xi", 926}, {"Omicron", 927}, {"Pi", 928},
    {"Rho", 929}, {"Sigma", 931}, {"Tau", 932}, {"Upsilon", 933}, {"Phi", 934},
    {"Chi", 935}, {"Psi", 936}, {"Omega", 937},
    {"alpha", 945}, {"beta", 946}, {"gamma", 947}, {"delta", 948}, {"epsilon", 949},
    {"zeta", 950}, {"eta", 951}, {"theta", 952}, {"iota", 953}, {"kappa", 954},
    {"lambda", 955}, {"mu", 956}, {"nu", 957}, {"xi", 958}, {"omicron", 959}, {"pi", 960},
    {"rho", 961}, {"sigmaf", 962}, {"sigma", 963}, {"tau", 964}, {"upsilon", 965},
    {"phi", 966}, {"chi", 967}, {"psi", 968}, {"omega", 969}, {"thetasym", 977},
    {"upsih", 978}, {"piv", 982},
    {"ensp", 8194}, {"emsp", 8195}, {"thinsp", 8201}, {"zwnj", 8204}, {"zwj", 8205},
    {"lrm", 8206}, {"rlm", 8207}, {"ndash", 8211}, {"mdash", 8212}, {"lsquo", 8216},
    {"rsquo", 8217}, {"sbquo", 8218}, {"ldquo", 8220}, {"rdquo", 8221}, {"bdquo", 8222},
    {"dagger", 8224}, {"Dagger", 8225}, {"bull", 8226}, {"hellip", 8230}, {"permil", 8240},
    {"prime", 8242}, {"Prime", 8243}, {"lsaquo", 8249}, {"rsaquo", 8250}, {"oline", 8254},
    {"frasl", 8260}, {"euro", 8364}, {"image", 8465}, {"weierp", 8472}, {"real", 8476},
    {"trade", 8482}, {"alefsym", 8501},
    {"larr", 8592}, {"uarr", 8593}, {"rarr", 8594}, {"darr", 8595}, {"harr", 8596},
    {"crarr", 8629}, {"lArr", 8656}, {"uArr", 8657}, {"rArr", 8658}, {"dArr", 8659},
    {"hArr", 8660},
    {"forall", 8704}, {"part", 8706}, {"exist", 8707}, {"empty", 8709}, {"nabla", 8711},
    {"isin", 8712}, {"notin", 8713}, {"ni", 8715}, {"prod", 8719}, {"sum", 8721},
    {"minus", 8722}, {"lowast", 8727}, {"radic", 8730}, {"prop", 8733}, {"infin", 8734},
    {"ang", 8736}, {"and", 8743}, {"or", 8744}, {"cap", 8745}, {"cup", 8746}, {"int", 8747},
    {"there4", 8756}, {"sim", 8764}, {"cong", 8773}, {"asymp", 8776}, {"ne", 8800},
    {"equiv", 8801}, {"le", 8804}, {"ge", 8805}, {"sub", 8834}, {"sup", 8835},
    {"nsub", 8836}, {"sube", 8838}, {"supe", 8839}, {"oplus", 8853}, {"otimes", 8855},
    {"perp", 8869}, {"sdot", 8901}, {"lceil", 8968}, {"rceil", 8969}, {"lfloor", 8970},
    {"rfloor", 8971}, {"lang", 0x27E8}, {"rang", 0x27E9}, {"loz", 9674}, {"spades", 9824},
    {"clubs", 9827}, {"hearts", 9829}, {"diams", 9830},
};
// clang-format on

struct Tables {
    QHash<QString, char32_t> all;    // with ";"
    QHash<QString, char32_t> legacy; // also without it
    qsizetype longestLegacy = 0;
};

const Tables& Names() {
    static const Tables t = [] {
        Tables t;
        auto add = [&t](const char* name, char32_t code, bool legacy) {
            const QString n = QString::fromLatin1(name);
            t.all.insert(n, code);
            if (legacy) {
                t.legacy.insert(n, code);
                t.longestLegacy = std::max(t.longestLegacy, n.size());
            }
        };
        for (size_t i = 0; i < std::size(Latin1Names); ++i)
            add(Latin1Names[i], char32_t(160 + i), true);
        for (const Named& n : LegacyOthers)
            add(n.name, n.code, true);
        for (const Named& n : Others)
            add(n.name, n.code, false);
        return t;
    }();
    return t;
}

// What browsers make of the numbers 128 to 159, which Windows-1252 used.
char32_t FromWindows1252(char32_t c) {
    // clang-format off
    static constexpr char16_t map[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
        0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
    };
    // clang-format on
    return (c >= 0x80 && c <= 0x9F) ? map[c - 0x80] : c;
}

bool IsAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

int DigitValue(QChar c, bool hex) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (hex && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

DecodedReference Numeric(QStringView text, qsizetype at) {
    qsizetype p = at + 2; // after "&#"
    const bool hex = p < text.size() && (text[p] == u'x' || text[p] == u'X');
    if (hex)
        ++p;
    const qsizetype digits = p;
    char32_t value = 0;
    bool tooBig = false;
    for (int d; p < text.size() && (d = DigitValue(text[p], hex)) >= 0; ++p) {
        value = value * (hex ? 16 : 10) + char32_t(d);
        if (value > 0x10FFFF) {
            tooBig = true;
            value = 0x110000; // keeps the sum from wrapping
        }
    }
    if (p == digits)
        return {}; // "&#" or "&#x" alone is text
    if (p < text.size() && text[p] == u';')
        ++p;
    char32_t c = value;
    if (tooBig || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        c = Replacement;
    else
        c = FromWindows1252(value);
    return {c, p - at};
}

DecodedReference Named(QStringView text, qsizetype at) {
    qsizetype end = at + 1;
    while (end < text.size() && IsAsciiAlnum(text[end]))
        ++end;
    const QStringView run = text.sliced(at + 1, end - at - 1);
    if (run.isEmpty())
        return {};
    const Tables& t = Names();
    if (end < text.size() && text[end] == u';') {
        const auto it = t.all.constFind(run.toString());
        if (it != t.all.constEnd())
            return {*it, end + 1 - at};
    }
    // Without its ";" only a legacy name counts, the longest that fits.
    for (qsizetype n = std::min(run.size(), t.longestLegacy); n > 0; --n) {
        const auto it = t.legacy.constFind(run.first(n).toString());
        if (it != t.legacy.constEnd())
            return {*it, n + 1};
    }
    return {};
}

} // namespace

DecodedReference DecodeReference(QStringView text, qsizetype at) {
    if (at + 1 >= text.size() || text[at] != u'&')
        return {};
    if (text[at + 1] == u'#')
        return Numeric(text, at);
    return Named(text, at);
}
