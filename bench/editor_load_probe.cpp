// Measures what loading costs the editor where files can make it expensive:
// laying out one long content line, and reading a big photo for a slot.
// One measurement a run, so that the peak memory printed is its own.
//
//   editor_load_probe line KIB TEXT WRAP  TEXT: ja|nobreak|words|lines,
//                                         WRAP: word|anywhere|none
//   editor_load_probe make-jpeg PATH      an 8000 x 6000 JPEG
//   editor_load_probe full PATH           the whole picture, as decoded before
//   editor_load_probe full-unlimited PATH the same without the allocation limit
//   editor_load_probe thumb PATH          the slot's thumbnail, decoded reduced
#include "pictures/Thumbnail.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPlainTextEdit>

#include <cstdio>
#include <sys/resource.h>

namespace {

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

QString Text(int kib, const QByteArray& kind) {
    const QString unit = kind == "nobreak" ? QStringLiteral("a")
                         : kind == "words" ? QStringLiteral("abcdefg ")
                         : kind == "lines" ? QString(79, u'a') + u'\n'
                                           : QStringLiteral("あいうえおかきくけこ、");
    QString text;
    const qsizetype chars = qsizetype(kib) * 1024;
    text.reserve(chars + unit.size());
    while (text.size() < chars)
        text += unit;
    text.truncate(chars);
    return text;
}

int Line(QApplication& app, int kib, const QByteArray& kind, const QByteArray& wrap) {
    QWidget top;
    top.resize(600, 200);
    auto* box = new QPlainTextEdit(&top);
    box->setGeometry(10, 10, 437, 35); // a content box of the editor
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (wrap == "none")
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (wrap == "anywhere")
        box->setWordWrapMode(QTextOption::WrapAnywhere);
    top.show();
    app.processEvents();
    const QString text = Text(kib, kind);
    QElapsedTimer t;
    t.start();
    box->setPlainText(text);
    top.repaint();
    app.processEvents();
    std::printf("line chars=%lld text=%s wrap=%s ms=%lld\n", (long long)text.size(),
                kind.constData(), wrap.constData(), (long long)t.elapsed());
    return 0;
}

int Picture(const QByteArray& how, const QString& path) {
    QElapsedTimer t;
    t.start();
    QSize size;
    if (how == "make-jpeg") {
        QImage img(8000, 6000, QImage::Format_RGB888);
        img.fill(QColor(230, 20, 20));
        for (int y = 0; y < img.height(); y += 500)
            for (int x = 0; x < img.width(); ++x)
                img.setPixelColor(x, y, Qt::blue);
        if (!img.save(path, "JPEG", 85))
            return 1;
        size = img.size();
    } else if (how == "full" || how == "full-unlimited") {
        if (how == "full-unlimited")
            QImageReader::setAllocationLimit(0);
        QImageReader reader(path);
        reader.setAutoTransform(true);
        size = reader.read().size();
    } else {
        size = ReadThumbnail(path, {1755, 1755, 2}).image.size();
    }
    std::printf("%s %dx%d ms=%lld peak_kib=%ld\n", how.constData(), size.width(), size.height(),
                (long long)t.elapsed(), PeakKiB());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (what == "line" && argc == 5)
        return Line(app, std::atoi(argv[2]), argv[3], argv[4]);
    if ((what == "make-jpeg" || what == "full" || what == "full-unlimited" || what == "thumb") &&
        argc == 3)
        return Picture(what, QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: see the top of editor_load_probe.cpp\n");
    return 2;
}
