#pragma once

#include <QByteArrayView>
#include <QString>

// What a file is, told from its first bytes (32 are enough), in the words a
// seller would meet it under: "JPEG", "PNG", "GIF", "BMP", "WebP", "TIFF",
// "HEIC", "HEIF", "AVIF", "JPEG 2000", "JPEG XL", "PSD", "PDF". Empty when it
// is none of them. The name, not the file's extension, decides, so a photo
// renamed to ".jpg" is still told for what it is.
QString PictureKindOf(QByteArrayView head);

// HEIC, HEIF and AVIF: pictures in the HEIF container.
bool IsHeifKind(const QString& kind);
