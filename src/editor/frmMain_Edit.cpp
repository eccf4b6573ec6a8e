// The 編集 menu: undo and redo of the seller's file changes, and a fresh,
// empty description.
#include "editor/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>

QMenu* frmMain::BuildEditMenu() {
    auto* edit = new QMenu(QStringLiteral("編集(&E)"), this);
    edit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditUndo = edit->addAction(QStringLiteral("元に戻す"));
    mnuEditUndo->setObjectName(QStringLiteral("mnuEditUndo"));
    mnuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditRedo = edit->addAction(QStringLiteral("やり直し"));
    mnuEditRedo->setObjectName(QStringLiteral("mnuEditRedo"));
    mnuEditRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addSeparator();
    mnuEditNew = edit->addAction(QStringLiteral("新規"));
    mnuEditNew->setObjectName(QStringLiteral("mnuEditNew"));
    mnuEditNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(mnuEditUndo, &QAction::triggered, this, &frmMain::mnuEditUndo_Click);
    connect(mnuEditRedo, &QAction::triggered, this, &frmMain::mnuEditRedo_Click);
    connect(mnuEditNew, &QAction::triggered, this, &frmMain::mnuEditNew_Click);
    edit->addSeparator();
    BuildSearchMenu(edit);
    // Another copy on this data folder may have changed the history.
    connect(edit, &QMenu::aboutToShow, this, &frmMain::UpdateHistoryMenu);
    return edit;
}

void frmMain::mnuEditNew_Click() {
    if (!ConfirmDiscard())
        return;
    // The fresh state is the default description, as the editor starts.
    ShowDescription(Description{});
    ResetIndicators();
    {
        // The compact panel acts on the selected title; none is shown now.
        const QSignalBlocker quiet(lstTitle);
        lstTitle->clearSelection();
        lstTitle->setCurrentRow(-1);
    }
    AcceptedTitle = QPersistentModelIndex();
    vscrNaiyou->setValue(0);
    LoadedFile.clear();
    LoadedTitle.clear();
    KeepAsSaved();
    UpdateCaption();
    FocusControl(txtTitle);
}

void frmMain::KeepUndoKeysInTextBoxes() {
    // A text box keeps its own undo and redo: the keys of the history's
    // entries reach the history only when no text box has the focus. Qt's
    // boxes claim only their desktop's keys (on X11 redo is Ctrl+Shift+Z
    // alone), so a Ctrl+Y typed in a box would otherwise redo a file change.
    for (QWidget* w : centralWidget()->findChildren<QWidget*>()) {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            (combo && combo->isEditable()))
            w->installEventFilter(this);
    }
}

bool frmMain::TextBoxKeepsKey(QKeyEvent* e) {
    const QKeySequence pressed(e->keyCombination());
    for (const QAction* a : {mnuEditUndo, mnuEditRedo})
        for (const QKeySequence& s : a->shortcuts())
            if (s == pressed) {
                e->accept(); // the box gets the key as a key press
                return true;
            }
    return false;
}
