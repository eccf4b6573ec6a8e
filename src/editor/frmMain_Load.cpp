// Loading a description into the editor, and reading it back out: the one
// path each way between a Description and the controls.
#include "editor/ColorSwatch.h"
#include "editor/frmMain.h"
#include "platform/FileListBox.h"
#include "platform/Twips.h"
#include "startup/Globals.h"
#include "storage/DescriptionFile.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Ordinary files only: a folder, or a hidden file, counts as missing.
bool PictureFileExists(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}
} // namespace

Description frmMain::CurrentDescription() const {
    Description d;
    d.Title = txtTitle->text();
    d.GazouFile = GazouFile;
    d.OnePoint = txtOnePoint->text();
    d.WakuHaba = cboWakuHaba->currentText();
    d.WakuColor = lblWakuColor->color();
    d.WakuBackColor = lblWakuBackColor->color();
    for (int r = 1; r <= 9; ++r) {
        ItemRow& row = d.item(r);
        row.Koumoku = cboKoumoku[size_t(r)]->currentText();
        row.Naiyou = TextOf(txtNaiyou[size_t(r)]);
        row.KoumokuColor = lblKoumokuColor[size_t(r)]->color();
        row.NaiyouColor = lblNaiyouColor[size_t(r)]->color();
    }
    return d;
}

void frmMain::lstTitle_Click() {
    const QString title = SelectedTitle();
    if (title.isEmpty())
        return;
    ShowDescription(ReadDescription(ReferencePath(), title));
    KeepAsSaved();
}

void frmMain::ShowDescription(const Description& d) {
    txtTitle->setText(d.Title);
    SetBackColor(cmdTitleCopy2, IndicatorOn);
    for (int i = 0; i < 3; ++i) {
        const QString& path = d.GazouFile[size_t(i)];
        // A picture that is gone, or that cannot be read, leaves the slot empty.
        const bool shown = !path.isEmpty() && PictureFileExists(path) && ShowGazou(i, path);
        if (!shown)
            ClearGazou(i);
        SetBackColor(cmdGazou2[size_t(i)], shown ? IndicatorOn : ButtonFaceColor);
    }
    txtOnePoint->setText(d.OnePoint);
    SetWakuHabaText(d.WakuHaba);
    lblWakuColor->setColor(d.WakuColor);
    lblWakuBackColor->setColor(d.WakuBackColor);
    bool hasText = false;
    for (int r = 1; r <= 9; ++r) {
        const ItemRow& row = d.item(r);
        lblKoumokuColor[size_t(r)]->setColor(row.KoumokuColor);
        lblNaiyouColor[size_t(r)]->setColor(row.NaiyouColor);
        cboKoumoku[size_t(r)]->setEditText(row.Koumoku);
        SetTextOf(txtNaiyou[size_t(r)], row.Naiyou);
        if (!row.Koumoku.isEmpty() || !row.Naiyou.isEmpty())
            hasText = true;
    }
    SetBackColor(cmdNaiyouCopy2, hasText ? IndicatorOn : ButtonFaceColor);
}
