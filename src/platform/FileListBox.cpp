#include "FileListBox.h"

#include "storage/RegularFile.h"

#include <QDir>

FileListBox::FileListBox(QWidget* parent) : ListBox(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Selection, not the current row: focus alone makes a row current.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectedName().isEmpty())
            Q_EMIT Click();
    });
}

void FileListBox::setFolder(const QString& folder, const QString& pattern) {
    folder_ = folder;
    pattern_ = pattern;
    refresh();
}

void FileListBox::refresh() {
    const QSignalBlocker quiet(this);
    clear();
    if (folder_.isEmpty())
        return;
    QDir dir(folder_);
    // Regular files only, links followed: a FIFO or a device named "*.dat"
    // would block or flood whatever opens it.
    QStringList names;
    for (const QString& name :
         dir.entryList({pattern_}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (IsRegularFile(dir.filePath(name)))
            names.append(name);
    addItems(names);
    setCurrentRow(-1);
}

QString FileListBox::selectedName() const {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void FileListBox::selectName(const QString& name) {
    const auto found = findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        setCurrentItem(found.first());
}
