#pragma once

// What both fuzz targets check with.
#include <QString>

#include <cstdlib>

inline void Check(bool ok) {
    if (!ok)
        std::abort();
}

// The loose name match, stated on decoded text: blanks at the ends aside,
// ASCII letters in either case.
inline QString Folded(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    QString out = s.mid(b, e - b);
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 0x20);
    return out;
}
