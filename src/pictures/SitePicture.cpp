#include "pictures/SitePicture.h"

#include "os/FileSystemCalls.h"
#include "pictures/PictureDecoder.h"
#include "pictures/PictureStructure.h"
#include "pictures/SiteCopyIndex.h"
#include "rules/PictureKind.h"
#include "storage/AtomicFile.h"
#include "storage/RegularFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {

// The picture as it stands now, to tell whether a copy made of it earlier
// still fits.
struct Stamp {
    qint64 bytes;
    qint64 modified;
};

Stamp StampOf(const QString& path) {
    const QFileInfo info(path);
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// JPEG has no transparency: transparent parts become white, as the site's
// pages are.
QImage OnWhite(QImage img) {
    if (img.format() == QImage::Format_RGB32)
        return img;
    img = std::move(img).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            const int clear = 255 - qAlpha(p);
            line[x] = qRgb(qRed(p) + clear, qGreen(p) + clear, qBlue(p) + clear);
        }
    }
    img.reinterpretAsFormat(QImage::Format_RGB32);
    return img;
}

// A JPEG with only the segments a picture needs: the JFIF header, the
// colour profile, Adobe's colour note and the picture's own tables and data.
// Whatever a writer adds (Qt writes an image's texts as comments) goes.
QByteArray OnlyPictureSegments(const QByteArray& jpeg) {
    QByteArray out = jpeg.left(2);
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const int marker = uchar(jpeg[at + 1]);
        if (marker == 0xDA)
            return out + jpeg.mid(at);
        const int length = uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size())
            return {};
        const bool app = (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!app || !IsMetadataSegment(marker, QByteArrayView(jpeg).sliced(at + 4, length - 2)))
            out += jpeg.mid(at, 2 + length);
        at += 2 + length;
    }
    return {};
}

// The JPEG of the copy, at the highest of a few qualities that keeps it
// within maxBytes; empty when none does. Nothing of the source's data goes
// in but the pixels and the colour profile: the image is taken without the
// texts a reader attached to it (a PNG's text chunks), and the written file
// is cut down to the picture's segments besides.
QByteArray EncodeJpeg(const QImage& picture, const QByteArray& icc, qint64 maxBytes) {
    const QImage white = OnWhite(picture);
    // The same pixels in an image of their own: no texts, no other data.
    QImage img(white.constBits(), white.width(), white.height(), white.bytesPerLine(),
               white.format());
    if (!icc.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(icc);
        if (space.isValid())
            img.setColorSpace(space);
    }
    for (int quality : {90, 80, 70, 60, 50, 40}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        if (!writer.write(img))
            return {};
        bytes = OnlyPictureSegments(bytes);
        if (bytes.isEmpty())
            return {};
        if (bytes.size() <= maxBytes)
            return bytes;
    }
    return {};
}

SitePicture Failed(const QString& why) {
    SitePicture s;
    s.outcome = SitePicture::Outcome::Failed;
    s.why = why;
    return s;
}

SitePicture Refused(SitePicture s, PictureProblem problem) {
    s.outcome = SitePicture::Outcome::NotAPicture;
    s.problem = problem;
    return s;
}

SitePicture CopyAt(const QString& folder, const SiteCopyEntry& e, bool written) {
    SitePicture s;
    s.outcome = SitePicture::Outcome::Copy;
    s.path = folder + u'/' + e.name;
    s.size = e.size;
    s.changes = e.changes;
    s.written = written;
    return s;
}

// The site's folder, made when missing. A link there is never followed:
// the copies would land wherever it points.
bool MakeFolder(const QString& folder, QString& why) {
    const FileSystemCalls::Entry f = FileSystem().inspect(folder);
    if (f.isLink) {
        why = QStringLiteral("%1: シンボリックリンクの為、使えません").arg(folder);
        return false;
    }
    if (f.kind == FileSystemCalls::Kind::Folder)
        return true;
    if (f.kind != FileSystemCalls::Kind::Missing) {
        why = QStringLiteral("%1: フォルダではありません").arg(folder);
        return false;
    }
    if (FileSystem().createFolder(folder, why))
        return true;
    why = folder + QStringLiteral(": ") + why;
    return false;
}

// Whether a JPEG or GIF goes to the site as it is: small enough, whole,
// decoding without fault, in RGB or grey, and holding nothing but the
// picture and its colour profile.
bool SiteReady(QFile& file, const QString& kind, const PictureStructure& st) {
    PictureFacts facts;
    facts.kind = kind;
    facts.bytes = file.size();
    if (facts.bytes > SiteMaxBytes)
        return false;
    if (!file.seek(0))
        return false;
    facts.size = QImageReader(&file).size(); // as stored: a turn would be EXIF data
    facts.hasMetadata = !st.onlyPicture;
    facts.cmyk = st.components == 4;
    facts.whole = st.known && st.whole;
    if (!IsSiteReady(facts))
        return false;
    // Small enough to decode whole in a moment: a picture whose data is
    // damaged is not sent as it is.
    if (!file.seek(0))
        return false;
    const DecodedPicture d = DecodePicture(file, [](QSize shown) { return shown; });
    return d.status == DecodedPicture::Status::Decoded;
}

} // namespace

PictureProblem CopyableProblem(const QString& path, QString* kind) {
    const FileSystemCalls::Entry e = FileSystem().inspect(path);
    if (e.kind == FileSystemCalls::Kind::Missing && e.why.isEmpty())
        return PictureProblem::Missing;
    if (e.kind == FileSystemCalls::Kind::Folder)
        return PictureProblem::Missing;
    QFile file;
    if (e.kind != FileSystemCalls::Kind::Regular || !OpenRegularFile(path, file))
        return PictureProblem::Unreadable;
    const QString k = PictureKindOf(file.peek(32));
    if (kind)
        *kind = k;
    return k.isEmpty() ? PictureProblem::NotAPicture : PictureProblem::None;
}

SitePicture PrepareSitePicture(const QString& source, const QString& folder, qint64 maxBytes) {
    SitePicture s;
    s.path = source;
    if (const PictureProblem p = CopyableProblem(source, &s.kind); p != PictureProblem::None)
        return Refused(s, p);
    QFile file;
    if (!OpenRegularFile(source, file))
        return Refused(s, PictureProblem::Unreadable);
    const Stamp stamp = StampOf(source);
    const bool fromJpeg = s.kind == QLatin1String("JPEG");
    // What the file holds besides the picture; for other kinds it is not
    // looked at, and the copy leaves it out all the same.
    PictureStructure st;
    if (fromJpeg || s.kind == QLatin1String("GIF")) {
        st = fromJpeg ? JpegStructure(file) : GifStructure(file);
        if (SiteReady(file, s.kind, st)) {
            s.outcome = SitePicture::Outcome::Original;
            return s;
        }
    }

    QString why;
    if (FileSystem().inspect(folder).isLink && !MakeFolder(folder, why))
        return Failed(why); // its list is not read through a link either
    SiteCopyIndex index = SiteCopyIndex::Read(folder);
    const QString key = SiteCopyIndex::SourceKey(source, QFileInfo(folder).path());
    const SiteCopyEntry* made = index.find(key);
    // The copy made before may be written over only while it is as written.
    const bool own = made && StillAsWritten(folder + u'/' + made->name, *made);
    if (own && made->sourceBytes == stamp.bytes && made->sourceModified == stamp.modified) {
        SitePicture c = CopyAt(folder, *made, false);
        c.kind = s.kind;
        return c;
    }

    if (!file.seek(0))
        return Refused(s, PictureProblem::Unreadable);
    const DecodedPicture d = DecodePicture(file, SiteSize);
    if (d.status != DecodedPicture::Status::Decoded)
        return Refused(s, d.problem);
    const QByteArray jpeg = EncodeJpeg(d.image, d.icc, maxBytes);
    if (jpeg.isEmpty())
        return Failed(
            QStringLiteral("%1: cannot be made %2 bytes or smaller").arg(source).arg(maxBytes));

    SiteCopyEntry e;
    e.source = key;
    e.sourceBytes = stamp.bytes;
    e.sourceModified = stamp.modified;
    e.bytes = jpeg.size();
    e.digest = CopyDigest(jpeg);
    e.size = d.image.size();
    e.changes = {d.image.size() != d.shown, !fromJpeg, !fromJpeg || !st.onlyPicture,
                 fromJpeg && st.components == 4};
    // Its own name again, or a name nothing stands at: a seller's file, a
    // link, a copy of another source or a file whose owner is unknown.
    QStringList tried;
    const auto taken = [&](const QString& name) {
        if (tried.contains(name, Qt::CaseInsensitive) || index.nameTakenBesides(name, key))
            return true;
        const FileSystemCalls::Entry there = FileSystem().inspect(folder + u'/' + name);
        return there.kind != FileSystemCalls::Kind::Missing || there.isLink;
    };
    // A file that holds this very copy, byte for byte, is one: made from the
    // same picture on the other computer of a synced data folder, whose list
    // is its own. It is taken as it stands, neither written nor doubled.
    const auto sameCopy = [&](const QString& name) {
        const QString path = folder + u'/' + name;
        const FileSystemCalls::Entry there = FileSystem().inspect(path);
        if (there.isLink || there.kind != FileSystemCalls::Kind::Regular ||
            index.nameTakenBesides(name, key) || QFileInfo(path).size() != jpeg.size())
            return false;
        const RegularFileRead r = ReadRegularFile(path);
        return r.ok() && r.bytes == jpeg;
    };
    // The copy at e.name goes into the list, as this machine found it.
    const auto listed = [&](bool written) {
        e.modified = QFileInfo(folder + u'/' + e.name).lastModified().toMSecsSinceEpoch();
        index.put(e);
        if (const StoreResult r = index.write(folder); !r)
            return Failed(r.message);
        SitePicture c = CopyAt(folder, e, written);
        c.kind = s.kind;
        return c;
    };
    if (!MakeFolder(folder, why))
        return Failed(why);
    if (!own) {
        const QString name =
            SiteCopyName(source, [&](const QString& n) { return taken(n) && !sameCopy(n); });
        if (sameCopy(name)) {
            e.name = name;
            return listed(false);
        }
    }
    for (int attempt = 0;; ++attempt) {
        e.name = own && attempt == 0 ? made->name : SiteCopyName(source, taken);
        bool exists = false;
        const StoreResult r =
            WriteFileInPlace(folder + u'/' + e.name, jpeg, own && attempt == 0, &exists);
        if (r)
            break;
        // Someone else's file took the name meanwhile: it stays, and the
        // copy looks for another.
        if (!exists || attempt >= 20)
            return Failed(r.message);
        tried << e.name;
    }
    return listed(true);
}
