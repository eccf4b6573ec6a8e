#include "editor/Thumbnail.h"

#include "os/FileSystemCalls.h"
#include "platform/Twips.h"
#include "rules/PictureReduction.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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
int ReducedSide(int px, int factor) {
    return TwipsToPx(double(std::lround(PxToTwips(px)) / factor));
}

} // namespace

Thumbnail ReadThumbnail(const QString& path, int boxW, int boxH, int borderPx, qreal dpr) {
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
    const int border = 2 * borderPx;
    const int f = ReductionFactor(PxToTwips(shown.width() + border),
                                  PxToTwips(shown.height() + border), boxW, boxH);
    const QSize drawn = f > 1 ? QSize(std::max(1, ReducedSide(shown.width(), f)),
                                      std::max(1, ReducedSide(shown.height(), f)))
                              : shown;
    if (f > 1)
        reader.setScaledSize((drawn * std::max(1.0, dpr)).boundedTo(shown));
    t.image = reader.read();
    if (t.image.isNull())
        return t;
    if (t.image.width() > drawn.width())
        t.image.setDevicePixelRatio(qreal(t.image.width()) / drawn.width());
    t.status = Thumbnail::Status::Shown;
    return t;
}
