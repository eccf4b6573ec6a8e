#pragma once

#include <QFont>
#include <QRect>

class QPlainTextEdit;
class QWidget;

// Layouts are given in twips (1/1440 inch); the screen's logical DPI turns
// them into pixels, 15 twips a pixel at 96 dpi.
int TwipsToPx(double twips);
double PxToTwips(int px);
QRect TwipsRect(int left, int top, int width, int height);
void Place(QWidget* w, int left, int top, int width, int height);

// "ＭＳ Ｐゴシック" and "ＭＳ ゴシック", with the IPA fonts standing in, and
// Noto Sans CJK, the stock font of many Japanese desktops, after them.
QFont PGothic(double points, bool bold = false);
QFont Gothic(double points);

// Multi-line texts as the program sees them: lines joined by CR LF.
QString TextOf(const QPlainTextEdit* box);
void SetTextOf(QPlainTextEdit* box, const QString& crlfText);
