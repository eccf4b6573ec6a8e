// The three image slots: choosing, showing and clearing pictures.
#include "editor/GazouSlot.h"
#include "editor/PictureLoader.h"
#include "editor/Thumbnail.h"
#include "editor/frmMain.h"
#include "platform/Platform.h"
#include "platform/Twips.h"

#include <QFileInfo>

namespace {

const QStringList Hint = {
    QString(), QStringLiteral("　左クリック"), QStringLiteral("　　　画像選択"),
    QString(), QStringLiteral("　右クリック"), QStringLiteral("　　　クリア")};

const QString Filter =
    QStringLiteral("画像（*.gif;*.jpg;*.jpeg;*.bmp） (*.gif *.jpg *.jpeg *.bmp *.png *.webp "
                   "*.GIF *.JPG *.JPEG *.BMP *.PNG *.WEBP)");

// The last part of a path, with either separator.
QString FileNameOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// Why a slot shows no picture (a drive not plugged in, say), broken where
// the slot's width would break it anyway, but between words.
QString NoPictureNote(Thumbnail::Status status, const QString& path) {
    const QString why = status == Thumbnail::Status::Missing
                            ? QStringLiteral("画像が\n見つかりません")
                            : QStringLiteral("画像を\n読み込めません");
    return why + u'\n' + FileNameOf(path);
}

} // namespace

void frmMain::picGazou_MouseUp(Slot index, int button) {
    if (button == 1) {
        const QString file = Platform().openFileName(this, Filter);
        if (file.isEmpty())
            return;
        ChooseGazou(index, file);
    } else if (button == 2) {
        ClearOrRestoreGazou(index);
    }
}

// The seller's choice, from the dialog or dropped on the slot.
void frmMain::ChooseGazou(Slot index, const QString& path) {
    if (!ShowGazou(index, path))
        Warn(QStringLiteral("画像を読み込めませんでした。"));
    else
        GazouChosen(index);
}

// The read of a picture for a slot, as it is shown there; it may run on
// another thread, so it takes everything by value.
std::function<Thumbnail()> frmMain::GazouReader(Slot index, const QString& path) const {
    return [path, box = GazouBoxWidth, boxH = GazouBoxHeight, border = GazouSlot::BorderPx(),
            dpr = picGazou[index]->devicePixelRatioF()] {
        return ReadThumbnail(path, box, boxH, border, dpr);
    };
}

void frmMain::DrawGazou(Slot index, const QString& path, const QImage& thumbnail) {
    // In points: a thumbnail read at device pixels carries its ratio.
    const QSize drawn = thumbnail.deviceIndependentSize().toSize();
    picGazou[index]->clearAndDraw(thumbnail, drawn.width(), drawn.height());
    GazouFile[index] = path;
    picGazou[index]->setToolTip(path);
}

bool frmMain::ShowGazou(Slot index, const QString& path) {
    const Thumbnail t = GazouReader(index, path)();
    if (t.status != Thumbnail::Status::Shown)
        return false; // the slot and its path stay as they were
    Pictures->cancel(index);
    DrawGazou(index, path, t.image);
    return true;
}

void frmMain::ShowStoredGazou(Slot index, const QString& path) {
    // The path is the seller's: it stays, to be saved and copied, whatever
    // the file turns out to be.
    GazouFile[index] = path;
    picGazou[index]->setToolTip(path);
    // Ordinary files only: a folder, or a hidden file, counts as missing.
    if (QFileInfo(path).isHidden()) {
        Pictures->cancel(index);
        picGazou[index]->clearAndPrintNote(NoPictureNote(Thumbnail::Status::Missing, path));
        return;
    }
    // Until the picture is read, the slot shows nothing of the last one.
    picGazou[index]->clearAndPrint({});
    Pictures->start(index, GazouReader(index, path), [this, index, path](const Thumbnail& t) {
        if (t.status != Thumbnail::Status::Shown) {
            picGazou[index]->clearAndPrintNote(NoPictureNote(t.status, path));
            return;
        }
        DrawGazou(index, path, t.image);
        SetBackColor(cmdGazou2[index], IndicatorOn);
    });
}

void frmMain::WaitForPictures() {
    Pictures->waitForAll();
}

void frmMain::ClearGazou(Slot index) {
    Pictures->cancel(index);
    picGazou[index]->clearAndPrint(Hint);
    GazouFile[index].clear();
    picGazou[index]->setToolTip(QString()); // the hint says it all
}
