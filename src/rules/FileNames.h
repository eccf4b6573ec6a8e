#pragma once

#include <QString>

// False at the first of \ ? : * / < > | or the double quote; true otherwise,
// the empty text included.
bool IsValidFileName(const QString& text);
