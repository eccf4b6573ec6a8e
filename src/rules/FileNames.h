#pragma once

#include <QString>
#include <QStringList>

// The last part of a path, with either separator (a stored path may come
// from Windows).
QString FileNameOf(const QString& path);

// False at the first of \ ? : * / < > | or the double quote; true otherwise,
// the empty text included.
bool IsValidFileName(const QString& text);

// What typing a name for a new description file comes to.
struct NewFileName {
    enum class Outcome {
        Cancelled, // blank or cancelled: nothing happens
        Refused,   // "Windows規定外のファイル名の為、作成できませんでした。"
        Exists,    // "同じファイルが存在する為、作成できませんでした。"
        Create,    // create `name`
    };
    Outcome outcome;
    QString name; // the typed name with ".dat"
};

// Checks a typed name against the names already in the data folder. Letter
// case is ignored when comparing, as Windows does, so that the folder still
// works when it moves there.
NewFileName CheckNewFileName(const QString& typed, const QStringList& existing);

inline const QString RefusedFileNameWarning =
    QStringLiteral("Windows規定外のファイル名の為、作成できませんでした。");
inline const QString ExistingFileWarning =
    QStringLiteral("同じファイルが存在する為、作成できませんでした。");
