#pragma once

class QWidget;

// Puts a window on or off the layer above the others. A shown window on X is
// moved there by the window manager (EWMH) without being moved, sized or
// activated; otherwise (not shown yet, another platform, built without xcb)
// Qt's window flag does it, taking effect when the window is shown. Where
// that cannot be done at all (KeepOnTopPossible), the window is left alone.
void KeepOnTop(QWidget* window, bool onTop);

// False where no window can be kept above the others: on Wayland, whose
// protocol gives a client no such request (the flag would only make Qt
// recreate the window, which the compositor then places anew).
bool KeepOnTopPossible();
