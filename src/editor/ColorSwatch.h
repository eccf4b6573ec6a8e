#pragma once

#include "shared/Tables.h"

#include <QLabel>

// A bordered label whose background is a colour value. A system colour shows
// the colour it stands for while the swatch keeps the value itself. The
// swatch paints its colour itself, so no style, palette or style sheet hides
// it, and with the focus it keeps it, inside a ring that stands out from both
// the colour and the window around.
class ColorSwatch : public QLabel {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent);
    ColorValue color() const { return value_; }
    void setColor(ColorValue value);

Q_SIGNALS:
    void Click();
    void Changed(); // the value changed

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Space or Enter clicks a swatch that has the focus.
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    ColorValue value_ = ButtonFaceColor;
};
