#pragma once

#include "shared/Tables.h"

#include <QPushButton>

// A push button that can show a background colour, as a graphical button
// does. A plain colour fills the button's face whatever the style, palette or
// style sheet, with the caption in black or white on it; a system colour (the
// button face) leaves the button as the style draws it.
class ColorButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int backColor READ backColor WRITE setBackColor)
public:
    using QPushButton::QPushButton;
    ColorValue backColor() const { return back_; }
    void setBackColor(ColorValue color);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    ColorValue back_ = ButtonFaceColor;
};
