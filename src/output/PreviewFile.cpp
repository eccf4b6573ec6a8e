#include "PreviewFile.h"

#include "storage/AtomicFile.h"
#include "storage/Cp932.h"
#include "storage/TextProcs.h"


QByteArray PreviewFileBytes(const QString& fragment) {
    return Cp932::EncodeWithCharRefs(fragment + CrLf);
}

StoreResult WritePreviewFile(const QString& path, const QString& fragment) {
    return WriteFileAtomically(path, PreviewFileBytes(fragment));
}
