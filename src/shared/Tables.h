#pragma once

#include <QString>

#include <array>

// Colour values are 0x00BBGGRR (red in the low byte); a set high bit marks a
// system colour of the platform.
using ColorValue = qint32;

// The button-face system colour: the compact panel's indicators when off.
inline constexpr ColorValue ButtonFaceColor = qint32(0x8000000F);

inline constexpr bool IsSystemColor(ColorValue value) {
    return (quint32(value) & 0x80000000u) != 0;
}

struct ColorEntry {
    QString Name;
    ColorValue Color;
};

struct WakuHabaEntry {
    QString Name;
    QString Width; // border width in pixels, written into the HTML as it stands
};

// The twelve colour names a description file may use instead of a number.
const std::array<ColorEntry, 12>& ColorTable();

// The four frame widths, in the order of the frame-width list.
const std::array<WakuHabaEntry, 4>& WakuHabaTable();

// Index of the frame width with this name, or -1.
int WakuHabaIndex(const QString& name);

// The frame width that stands in for a missing or unknown one.
inline constexpr int DefaultWakuHabaIndex = 1; // "細"
