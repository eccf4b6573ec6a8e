#pragma once

class QWidget;

// Puts a window on or off the layer above the others. A shown window on X is
// moved there by the window manager (EWMH) without being moved, sized or
// activated; otherwise (not shown yet, another platform, built without xcb)
// Qt's window flag does it, taking effect when the window is shown.
void KeepOnTop(QWidget* window, bool onTop);
