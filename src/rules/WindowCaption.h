#pragma once

#include <QString>

// The main window's title: 「ころぽっと - 冬の出品.dat - ウールマフラー」 for
// the description stored under that title in that file, the plain program
// title for one stored nowhere yet, and 「*」 at the end while the editor
// holds edits that are not saved.
QString MainWindowCaption(const QString& appTitle, const QString& fileName, const QString& title,
                          bool unsaved);
