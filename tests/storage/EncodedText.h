#pragma once

#include "os/Cp932.h"

#include <QByteArray>
#include <QString>

// A text as the bytes another program would save it in, made without the
// store's own encoders (code page 932 aside, which has its own tests).
inline QByteArray EncodedAs(const QString& encoding, const QString& text) {
    if (encoding == QLatin1String("CP932"))
        return Cp932::Encode(text).bytes;
    if (encoding == QLatin1String("UTF-8"))
        return text.toUtf8();
    if (encoding == QLatin1String("UTF-8 BOM"))
        return "\xEF\xBB\xBF" + text.toUtf8();
    if (encoding == QLatin1String("UTF-16LE BOM")) {
        QByteArray b("\xFF\xFE");
        for (const QChar c : text) {
            b += char(c.unicode() & 0xFF);
            b += char(c.unicode() >> 8);
        }
        return b;
    }
    qFatal("unknown encoding %s", qPrintable(encoding));
}
