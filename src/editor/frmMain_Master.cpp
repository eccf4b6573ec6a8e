// Opening the item-name master window, and refilling the lists after it.
#include "editor/frmMain.h"
#include "history/HistoryStep.h"
#include "master/frmMst.h"
#include "storage/RegularFile.h"

void frmMain::cmdEditKoumoku_Click() {
    KeepEditTexts(true);
    {
        const RegularFileRead before = ReadRegularFile(App.MasterFile);
        frmMst master(App.MasterFile, NoticesOff(), this);
        ShowModalForm(&master);
        if (master.Registered)
            RecordChange(ChangeKind::SaveMaster, QString(), MasterFileName, before);
    }
    LoadKoumokuList();
    KeepEditTexts(false);
}
