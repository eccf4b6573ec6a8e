#include "platform/ComboBox.h"

#include <QAbstractItemView>

void ComboBox::showPopup() {
    if (view()->accessibleName().isEmpty())
        view()->setAccessibleName(accessibleName());
    QComboBox::showPopup();
}
