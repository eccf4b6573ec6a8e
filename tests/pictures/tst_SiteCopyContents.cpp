// What a copy made for the site holds, made from files as editors, phones
// and tools write them: the picture and at most its colour profile, never a
// location, XMP or a comment; CMYK in sRGB; and pictures cut short or
// declaring absurd sizes refused with their reason.
#include "pictures/PictureDecoder.h"
#include "pictures/SitePicture.h"
#include "pictures/Thumbnail.h"
#include "rules/PictureKind.h"
#include "support/FileHelpers.h"
#include "support/LargeJpeg.h"
#include "support/MachineCase.h"
#include "support/PictureFiles.h"

#include <QColorSpace>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const ThumbnailBox Slot{1755, 1755, 2, 15.0, 1.0};

const QString Place = QStringLiteral("35.681236,139.767125 home address");

// What exiftool finds in a file that tells a place, or is XMP or a comment:
// its lines of "-a -G1 -s" that say so.
QStringList Findings(const QString& path) {
    QProcess p;
    p.start(Tool(QStringLiteral("exiftool")),
            {QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-s"), path});
    p.waitForFinished(60000);
    QStringList found;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const bool says =
            line.startsWith(QLatin1String("[XMP")) || line.contains(QLatin1String("GPS")) ||
            line.contains(QLatin1String("Comment")) ||
            line.contains(QLatin1String("home address")) ||
            line.contains(QLatin1String("35 deg")) || line.contains(QLatin1String("35.68")) ||
            line.contains(QLatin1String("Sub-location"));
        if (says)
            found << line.simplified();
    }
    return found;
}

// The mean difference of two pictures of one size, each channel taken from
// 0 to 1.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * 255.0 * x.width() * x.height());
}

// Smooth colours over the whole gamut, so that the difference measured is
// the conversion's, not the compression's.
QImage Gradients(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y,
                         qRgb(255 * x / size.width(), 255 * y / size.height(),
                              255 - 255 * (x + y) / (size.width() + size.height())));
    return img;
}

// The GIF with a comment block put in after its header and colour table.
QByteArray WithGifComment(QByteArray gif, const QByteArray& text) {
    const uchar flags = uchar(gif[10]);
    const qsizetype at = 13 + (flags & 0x80 ? 3 * (2 << (flags & 7)) : 0);
    gif.insert(at, "\x21\xFE" + QByteArray(1, char(text.size())) + text + QByteArray(1, '\0'));
    return gif;
}

QStringList SegmentsOf(const QString& path) {
    return JpegMetadataSegments(ReadAll(path));
}

} // namespace

class tst_SiteCopyContents : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString folder;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Runs exiftool on a file with the arguments.
    void exif(const QString& file, QStringList args) {
        QString why;
        args.prepend(QStringLiteral("-overwrite_original"));
        args.prepend(QStringLiteral("-q"));
        args << file;
        QVERIFY2(RunTool(Tool(QStringLiteral("exiftool")), args, &why), qPrintable(why));
    }
    void magick(const QStringList& args) {
        QString why;
        QVERIFY2(RunTool(ImageMagick(), args, &why), qPrintable(why));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir.isValid());
        if (Tool(QStringLiteral("exiftool")).isEmpty())
            MACHINE_CANNOT(QStringLiteral("exiftool is not installed (libimage-exiftool-perl)"));
        if (ImageMagick().isEmpty())
            MACHINE_CANNOT(QStringLiteral("ImageMagick is not installed"));
        if (Tool(QStringLiteral("heif-enc")).isEmpty())
            MACHINE_CANNOT(QStringLiteral("heif-enc is not installed (libheif-examples)"));
    }
    void init() {
        folder = path(QStringLiteral("Data/出品用画像"));
        QDir(folder).removeRecursively();
        // The list of the copies lives in the per-user state folder.
        qputenv("XDG_STATE_HOME", QFile::encodeName(path(QStringLiteral("state"))));
        QDir(path(QStringLiteral("state"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("Data")));
    }

    void copiesCarryNothingButThePicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("exiftool"); // what is added to the picture
        const QStringList gps{
            QStringLiteral("-GPSLatitude=35.681236"), QStringLiteral("-GPSLatitudeRef=N"),
            QStringLiteral("-GPSLongitude=139.767125"), QStringLiteral("-GPSLongitudeRef=E")};
        const QStringList xmpGps{QStringLiteral("-XMP:GPSLatitude=35.681236"),
                                 QStringLiteral("-XMP:GPSLongitude=139.767125")};
        QTest::newRow("PNG, tEXt") << "text.png" << QStringList{"-PNG:Comment=" + Place};
        QTest::newRow("PNG, iTXt with XMP") << "xmp.png" << xmpGps;
        QTest::newRow("PNG, zTXt")
            << "ztxt.png" << QStringList{"-z", "-PNG:Comment=" + Place.repeated(20)};
        QTest::newRow("PNG, eXIf")
            << "exif.png" << QStringList(gps).replaceInStrings("-", "-EXIF:");
        QTest::newRow("GIF, XMP") << "xmp.gif" << xmpGps;
        QTest::newRow("GIF, comment") << "comment.gif" << QStringList();
        QTest::newRow("JPEG, EXIF") << "exif.jpg" << gps;
        QTest::newRow("JPEG, XMP") << "xmp.jpg" << xmpGps;
        QTest::newRow("JPEG, IPTC")
            << "iptc.jpg"
            << QStringList{"-IPTC:City=千代田区", "-IPTC:Sub-location=1-1 home address",
                           "-IPTC:Caption-Abstract=" + Place};
        QTest::newRow("JPEG, comment") << "comment.jpg" << QStringList{"-Comment=" + Place};
        QTest::newRow("WebP, EXIF and XMP") << "photo.webp" << gps;
        QTest::newRow("TIFF, EXIF") << "photo.tif" << gps;
        QTest::newRow("HEIC, EXIF") << "photo.heic" << gps;
    }
    void copiesCarryNothingButThePicture() {
        QFETCH(QString, name);
        QFETCH(QStringList, exiftool);
        const QString file = path(name);
        const QImage picture = CornerPhoto(QSize(800, 600));
        const QString png = path(QStringLiteral("base.png"));
        QVERIFY(picture.save(png));
        if (name.endsWith(QLatin1String(".gif"))) {
            magick({png, file});
            if (name == "comment.gif") // a comment block before the picture, as editors write
                WriteAll(file, WithGifComment(ReadAll(file), Place.toUtf8()));
        } else if (name.endsWith(QLatin1String(".heic"))) {
            QString why;
            QVERIFY2(WriteHeicWithTool(file, picture, 0, &why), qPrintable(why));
        } else {
            QVERIFY(picture.save(file));
        }
        if (!exiftool.isEmpty())
            exif(file, exiftool);
        if (name == "photo.webp")
            exif(file, {QStringLiteral("-XMP:Description=") + Place});
        QVERIFY2(!Findings(file).isEmpty(), "the picture holds no place to begin with");

        const SitePicture s = PrepareSitePicture(file, folder);
        QCOMPARE(int(s.outcome), int(SitePicture::Outcome::Copy));
        QVERIFY(s.path.startsWith(folder));
        QCOMPARE(Findings(s.path), QStringList());
        QVERIFY(!ReadAll(s.path).contains("home address"));
        QCOMPARE(SegmentsOf(s.path), QStringList{QStringLiteral("APP0 JFIF")});
        QVERIFY(Near(CornersOf(QImage(s.path)).topLeft, StoredTopLeft));
    }

    // Only what holds nothing else goes as it is: a GIF with only its loop
    // note, a JPEG with only its JFIF header.
    void cleanPicturesStillGoAsTheyAre_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("animated GIF") << "loop.gif";
        QTest::newRow("plain JPEG") << "plain.jpg";
    }
    void cleanPicturesStillGoAsTheyAre() {
        QFETCH(QString, name);
        const QString file = path(name);
        if (name == "loop.gif") {
            const QString a = path(QStringLiteral("a.png")), b = path(QStringLiteral("b.png"));
            QVERIFY(CornerPhoto(QSize(300, 200)).save(a));
            QVERIFY(Gradients(QSize(300, 200)).save(b));
            magick({QStringLiteral("-delay"), QStringLiteral("50"), QStringLiteral("-loop"),
                    QStringLiteral("0"), a, b, file});
            QVERIFY(ReadAll(file).contains("NETSCAPE2.0"));
        } else {
            QVERIFY(CornerPhoto(QSize(640, 480)).save(file));
        }
        const SitePicture s = PrepareSitePicture(file, folder);
        QCOMPARE(int(s.outcome), int(SitePicture::Outcome::Original));
        QCOMPARE(s.path, file);
    }

    // CMYK and YCCK, as print shops and stock libraries deliver them with a
    // press profile: in the copy in sRGB through that profile, as
    // ImageMagick's profile conversion gives them, and no CMYK profile left.
    void cmykBecomesSrgbThroughItsProfile_data() {
        QTest::addColumn<QString>("colourspace");
        QTest::newRow("CMYK") << "CMYK";
        QTest::newRow("YCCK") << "YCCK";
    }
    void cmykBecomesSrgbThroughItsProfile() {
        QFETCH(QString, colourspace);
        const QString srgb = QStringLiteral("/usr/share/color/icc/sRGB.icc");
        const QString press = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
        if (!(QFileInfo::exists(srgb) && QFileInfo::exists(press)))
            MACHINE_CANNOT(
                QStringLiteral("no sRGB or CMYK profile (icc-profiles-free, libgs-common)"));
        const QString png = path(QStringLiteral("rgb.png"));
        QVERIFY(Gradients(QSize(600, 400)).save(png));
        const QString cmyk = path(QStringLiteral("print_") + colourspace + ".jpg");
        QStringList args{png,
                         QStringLiteral("-profile"),
                         srgb,
                         QStringLiteral("-profile"),
                         press,
                         QStringLiteral("-quality"),
                         QStringLiteral("95")};
        // ImageMagick writes YCCK; libjpeg writes the same inks plainly.
        const QString ycck = path(QStringLiteral("print_ycck.jpg"));
        magick(args << ycck);
        QString why;
        if (colourspace == "YCCK")
            QVERIFY(QFile::copy(ycck, cmyk) || QFileInfo::exists(cmyk));
        else
            QVERIFY2(RewriteAsPlainCmyk(ycck, cmyk, &why), qPrintable(why));
        const QByteArray bytes = ReadAll(cmyk);
        const qsizetype adobe = bytes.indexOf("Adobe");
        QVERIFY(adobe > 0);
        QCOMPARE(int(bytes[adobe + 11]), colourspace == "YCCK" ? 2 : 0);
        QVERIFY(ReadAll(cmyk).size() < SiteMaxBytes); // small: the site would take its size
        const QString reference = path(QStringLiteral("reference.png"));
        magick({cmyk, QStringLiteral("-profile"), srgb, reference});

        const SitePicture s = PrepareSitePicture(cmyk, folder);
        QCOMPARE(int(s.outcome), int(SitePicture::Outcome::Copy));
        QVERIFY(s.changes.recoloured);
        QCOMPARE(SegmentsOf(s.path), QStringList{QStringLiteral("APP0 JFIF")});
        const QImage copy(s.path);
        QCOMPARE(copy.size(), QSize(600, 400));
        const double difference = MeanDifference(copy, QImage(reference));
        qInfo("mean difference from ImageMagick's conversion: %.4f", difference);
        QVERIFY2(difference <= 0.01, qPrintable(QString::number(difference)));
        QFile f(cmyk);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const DecodedPicture d = DecodePicture(f, [](QSize shown) { return shown; });
        QVERIFY(d.icc.isEmpty()); // the thumbnail is sRGB too, without the press profile
    }

    // Half-synced and half-copied files: refused in the slot and for the
    // copy, with the reason, and nothing written.
    void picturesCutShortAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("JPEG photo") << "cut.jpg";
        QTest::newRow("small JPEG the site would take") << "cut_small.jpg";
        QTest::newRow("progressive JPEG") << "cut_progressive.jpg";
        QTest::newRow("PNG") << "cut.png";
        QTest::newRow("GIF") << "cut.gif";
        QTest::newRow("HEIC") << "cut.heic";
    }
    void picturesCutShortAreRefused() {
        QFETCH(QString, name);
        const QString whole = path(QStringLiteral("whole_") + name);
        const QImage picture =
            CornerPhoto(name == "cut_small.jpg" ? QSize(800, 600) : QSize(2400, 1800));
        if (name == "cut.heic") {
            QString why;
            QVERIFY2(WriteHeicWithTool(whole, picture, 0, &why), qPrintable(why));
        } else if (name == "cut.gif" || name == "cut_progressive.jpg") {
            const QString png = path(QStringLiteral("for_cut.png"));
            QVERIFY(picture.save(png));
            magick(name == "cut.gif" ? QStringList{png, whole}
                                     : QStringList{png, QStringLiteral("-interlace"),
                                                   QStringLiteral("JPEG"), whole});
        } else {
            QVERIFY(picture.save(whole));
        }
        QCOMPARE(int(ReadThumbnail(whole, Slot).status), int(Thumbnail::Status::Shown));
        const QByteArray bytes = ReadAll(whole);
        const QString cut = path(name);
        WriteAll(cut, bytes.left(bytes.size() * 4 / 10));

        const Thumbnail t = ReadThumbnail(cut, Slot);
        QCOMPARE(int(t.status), int(Thumbnail::Status::Unreadable));
        QCOMPARE(int(t.problem), int(PictureProblem::Truncated));
        QVERIFY(t.image.isNull());
        const SitePicture s = PrepareSitePicture(cut, folder);
        QCOMPARE(int(s.outcome), int(SitePicture::Outcome::NotAPicture));
        QCOMPARE(int(s.problem), int(PictureProblem::Truncated));
        QCOMPARE(PictureProblemWarning(s.problem, s.kind),
                 QStringLiteral("画像が途中で切れている為、読み込めませんでした。"));
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    }

    // Files that declare more pixels than any photo has are refused before
    // anything is decoded: quickly, and saying why.
    void bombsAreRefusedBeforeDecoding_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("declared");
        QTest::newRow("progressive JPEG, 20000 x 20000") << "bomb20000.jpg" << QSize(20000, 20000);
        QTest::newRow("progressive JPEG, 65500 x 65500") << "bomb65500.jpg" << QSize(65500, 65500);
        QTest::newRow("PNG, 30000 x 30000") << "bomb.png" << QSize(30000, 30000);
        QTest::newRow("GIF, 65535 x 65535") << "bomb.gif" << QSize(65535, 65535);
        QTest::newRow("WebP, 16383 x 16383") << "bomb.webp" << QSize(16383, 16383);
    }
    void bombsAreRefusedBeforeDecoding() {
        QFETCH(QString, name);
        QFETCH(QSize, declared);
        const QString file = path(name);
        QString why;
        QVERIFY2(WriteBomb(file, declared, &why), qPrintable(why));
        QVERIFY2(ReadAll(file).size() < 4096, qPrintable(QString::number(ReadAll(file).size())));
        if (!name.endsWith(QLatin1String(".gif"))) // Qt tells a GIF's first frame, not its screen
            QCOMPARE(QImageReader(file).size(), declared);
        QElapsedTimer clock;
        clock.start();
        const Thumbnail t = ReadThumbnail(file, Slot);
        QCOMPARE(int(t.problem), int(PictureProblem::TooLarge));
        const SitePicture s = PrepareSitePicture(file, folder);
        QCOMPARE(int(s.outcome), int(SitePicture::Outcome::NotAPicture));
        QCOMPARE(int(s.problem), int(PictureProblem::TooLarge));
        QCOMPARE(PictureProblemWarning(s.problem, s.kind),
                 QStringLiteral("画像が大きすぎる為、読み込めませんでした。"));
        qInfo("refused in %lld ms", clock.elapsed());
    }

    // The largest photos phones take still show and copy.
    void a200MegapixelPhotoShowsAndCopies() {
        const QString file = path(QStringLiteral("IMG_200MP.jpg"));
        QString why;
        QVERIFY2(WriteLargeJpeg(file, QSize(16320, 12240), &why), qPrintable(why));
        const Thumbnail t = ReadThumbnail(file, Slot);
        QCOMPARE(int(t.status), int(Thumbnail::Status::Shown));
        QVERIFY2(t.image.width() <= 120 &&
                     std::abs(t.image.height() * 4 / 3 - t.image.width()) <= 1,
                 qPrintable(QStringLiteral("%1x%2").arg(t.image.width()).arg(t.image.height())));
        const SitePicture s = PrepareSitePicture(file, folder);
        QCOMPARE(int(s.outcome), int(SitePicture::Outcome::Copy));
        QCOMPARE(s.size, QSize(1200, 900));
        QFile::remove(file);
    }
};

QTEST_GUILESS_MAIN(tst_SiteCopyContents)
#include "tst_SiteCopyContents.moc"
