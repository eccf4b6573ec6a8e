// The three image slots: choosing, showing and clearing pictures.
#include "editor/GazouSlot.h"
#include "editor/Thumbnail.h"
#include "editor/frmMain.h"
#include "platform/Platform.h"
#include "platform/Twips.h"

#include <QFileInfo>

namespace {

const QStringList Hint = {QString(),
                          QStringLiteral("　左クリック"),
                          QStringLiteral("　　　画像選択"),
                          QString(),
                          QStringLiteral("　右クリック"),
                          QStringLiteral("　　　クリア")};

const QString Filter = QStringLiteral(
    "画像（*.gif;*.jpg;*.jpeg;*.bmp） (*.gif *.jpg *.jpeg *.bmp *.png *.webp "
    "*.GIF *.JPG *.JPEG *.BMP *.PNG *.WEBP)");

// The last part of a path, with either separator.
QString FileNameOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

} // namespace

void frmMain::picGazou_MouseUp(Slot index, int button) {
    if (button == 1) {
        const QString file = Platform().openFileName(this, Filter);
        if (file.isEmpty())
            return;
        ChooseGazou(index, file);
    } else if (button == 2) {
        ClearGazou(index);
    }
}

// The seller's choice, from the dialog or dropped on the slot.
void frmMain::ChooseGazou(Slot index, const QString& path) {
    if (!ShowGazou(index, path))
        Warn(QStringLiteral("画像を読み込めませんでした。"));
}

Thumbnail frmMain::ReadGazou(const QString& path) const {
    return ReadThumbnail(path, GazouBoxWidth, GazouBoxHeight, GazouSlot::BorderPx());
}

void frmMain::DrawGazou(Slot index, const QString& path, const QImage& thumbnail) {
    picGazou[index]->clearAndDraw(thumbnail, thumbnail.width(), thumbnail.height());
    GazouFile[index] = path;
    picGazou[index]->setToolTip(path);
}

bool frmMain::ShowGazou(Slot index, const QString& path) {
    const Thumbnail t = ReadGazou(path);
    if (t.status != Thumbnail::Status::Shown)
        return false; // the slot and its path stay as they were
    DrawGazou(index, path, t.image);
    return true;
}

bool frmMain::ShowStoredGazou(Slot index, const QString& path) {
    // Ordinary files only: a folder, or a hidden file, counts as missing.
    const QFileInfo info(path);
    const Thumbnail t = info.isHidden() ? Thumbnail() : ReadGazou(path);
    if (t.status == Thumbnail::Status::Shown) {
        DrawGazou(index, path, t.image);
        return true;
    }
    // The path is the seller's: it stays, to be saved and copied, while the
    // slot says why there is no picture (a drive not plugged in, say).
    // Broken where a slot's width would break it anyway, but between words.
    const QString why = t.status == Thumbnail::Status::Missing
                            ? QStringLiteral("画像が\n見つかりません")
                            : QStringLiteral("画像を\n読み込めません");
    picGazou[index]->clearAndPrintNote(why + u'\n' + FileNameOf(path));
    GazouFile[index] = path;
    picGazou[index]->setToolTip(path);
    return false;
}

void frmMain::ClearGazou(Slot index) {
    picGazou[index]->clearAndPrint(Hint);
    GazouFile[index].clear();
    picGazou[index]->setToolTip(QString()); // the hint says it all
}
