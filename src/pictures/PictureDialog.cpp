#include "pictures/PictureDialog.h"

#include "pictures/PictureDecoder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString PictureDialogFilter() {
    // Qt takes the patterns from the last brackets, which must be ASCII ones;
    // the shown text keeps its full-width brackets.
    return QStringLiteral("画像（*.gif;*.jpg;*.jpeg;*.bmp） (") + DecodablePatterns().join(u' ') +
           u')';
}

QString PictureDialogFolder(const QString& lastPicture) {
    if (!lastPicture.isEmpty()) {
        const QFileInfo folder(QFileInfo(lastPicture).absolutePath());
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}
