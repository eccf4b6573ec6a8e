#include "Frame.h"

#include <QPainter>

Frame::Frame(const QString& caption, const QColor& captionColor, QWidget* parent)
    : QWidget(parent), caption_(caption), color_(captionColor) {}

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.adjusted(1, 1, 0, 0));
    if (caption_.isEmpty())
        return;
    const QRect text(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
    p.fillRect(text, palette().color(QPalette::Window));
    p.setPen(color_);
    p.drawText(text, Qt::AlignCenter, caption_);
}
