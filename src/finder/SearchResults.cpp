#include "SearchResults.h"

#include "shared/TextProcs.h"

void SearchResults::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void SearchResults::append(const FileMatches& file) {
    if (file.matches.isEmpty())
        return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(file.matches.size()) - 1);
    for (const TitleMatch& m : file.matches)
        rows_.append({file.file, m});
    endInsertRows();
}

int SearchResults::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int SearchResults::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResults::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const Entry& e = rows_.at(index.row());
    switch (index.column()) {
    case FileColumn:
        return e.file;
    case TitleColumn:
        return e.match.title;
    case WhereColumn:
        if (e.match.row == 0)
            return QStringLiteral("タイトル");
        return FullWidthNumber(e.match.row) +
               (e.match.inContent ? QStringLiteral("項目の内容") : QStringLiteral("項目の項目名"));
    }
    return {};
}

QVariant SearchResults::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case FileColumn:
        return QStringLiteral("ファイル");
    case TitleColumn:
        return QStringLiteral("タイトル");
    case WhereColumn:
        return QStringLiteral("一致した所");
    }
    return {};
}
