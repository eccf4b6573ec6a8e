// Names for screen readers and automation: each control is called by its
// caption or by the label beside it, and the item rows by their number. Each
// visible label is tied to its field, so that a reader reads them as one.
#include "editor/ColorSwatch.h"
#include "editor/GazouSlot.h"
#include "editor/frmMain.h"
#include "platform/FileListBox.h"
#include "shared/TextProcs.h"

#include <QComboBox>
#include <QLabel>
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

// The label of the layout named `label` names `field` (labelled-by).
void Tie(const QWidget* window, const QString& label, QWidget* field) {
    auto* l = window->findChild<QLabel*>(label);
    Q_ASSERT_X(l, "Tie", qPrintable(label));
    if (l)
        l->setBuddy(field);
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

    // The compact panel's indicators: which piece their cyan stands for
    // (SetBackColor says it in their description).
    auto indicates = [](QPushButton* b, const QString& piece) {
        b->setProperty("indicates", piece);
        SetBackColor(b, BackColor(b));
    };
    for (QPushButton* b : cmdGazou2)
        indicates(b, QStringLiteral("画像"));
    indicates(cmdTitleCopy2, QStringLiteral("タイトル"));
    indicates(cmdNaiyouCopy2, QStringLiteral("内容"));

    Tie(this, QStringLiteral("lblTitleLabel"), txtTitle);
    for (Slot i : Slot::all())
        Tie(this, QStringLiteral("lblGazouLabel(%1)").arg(i.number()), picGazou[i]);
    Tie(this, QStringLiteral("lblOnePointLabel"), txtOnePoint);
    Tie(this, QStringLiteral("lblWakuHabaLabel"), cboWakuHaba);
    Tie(this, QStringLiteral("lblWakuColorLabel"), lblWakuColor);
    Tie(this, QStringLiteral("lblWakuBackLabel"), lblWakuBackColor);
    for (Row r : Row::all())
        Tie(this, QStringLiteral("lblRowLabel(%1)").arg(r.number()), cboKoumoku[r]);
    // The headings over the first row's swatches and content box.
    Tie(this, QStringLiteral("lblKoumokuColorLabel"), lblKoumokuColor[1]);
    Tie(this, QStringLiteral("lblNaiyouColorLabel"), lblNaiyouColor[1]);
    Tie(this, QStringLiteral("lblNaiyouLabel"), txtNaiyou[1]);

    for (Row r : Row::all()) {
        const QString row = FullWidthNumber(r.number()) + QStringLiteral("項目の");
        Name(cboKoumoku[r], row + QStringLiteral("項目名"));
        Name(txtNaiyou[r], row + QStringLiteral("内容"));
        Name(lblKoumokuColor[r], row + QStringLiteral("項目色"));
        Name(lblNaiyouColor[r], row + QStringLiteral("内容色"));
    }
}
