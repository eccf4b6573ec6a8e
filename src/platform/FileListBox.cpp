#include "FileListBox.h"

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
    // Regular files only, links followed: a FIFO or a device named "*.dat"
    // would block or flood whatever opens it. The folder's own listing tells
    // most entries' types, so only links and unknown types cost a look.
    QStringList names;
    const QFileInfoList found = QDir(folder_).entryInfoList(
        {pattern_}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    names.reserve(found.size());
    for (const QFileInfo& info : found)
        if (info.isFile())
            names.append(info.fileName());
    addItems(names);
    setCurrentRow(-1);
}

void FileListBox::showSameAs(const FileListBox& other) {
    const QSignalBlocker quiet(this);
    folder_ = other.folder_;
    pattern_ = other.pattern_;
    clear();
    QStringList names;
    names.reserve(other.count());
    for (int i = 0; i < other.count(); ++i)
        names.append(other.item(i)->text());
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
