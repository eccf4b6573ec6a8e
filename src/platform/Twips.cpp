#include "Twips.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {
double Dpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInch() : 96.0;
}
} // namespace

int TwipsToPx(double twips) { return int(std::lround(twips * Dpi() / 1440.0)); }
double PxToTwips(int px) { return px * 1440.0 / Dpi(); }

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(left, top, width, height));
}

namespace {
// The first of the families that is installed, asked once: a family that is
// missing sends every font lookup through fontconfig's costly fallback sort.
QStringList Installed(const QStringList& wanted) {
    for (const QString& family : wanted)
        if (QFontDatabase::hasFamily(family))
            return {family};
    return wanted;
}
} // namespace

QFont PGothic(double points, bool bold) {
    static const QStringList families = Installed(
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
         QStringLiteral("Noto Sans CJK JP")});
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont Gothic(double points) {
    static const QStringList families =
        Installed({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                   QStringLiteral("Noto Sans Mono CJK JP")});
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setStyleHint(QFont::Monospace);
    return f;
}

QString TextOf(const QPlainTextEdit* box) {
    return box->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void SetTextOf(QPlainTextEdit* box, const QString& crlfText) {
    QString t = crlfText;
    box->setPlainText(t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
