#pragma once

#include "platform/ListBox.h"

// The names of the files in one folder that match a pattern (letter case
// ignored), sorted; shows changes only when refreshed.
class FileListBox : public ListBox {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent);
    void setFolder(const QString& folder, const QString& pattern);
    // Reads the folder again; the selection is dropped.
    void refresh();
    // Points at the other list's folder and pattern and shows the names it
    // shows, without reading the folder again.
    void showSameAs(const FileListBox& other);
    // The selected name, or the empty text.
    QString selectedName() const;
    int fileCount() const { return count(); }
    // Selects a name (as a click would), for keyboard-free callers.
    void selectName(const QString& name);

Q_SIGNALS:
    void Click();

private:
    QString folder_;
    QString pattern_;
};
