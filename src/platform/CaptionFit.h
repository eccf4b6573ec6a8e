#pragma once

class QWidget;

// Makes every label and button under root show its whole caption in the font
// it got, whichever font that turned out to be: a label grows to its text as
// far as the next control on its right (its left and top stay), and a caption
// that still does not fit is set narrower, then smaller.
void FitCaptions(QWidget* root);
