#pragma once

#include <QRect>

// Where the browser and the close button go for a client area of scaleW x
// scaleH twips: the browser from 60, 60 to 40 short of the right edge and 640
// short of the bottom, the button 520 above the bottom, centred by halving
// each width after rounding it half to even.
struct BrowserLayout {
    QRect browser; // twips
    int buttonLeft;
    int buttonTop;
};
BrowserLayout LayBrowser(double scaleW, double scaleH, double buttonW);

// The smallest outer size the preview window keeps, in twips.
inline constexpr int BrowserMinWidth = 2000, BrowserMinHeight = 2500;
