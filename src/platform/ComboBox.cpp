#include "platform/ComboBox.h"

#include <QAbstractItemView>

void ComboBox::showPopup() {
    NameDropDownList(this);
    QComboBox::showPopup();
}

void NameDropDownList(QComboBox* box) {
    if (box->view()->accessibleName().isEmpty())
        box->view()->setAccessibleName(box->accessibleName());
}
