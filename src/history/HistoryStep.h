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

// One change of one file, kept as what it changed: a change of a profile
// file rewrites one stretch of it and copies the rest byte for byte, so the
// step holds that stretch as it was and as it became, where it lies, and a
// digest of each whole file. Either side is the file on the other side with
// the stretch put back, and the digest proves it: nothing is written from a
// step unless the file is exactly as the step left it.
struct HistoryStep {
    HistoryEntry entry;
    bool beforeExists = false;
    bool afterExists = false;
    qint64 prefix = 0; // bytes the two have in common at the start
    qint64 suffix = 0; // and at the end, after the prefix
    QByteArray beforePart, afterPart; // what lies between, on each side
    QByteArray beforeDigest, afterDigest;
};

// The step from `before` to `after`.
HistoryStep MakeStep(const HistoryEntry& entry, const FileBytes& before, const FileBytes& after);

// The file on the other side of the step (before it when undoing, after it
// when redoing), made from the file as it is now; nullopt when `now` is not
// the file the step starts from.
std::optional<FileBytes> Across(const HistoryStep& step, const FileBytes& now, bool undo);

// The form a step is kept in: a header that names it, the step, and a
// digest of it all. Decoding checks everything it reads, so a damaged or
// foreign file comes back as nullopt, never as a step that would write
// garbage or write outside the data folder.
QByteArray EncodeStep(const HistoryStep& step);
std::optional<HistoryStep> DecodeStep(const QByteArray& data);
// Reads the header only, from the start of the device.
std::optional<HistoryEntry> DecodeEntry(QIODevice& device);
