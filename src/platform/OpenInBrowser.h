#pragma once

#include <QUrl>

class QWidget;

// Opens a web address in the seller's browser. When no browser could be
// started (no xdg-open, nothing registered), warns 「ブラウザを起動できません
// でした。」 with the address, so that the seller can open it by hand, and
// returns false.
bool OpenInBrowser(QWidget* parent, const QUrl& url);
