// Names for screen readers and automation: each control is called by its
// caption or by the label beside it, and the item rows by their number.
#include "editor/ColorSwatch.h"
#include "editor/GazouSlot.h"
#include "editor/frmMain.h"
#include "platform/FileListBox.h"
#include "shared/TextProcs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {
void Name(QWidget* w, const QString& name) {
    w->setAccessibleName(name);
    // A combo box types into a line edit; its drop-down list takes the name
    // when it is built (ComboBox).
    if (auto* c = qobject_cast<QComboBox*>(w))
        if (c->lineEdit())
            c->lineEdit()->setAccessibleName(name);
}
} // namespace

void frmMain::SetAccessibleNames() {
    Name(filSelFile, QStringLiteral("参照ファイル"));
    Name(lstTitle, QStringLiteral("参照タイトル"));
    Name(filRegFile, QStringLiteral("登録ファイル"));
    Name(txtTitle, QStringLiteral("タイトル"));
    Name(lblTitleCount, QStringLiteral("タイトルの文字数"));
    Name(txtOnePoint, QStringLiteral("ワンポイント"));
    Name(cboWakuHaba, QStringLiteral("枠幅"));
    Name(lblWakuColor, QStringLiteral("枠色"));
    Name(lblWakuBackColor, QStringLiteral("背景色"));
    Name(vscrNaiyou, QStringLiteral("項目のスクロール"));

    for (Slot i : Slot::all()) {
        const QString gazou = QStringLiteral("画像") + FullWidthNumber(i.offset() + 1);
        Name(picGazou[i], gazou);
        picGazou[i]->setAccessibleDescription(
            QStringLiteral("左クリックかEnterで画像選択、右クリックかDeleteでクリア"));
        // The copy buttons share their captions with the fields they copy.
        Name(cmdGazou[i], gazou + QStringLiteral("をコピー"));
        Name(cmdGazou2[i], gazou + QStringLiteral("をコピー"));
    }
    for (QPushButton* b : {cmdTitleCopy, cmdTitleCopy2})
        Name(b, QStringLiteral("タイトルをコピー"));
    for (QPushButton* b : {cmdNaiyouCopy, cmdNaiyouCopy2})
        Name(b, QStringLiteral("内容等をコピー"));
    for (QPushButton* b : {cmdTextCopy, cmdTextCopy2})
        Name(b, QStringLiteral("テキストをコピー"));

    for (Row r : Row::all()) {
        const QString row = FullWidthNumber(r.number()) + QStringLiteral("項目の");
        Name(cboKoumoku[r], row + QStringLiteral("項目名"));
        Name(txtNaiyou[r], row + QStringLiteral("内容"));
        Name(lblKoumokuColor[r], row + QStringLiteral("項目色"));
        Name(lblNaiyouColor[r], row + QStringLiteral("内容色"));
    }
}
