/*
 * Brings an editable box to the entry its text names before an arrow key or the wheel moves on,
 * and names the drop-down list as it opens.
 */
#include "platform/ComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

void ComboBox::showPopup() {
    NameDropDownList(this);
    QComboBox::showPopup();
}

void ComboBox::placeAtText() {
    if (!isEditable())
        return;
    const int at = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0 && at != currentIndex())
        setCurrentIndex(at); // the same text, now as that entry
}

void ComboBox::keyPressEvent(QKeyEvent* e) {
    // With entries A, B, C, text B and index 0, Down first goes to 1 here, and the base class then
    // to 2.
    if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)
        placeAtText();
    QComboBox::keyPressEvent(e);
}

void ComboBox::wheelEvent(QWheelEvent* e) {
    placeAtText();
    QComboBox::wheelEvent(e);
}

void NameDropDownList(QComboBox* box) {
    if (box->view()->accessibleName().isEmpty())
        box->view()->setAccessibleName(box->accessibleName());
}
