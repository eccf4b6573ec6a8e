#pragma once

class QWidget;

// Asks the X window manager to put a shown window on or off the keep-above
// layer (EWMH) without moving, sizing or activating it. False when that is
// not possible here: not on an X server, not shown yet, or built without xcb.
bool SetKeepAboveX11(QWidget* window, bool onTop);
