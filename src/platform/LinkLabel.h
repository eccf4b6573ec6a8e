#pragma once

class QLabel;

// Turns a plain-text label into a link that the keyboard reaches too: Tab
// stops on it, a dotted box shows the focus, and a left click, Enter or Space
// emit its linkActivated() with the text. Screen readers are told it is a
// link (IsLink).
void MakeLink(QLabel* label);
bool IsLink(const QLabel* label);
