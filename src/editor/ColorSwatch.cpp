#include "ColorSwatch.h"

#include "platform/Colors.h"

#include <QMouseEvent>

ColorSwatch::ColorSwatch(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setColor(ButtonFaceColor);
}

void ColorSwatch::setColor(ColorValue value) {
    value_ = value;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(value));
    setPalette(p);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT Click();
}
