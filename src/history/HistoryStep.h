#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

class QIODevice;

// The changes of a seller's file that can be undone.
enum class ChangeKind : quint8 {
    Register = 1,    // 登録 of a new title
    Overwrite = 2,   // 登録 over a title the file held
    DeleteTitle = 3,
    DeleteFile = 4,
    SaveMaster = 5,  // 項目マスタ管理's 登録
};

// A file as it stood: its bytes, or no file at all.
struct FileBytes {
    bool exists = false;
    QByteArray bytes;
    bool operator==(const FileBytes&) const = default;
};

// What a step was about, without the bytes: enough to name it.
struct HistoryEntry {
    ChangeKind kind = ChangeKind::Register;
    QString name;     // the title or the file the seller acted on
    QString fileName; // the file the change wrote, in the data folder
    qint64 when = 0;  // milliseconds since the epoch, UTC
};

// One change of one file, with the file before and after it.
struct HistoryStep {
    HistoryEntry entry;
    FileBytes before;
    FileBytes after;
};

// The form a step is kept in: a header that names it, then both files,
// compressed. Decoding checks everything it reads, so a damaged or foreign
// file comes back as nullopt, never as a step that would write garbage or
// write outside the data folder.
QByteArray EncodeStep(const HistoryStep& step);
std::optional<HistoryStep> DecodeStep(const QByteArray& data);
// Reads the header only, from the start of the device.
std::optional<HistoryEntry> DecodeEntry(QIODevice& device);
