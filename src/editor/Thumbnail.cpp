#include "editor/Thumbnail.h"

#include "platform/Twips.h"
#include "rules/PictureReduction.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens a regular file for reading without ever blocking: a FIFO opened
// without O_NONBLOCK waits for a writer, and a device may never end. The type
// is tested on the opened file, so it cannot change between test and use.
bool OpenRegularFile(const QString& path, QFile& file) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

// The drawn size of one side: the picture's side in twips, divided by the
// factor in whole numbers, back in pixels.
int ReducedSide(int px, int factor) {
    return TwipsToPx(double(std::lround(PxToTwips(px)) / factor));
}

} // namespace

Thumbnail ReadThumbnail(const QString& path, int boxW, int boxH, int borderPx) {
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
    if (f > 1)
        reader.setScaledSize(QSize(std::max(1, ReducedSide(shown.width(), f)),
                                   std::max(1, ReducedSide(shown.height(), f))));
    t.image = reader.read();
    if (t.image.isNull())
        return t;
    t.status = Thumbnail::Status::Shown;
    return t;
}
