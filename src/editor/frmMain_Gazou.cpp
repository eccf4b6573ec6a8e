// The three image slots: choosing, showing and clearing pictures.
#include "editor/GazouSlot.h"
#include "editor/frmMain.h"
#include "platform/Platform.h"
#include "platform/Twips.h"

#include <QImageReader>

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

// Whole-number reduction: 1 when the picture fits, otherwise the larger side
// over the slot's, rounded up. Sizes in twips, the picture's with the border
// a slot has.
int ReductionFactor(double w, double h, int boxW, int boxH) {
    if (w <= boxW && h <= boxH)
        return 1;
    const bool wide = w > h;
    const long side = std::lround(wide ? w : h);
    const int box = wide ? boxW : boxH;
    return int(side / box + (side % box > 0 ? 1 : 0));
}

} // namespace

void frmMain::picGazou_MouseUp(int index, int button) {
    if (button == 1) {
        const QString file = Platform().openFileName(this, Filter);
        if (file.isEmpty())
            return;
        if (!ShowGazou(index, file))
            Warn(QStringLiteral("画像を読み込めませんでした。"));
    } else if (button == 2) {
        ClearGazou(index);
    }
}

bool frmMain::ShowGazou(int index, const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false; // the slot and its path stay as they were
    const int border = 2 * GazouSlot::BorderPx();
    const double outerW = PxToTwips(image.width() + border);
    const double outerH = PxToTwips(image.height() + border);
    const int f = ReductionFactor(outerW, outerH, GazouBoxWidth, GazouBoxHeight);
    const int w = TwipsToPx(std::lround(PxToTwips(image.width())) / f);
    const int h = TwipsToPx(std::lround(PxToTwips(image.height())) / f);
    picGazou[size_t(index)]->clearAndDraw(image, w, h);
    GazouFile[size_t(index)] = path;
    return true;
}

void frmMain::ClearGazou(int index) {
    picGazou[size_t(index)]->clearAndPrint(Hint);
    GazouFile[size_t(index)].clear();
}
