// A picture slot emptied by a right click can be filled again: a second
// right click, or Ctrl+Z on the slot, brings its path back until another
// picture is chosen there or another description is shown.
#include "editor/GazouSlot.h"
#include "editor/frmMain.h"

void frmMain::ClearOrRestoreGazou(Slot index) {
    if (GazouFile[index].isEmpty() && !ClearedGazou[index].isEmpty()) {
        RestoreGazou(index);
        return;
    }
    const QString was = GazouFile[index];
    ClearGazou(index);
    if (!was.isEmpty())
        SetClearedGazou(index, was);
    ScheduleCaption();
}

void frmMain::RestoreGazou(Slot index) {
    const QString path = ClearedGazou[index];
    if (path.isEmpty() || !GazouFile[index].isEmpty())
        return;
    SetClearedGazou(index, QString());
    // Shown as a path read from a file is: kept whatever the file is now.
    ShowStoredGazou(index, path);
    ScheduleCaption();
}

void frmMain::GazouChosen(Slot index) {
    SetClearedGazou(index, QString()); // the cleared one is gone for good
    ScheduleCaption();
}

void frmMain::SetClearedGazou(Slot index, const QString& path) {
    ClearedGazou[index] = path;
    picGazou[index]->setCanRestore(!path.isEmpty());
}
