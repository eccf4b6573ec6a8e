// The keyboard and the wheel: the order of work for Tab, shortcuts for the
// two commands used most, and item rows that scroll to what has the focus
// and under the wheel.
#include "editor/ColorSwatch.h"
#include "editor/GazouSlot.h"
#include "editor/frmMain.h"
#include "editor/frmMainLayout.h"
#include "platform/FileListBox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
bool Within(const QWidget* w, const QWidget* holder) {
    return w == holder || holder->isAncestorOf(w);
}

void Shortcut(QPushButton* b, QKeyCombination key, const QString& what) {
    const QKeySequence seq(key);
    b->setShortcut(seq);
    b->setToolTip(what + QStringLiteral(" (") + seq.toString(QKeySequence::NativeText) + u')');
}
} // namespace

QList<QWidget*> frmMain::TabOrder() const {
    // The frames' numbers give the order of work: ① ② ③ ④ ⑤, then the
    // compact panel, which stands in for ③ to ⑤.
    QList<QWidget*> order{filSelFile, cmdDelFile, lstTitle, cmdDelTitle, txtTitle};
    for (Slot i : Slot::all())
        order << picGazou[i];
    order << txtOnePoint << cboWakuHaba << lblWakuColor << lblWakuBackColor;
    for (Row r : Row::all())
        order << cboKoumoku[r] << lblKoumokuColor[r] << lblNaiyouColor[r] << txtNaiyou[r];
    order << filRegFile << cmdMakeFile << cmdAdd << cmdView;
    for (Slot i : Slot::all())
        order << cmdGazou[i];
    order << cmdTitleCopy << cmdNaiyouCopy << cmdTextCopy << cmdEditKoumoku << cmdEnd << cmdView2;
    for (Slot i : Slot::all())
        order << cmdGazou2[i];
    order << cmdTitleCopy2 << cmdNaiyouCopy2 << cmdTextCopy2 << cmdEnd2;
    return order;
}

void frmMain::ApplyTabOrder() {
    const QList<QWidget*> order = TabOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmMain::SetUpKeyboard() {
    ApplyTabOrder();

    // Hidden buttons take no shortcut, so the compact panel's preview takes
    // Ctrl+P while it is shown.
    // Enter and the keypad's Enter press the focused button, as Space does
    // and as they do on the desktop the sellers know.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(true);

    Shortcut(cmdAdd, Qt::CTRL | Qt::Key_S, QStringLiteral("登録"));
    Shortcut(cmdView, Qt::CTRL | Qt::Key_P, QStringLiteral("プレビュー"));
    Shortcut(cmdView2, Qt::CTRL | Qt::Key_P, QStringLiteral("プレビュー"));

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && fitArea_ && client_->isAncestorOf(now))
            fitArea_->ensureWidgetVisible(now); // a warning's focus too, not only Tab's
        if (!now || !fraNaiyou->isAncestorOf(now))
            return;
        for (Row r : Row::all())
            if (Within(now, cboKoumoku[r]) || Within(now, txtNaiyou[r]) ||
                now == lblKoumokuColor[r] || now == lblNaiyouColor[r])
                ScrollRowIntoView(r);
    });

    fraWaku->installEventFilter(this);
    for (Row r : Row::all()) {
        // The wheel alone does not take the focus into an item name.
        cboKoumoku[r]->setFocusPolicy(Qt::StrongFocus);
        cboKoumoku[r]->installEventFilter(this);
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Wheel)
        return RowWheel(watched, static_cast<QWheelEvent*>(e));
    if (e->type() == QEvent::ShortcutOverride && TextBoxKeepsKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QMainWindow::eventFilter(watched, e);
}

bool frmMain::RowWheel(QObject* watched, QWheelEvent* e) {
    // An item name changes under the wheel only once the seller has put the
    // focus in it; until then the wheel scrolls the rows.
    if (auto* c = qobject_cast<QComboBox*>(watched); c && c->hasFocus())
        return false;
    if (watched != fraWaku && !qobject_cast<QComboBox*>(watched))
        return false;
    // At the end of the rows the wheel goes on to the window, which scrolls
    // too on a small screen.
    e->ignore();
    QCoreApplication::sendEvent(vscrNaiyou, e);
    if (!e->isAccepted() && fitArea_)
        QCoreApplication::sendEvent(fitArea_->verticalScrollBar(), e);
    e->accept();
    return true;
}
