// Edits not yet saved: the editor remembers the description it last loaded
// or saved and asks before anything would throw away what differs from it.
#include "editor/frmMain.h"
#include "platform/Platform.h"

#include <QListWidget>

namespace {

const QString DiscardQuestion =
    QStringLiteral("編集中の内容は登録されていません。破棄して宜しいですか？");
const QString ExitQuestion = QStringLiteral("終了しても宜しいですか？");

} // namespace

void frmMain::KeepAsSaved() {
    // What the controls show, not what was read: a load drops missing
    // pictures and unknown frame widths, and that is no edit of the seller's.
    KeptDescription = CurrentDescription();
}

bool frmMain::HasUnsavedEdits() const {
    return CurrentDescription() != KeptDescription;
}

bool frmMain::ConfirmDiscard() {
    // A question, so the notices switch does not silence it.
    return !HasUnsavedEdits() || Platform().question(this, DiscardQuestion);
}

bool frmMain::ConfirmClose() {
    // One question per close: with unsaved edits, Yes to discarding them is
    // also the seller's yes to ending the program.
    if (HasUnsavedEdits())
        return Platform().question(this, DiscardQuestion);
    return Platform().question(this, ExitQuestion);
}

void frmMain::lstTitle_SelectionChanged() {
    const QList<QListWidgetItem*> picked = lstTitle->selectedItems();
    if (picked.isEmpty()) {
        AcceptedTitle = QPersistentModelIndex();
        return;
    }
    if (!ConfirmDiscard()) {
        // Back to the entry the editor came from, without loading it again.
        const QSignalBlocker quiet(lstTitle);
        if (AcceptedTitle.isValid()) {
            lstTitle->setCurrentRow(AcceptedTitle.row());
        } else {
            lstTitle->clearSelection();
            lstTitle->setCurrentRow(-1);
        }
        return;
    }
    AcceptedTitle =
        QPersistentModelIndex(lstTitle->model()->index(lstTitle->row(picked.first()), 0));
    lstTitle_Click();
}
