#include "ColorButton.h"

#include "platform/Colors.h"
#include "platform/Frame.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void ColorButton::setBackColor(ColorValue color) {
    back_ = color;
    update();
}

void ColorButton::paintEvent(QPaintEvent* e) {
    if (IsSystemColor(back_)) {
        QPushButton::paintEvent(e);
        return;
    }
    const QColor back = ToQColor(back_);
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette.setColor(QPalette::Button, back);
    p.drawControl(QStyle::CE_PushButtonBevel, option);
    // Styles and style sheets may draw the bevel in colours of their own:
    // the face takes the button's colour all the same.
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    p.fillRect(face, back);
    const QColor ink = BlackOrWhiteOn(back);
    p.setPen(ink);
    p.drawText(face, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus())
        p.drawRect(face.adjusted(1, 1, -2, -2));
}
