#pragma once

#include <QComboBox>

// A combo box whose drop-down list, which Qt builds at the first drop-down,
// is then named after the box for screen readers. Asking for the list any
// earlier would build it at start-up, a list window for every box.
class ComboBox : public QComboBox {
  public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

// Names a box's drop-down list after the box, unless it has a name; builds
// the list when Qt has not yet.
void NameDropDownList(QComboBox* box);
