/*
 * Draws a captioned box with an etched border and keeps the caption readable on dark palettes. The
 * colour functions build on each other: luminance, then contrast ratio, then the choice of a
 * colour. The frame keeps the layout's colour apart from the one it shows and works the latter out
 * anew when the palette changes, so lightening never adds up.
 */
#include "Frame.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double RelativeLuminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor BlackOrWhiteOn(const QColor& c) {
    const QColor black(0, 0, 0), white(255, 255, 255);
    // Pure red, luminance 0.2126, has a contrast of 5.25 with black and 4.0 with white, so it gets
    // black; a tie goes to black too.
    return ContrastRatio(c, black) >= ContrastRatio(c, white) ? black : white;
}

QColor CaptionColor(const QColor& layout, const QColor& window, const QColor& windowText) {
    // Text no lighter than the window means a light palette, where the layout's colour is used as
    // it is.
    if (RelativeLuminance(windowText) <= RelativeLuminance(window))
        return layout;
    constexpr double MinContrast = 4.5;
    constexpr int Steps = 100;
    QColor mixed = layout;
    // Mixes towards white in hundredths, each time from the layout's colour, and stops at the
    // first mix that reaches 4.5; step 0 is the colour itself.
    for (int i = 0; i <= Steps && ContrastRatio(mixed, window) < MinContrast; ++i) {
        const double t = double(i) / Steps;
        mixed = QColor::fromRgbF(float(layout.redF() + (1 - layout.redF()) * t),
                                 float(layout.greenF() + (1 - layout.greenF()) * t),
                                 float(layout.blueF() + (1 - layout.blueF()) * t));
    }
    return mixed;
}

Frame::Frame(const QString& caption, const QColor& captionColor, QWidget* parent)
    : QWidget(parent), caption_(caption), color_(captionColor) {
    shown_ = CaptionColor(color_, palette().color(QPalette::Window),
                          palette().color(QPalette::WindowText));
}

void Frame::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) {
        shown_ = CaptionColor(color_, palette().color(QPalette::Window),
                              palette().color(QPalette::WindowText));
        update();
    }
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    // The top line runs at half the caption's height. The right and bottom give up a pixel because
    // drawRect() draws one past the rectangle's size.
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.adjusted(1, 1, 0, 0));
    if (caption_.isEmpty())
        return;
    const QRect text(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
    // Clears the border lines behind the caption, so this has to come after them and before the
    // text.
    p.fillRect(text, palette().color(QPalette::Window));
    p.setPen(shown_);
    p.drawText(text, Qt::AlignCenter, caption_);
}
