#include "frmMst.h"

#include "platform/CaptionFit.h"
#include "platform/Frame.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "startup/Globals.h"
#include "storage/MasterFile.h"
#include "storage/TextProcs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>

namespace {
// "１" to "３０", as the names are numbered on screen elsewhere.
QString FullWidthNumber(int n) {
    QString s = QString::number(n);
    for (QChar& c : s)
        c = QChar(c.unicode() - u'0' + u'０');
    return s;
}
} // namespace

frmMst::frmMst(bool noticesOff, QWidget* parent) : QDialog(parent), noticesOff_(noticesOff) {
    setObjectName(QStringLiteral("frmMst"));
    setWindowTitle(QStringLiteral("項目マスタ管理"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(PGothic(9.75));
    setFixedSize(TwipsToPx(8715), TwipsToPx(6735));
    Registered = false;

    const QColor red(255, 0, 0);
    auto* fraEdit = new Frame(QStringLiteral("①項目名を編集して下さい"), red, this);
    fraEdit->setObjectName(QStringLiteral("fraEdit"));
    Place(fraEdit, 60, 60, 8595, 5775);
    for (int n = 1; n <= 30; ++n) {
        auto* t = new QLineEdit(fraEdit);
        t->setObjectName(QStringLiteral("txtKoumoku(%1)").arg(n));
        t->setMaxLength(50);
        t->setAccessibleName(QStringLiteral("項目名") + FullWidthNumber(n));
        if (n <= 15)
            Place(t, 180, 300 + 360 * (n - 1), 4095, 315);
        else
            Place(t, 4380, 300 + 360 * (n - 16), 4095, 315);
        txtKoumoku[size_t(n)] = t;
    }
    auto* fraProc = new Frame(QStringLiteral("②処理を実行して下さい"), red, this);
    fraProc->setObjectName(QStringLiteral("fraProc"));
    Place(fraProc, 60, 5880, 8595, 795);
    cmdReg = new QPushButton(QStringLiteral("登　録"), fraProc);
    cmdReg->setObjectName(QStringLiteral("cmdReg"));
    Place(cmdReg, 2820, 240, 1215, 435);
    cmdReg->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), fraProc);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Place(cmdCancel, 4620, 240, 1215, 435);
    cmdCancel->setAutoDefault(false);
    FitCaptions(this);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    connect(cmdReg, &QPushButton::clicked, this, &frmMst::cmdReg_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMst::cmdCancel_Click);
}

void frmMst::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void frmMst::Form_Activate() {
    const MasterSlots slots = ReadMasterSlots(MasterFile);
    for (int n = 1; n <= 30; ++n)
        txtKoumoku[size_t(n)]->setText(slots[size_t(n - 1)]);
}

void frmMst::cmdReg_Click() {
    if (!Platform().question(this, QStringLiteral("登録しても宜しいですか？"))) {
        txtKoumoku[1]->setFocus(Qt::OtherFocusReason);
        return;
    }
    MasterSlots slots;
    for (int n = 1; n <= 30; ++n)
        slots[size_t(n - 1)] = txtKoumoku[size_t(n)]->text();
    const StoreResult r = WriteMasterSlots(MasterFile, slots);
    if (!r) {
        // The window stays open with the texts as typed; nothing was written.
        if (r.status == StoreResult::Status::Unrepresentable) {
            Platform().warning(
                this,
                QStringLiteral("保存できない文字「%1」が含まれている為、登録できませんでした。").arg(r.badChar),
                WarningCaption);
            txtKoumoku[size_t(r.pairIndex + 1)]->setFocus(Qt::OtherFocusReason);
        } else {
            Platform().warning(this, QStringLiteral("ファイルに書き込めなかった為、登録できませんでした。"),
                               WarningCaption);
            txtKoumoku[1]->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (!noticesOff_)
        Platform().notice(this, QStringLiteral("登録しました。") + CrLf + QStringLiteral("元の画面に戻ります。"));
    Registered = true;
    close();
}

void frmMst::cmdCancel_Click() { close(); }

void frmMst::reject() { close(); }

void frmMst::closeEvent(QCloseEvent* e) {
    if (!Registered &&
        !Platform().question(this, QStringLiteral("登録しないで元の画面に戻りますが、宜しいですか？"))) {
        txtKoumoku[1]->setFocus(Qt::OtherFocusReason);
        e->ignore();
        return;
    }
    e->accept();
    QDialog::done(QDialog::Rejected);
}
