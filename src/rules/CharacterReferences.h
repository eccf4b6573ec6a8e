#pragma once

#include <QStringView>

// Character references as a browser decodes them in text: "&amp;", "&#38;"
// and "&#x26;". The named ones are the HTML 4 set (which every browser knows);
// the Latin-1 names and amp, lt, gt and quot are also taken without their
// ";", as browsers take them.
struct DecodedReference {
    char32_t character = 0; // 0: no reference starts here
    qsizetype length = 0;   // characters of the text it took, "&" included
};

// The reference that starts at text[at], which is an "&".
DecodedReference DecodeReference(QStringView text, qsizetype at);
