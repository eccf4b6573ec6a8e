#include "HistoryStep.h"

#include <QBuffer>
#include <QDataStream>
#include <QtEndian>

namespace {

constexpr quint32 Magic = 0x4b505548; // "KPUH"
constexpr quint16 Format = 1;
constexpr auto StreamVersion = QDataStream::Qt_6_4;
// Fast, and still a third to a fifth of an INI file's size.
constexpr int CompressionLevel = 1;

bool KnownKind(quint8 k) {
    return k >= quint8(ChangeKind::Register) && k <= quint8(ChangeKind::SaveMaster);
}

// A plain name in the data folder: no path, nothing that leads elsewhere.
bool PlainFileName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

void WriteBytes(QDataStream& out, const FileBytes& f) {
    out << quint8(f.exists) << quint64(f.bytes.size())
        << (f.exists ? qCompress(f.bytes, CompressionLevel) : QByteArray());
}

bool ReadBytes(QDataStream& in, FileBytes& f) {
    quint8 exists = 0;
    quint64 size = 0;
    QByteArray packed;
    in >> exists >> size >> packed;
    if (in.status() != QDataStream::Ok || exists > 1)
        return false;
    f.exists = exists == 1;
    if (!f.exists)
        return size == 0 && packed.isEmpty();
    // qCompress puts the size first; a damaged one must not make the
    // decoder ask for gigabytes. zlib checks the rest of its stream.
    if (size > 0xffffffffu || packed.size() < 4 ||
        qFromBigEndian<quint32>(packed.constData()) != size)
        return false;
    f.bytes = size == 0 ? QByteArray() : qUncompress(packed);
    return quint64(f.bytes.size()) == size;
}

bool ReadEntry(QDataStream& in, HistoryEntry& e) {
    quint32 magic = 0;
    quint16 format = 0;
    quint8 kind = 0;
    in >> magic >> format;
    if (in.status() != QDataStream::Ok || magic != Magic || format != Format)
        return false;
    in >> kind >> e.name >> e.fileName >> e.when;
    e.kind = ChangeKind(kind);
    return in.status() == QDataStream::Ok && KnownKind(kind) && PlainFileName(e.fileName);
}

} // namespace

QByteArray EncodeStep(const HistoryStep& step) {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    const HistoryEntry& e = step.entry;
    out << Magic << Format << quint8(e.kind) << e.name << e.fileName << e.when;
    WriteBytes(out, step.before);
    WriteBytes(out, step.after);
    return data;
}

std::optional<HistoryStep> DecodeStep(const QByteArray& data) {
    QDataStream in(data);
    in.setVersion(StreamVersion);
    HistoryStep step;
    if (!ReadEntry(in, step.entry) || !ReadBytes(in, step.before) || !ReadBytes(in, step.after) ||
        !in.atEnd())
        return std::nullopt;
    return step;
}

std::optional<HistoryEntry> DecodeEntry(QIODevice& device) {
    QDataStream in(&device);
    in.setVersion(StreamVersion);
    HistoryEntry e;
    if (!ReadEntry(in, e))
        return std::nullopt;
    return e;
}
