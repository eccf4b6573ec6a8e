#include "pictures/Thumbnail.h"

#include "pictures/JpegReduced.h"

#include "os/FileSystemCalls.h"
#include "rules/PictureReduction.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <cmath>

namespace {

// Opens a regular file for reading without ever blocking: a FIFO would wait
// for a writer, and a device may never end (see FileSystemCalls::openRegular).
bool OpenRegularFile(const QString& path, QFile& file) {
    FileSystemCalls::Kind kind;
    QString why;
    const FileSystemCalls::Handle h = FileSystem().openRegular(path, kind, why);
    return h >= 0 && file.open(int(h), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

// The drawn size of one side: the picture's side in twips, divided by the
// factor in whole numbers, back in pixels.
int ReducedSide(int px, int factor, double twipsPerPx) {
    return int(std::lround(double(std::lround(px * twipsPerPx) / factor) / twipsPerPx));
}

// Turns a picture as the camera noted, in the order Qt's own reader applies.
QImage Turned(QImage img, QImageIOHandler::Transformations turn) {
    img = std::move(img).mirrored(turn & QImageIOHandler::TransformationMirror,
                                  turn & QImageIOHandler::TransformationFlip);
    if (turn & QImageIOHandler::TransformationRotate90)
        img = img.transformed(QTransform().rotate(90));
    return img;
}

// A JPEG reduced while it decodes, never held larger than `shownSize` (the
// size as shown, after the camera's turn). Null when it is no JPEG or the
// reduced decoder does not take it.
QImage ReadJpegReduced(QImageReader& reader, QFile& file, QSize shownSize) {
    if (reader.format() != "jpeg")
        return {};
    const QImageIOHandler::Transformations turn = reader.transformation();
    if (!file.seek(0))
        return {};
    const bool quarter = turn & QImageIOHandler::TransformationRotate90;
    QImage img = DecodeJpegScaled(file, quarter ? shownSize.transposed() : shownSize);
    return img.isNull() ? img : Turned(std::move(img), turn);
}

} // namespace

Thumbnail ReadThumbnail(const QString& path, const ThumbnailBox& box) {
    Thumbnail t;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return t;
    t.status = Thumbnail::Status::Unreadable;
    QFile file;
    if (!OpenRegularFile(path, file))
        return t;
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    // From the header, nothing decoded yet; with auto-transform both this
    // size and the scaled size are those of the picture as it is shown.
    const QSize shown = reader.size();
    if (!shown.isValid())
        return t;
    const int border = 2 * box.borderPx;
    const double tpp = box.twipsPerPx;
    const int f = ReductionFactor((shown.width() + border) * tpp, (shown.height() + border) * tpp,
                                  box.widthTwips, box.heightTwips);
    const QSize drawn = f > 1 ? QSize(std::max(1, ReducedSide(shown.width(), f, tpp)),
                                      std::max(1, ReducedSide(shown.height(), f, tpp)))
                              : shown;
    if (f > 1) {
        const QSize decoded = (drawn * std::max(1.0, box.dpr)).boundedTo(shown);
        t.image = ReadJpegReduced(reader, file, decoded);
        if (t.image.isNull() && file.seek(0)) {
            // Any other picture, or a JPEG the reduced decoder refused.
            QImageReader general(&file);
            general.setAutoTransform(true);
            general.setScaledSize(decoded);
            t.image = general.read();
        }
    } else {
        t.image = reader.read();
    }
    if (t.image.isNull())
        return t;
    if (t.image.width() > drawn.width())
        t.image.setDevicePixelRatio(qreal(t.image.width()) / drawn.width());
    t.status = Thumbnail::Status::Shown;
    return t;
}
