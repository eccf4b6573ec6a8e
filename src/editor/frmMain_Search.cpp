// Finding a title in any description file: the menu entry that opens the
// search window, and loading what the seller chooses there.
#include "editor/frmMain.h"
#include "finder/frmSearch.h"
#include "platform/FileListBox.h"
#include "platform/Platform.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>

void frmMain::BuildSearchMenu(QMenu* edit) {
    mnuEditFind = edit->addAction(QStringLiteral("タイトルを検索…"));
    mnuEditFind->setObjectName(QStringLiteral("mnuEditFind"));
    mnuEditFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(mnuEditFind, &QAction::triggered, this, &frmMain::mnuEditFind_Click);
}

void frmMain::mnuEditFind_Click() {
    if (!Finder) {
        Finder = new frmSearch(App.DataPath, this);
        connect(Finder, &QDialog::finished, Finder, &QObject::deleteLater);
        connect(Finder, &frmSearch::Chosen, this, &frmMain::OpenFoundTitle);
        if (mnuDispTop->isChecked())
            Platform().setTopMost(Finder, true);
    }
    Finder->show();
    Finder->raise();
    Finder->activateWindow();
    Finder->FocusSearch();
}

bool frmMain::OpenFoundTitle(const QString& file, const QString& title) {
    // Asked before anything changes, so that No leaves both lists as they were.
    if (!ConfirmDiscard())
        return false;
    if (filSelFile->findItems(file, Qt::MatchExactly).isEmpty()) {
        // A file made since the list was read.
        filSelFile->refresh();
        filRegFile->showSameAs(*filSelFile);
        lstTitle->clear();
    }
    if (filSelFile->findItems(file, Qt::MatchExactly).isEmpty()) {
        Warn(QStringLiteral("ファイル「%1」が見つかりませんでした。").arg(file));
        return false;
    }
    if (filSelFile->selectedName() == file)
        filSelFile_Click(); // the titles as the file holds them now
    else
        filSelFile->selectName(file);
    const QList<QListWidgetItem*> found = lstTitle->findItems(title, Qt::MatchExactly);
    if (found.isEmpty()) {
        Warn(QStringLiteral("タイトル「%1」が見つかりませんでした。").arg(title));
        return false;
    }
    QListWidgetItem* item = found.first();
    {
        const QSignalBlocker quiet(lstTitle); // the question has been asked
        lstTitle->setCurrentItem(item);
    }
    lstTitle->scrollToItem(item);
    AcceptedTitle = QPersistentModelIndex(lstTitle->model()->index(lstTitle->row(item), 0));
    lstTitle_Click();
    return true;
}
