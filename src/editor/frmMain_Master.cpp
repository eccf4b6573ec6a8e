// Opening the item-name master window, and refilling the lists after it.
#include "editor/frmMain.h"
#include "master/frmMst.h"

void frmMain::cmdEditKoumoku_Click() {
    KeepEditTexts(true);
    {
        frmMst master(App.MasterFile, NoticesOff(), this);
        ShowModalForm(&master);
    }
    LoadKoumokuList();
    KeepEditTexts(false);
}
