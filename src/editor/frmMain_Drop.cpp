// Pictures dropped on a slot: the same path as a file chosen in the dialog.
#include "editor/frmMain.h"

#include <QUrl>

void frmMain::picGazou_Drop(Slot index, const QList<QUrl>& urls) {
    // The slot lets through one local file only.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    ChooseGazou(index, urls.first().toLocalFile());
}
