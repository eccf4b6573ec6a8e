#pragma once

#include <QIcon>

// The program's icon at every size the desktop installs. Each size is decoded
// the first time it is asked for, and as PNG by name: asking Qt to guess a
// picture's format loads every image plug-in, which costs a start-up more
// than the whole icon.
QIcon AppIcon();
