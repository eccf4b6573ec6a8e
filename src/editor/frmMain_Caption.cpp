// Where the seller is: the window's title names the file and title of the
// description in the editor and says when it has unsaved edits; the data
// folder opens in the file manager.
#include "editor/ColorSwatch.h"
#include "editor/frmMain.h"
#include "platform/Platform.h"
#include "rules/WindowCaption.h"
#include "shared/TextProcs.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

void frmMain::WatchEdits() {
    // Once for a burst of changes: a load sets forty controls in a row.
    captionTimer_ = new QTimer(this);
    captionTimer_->setSingleShot(true);
    captionTimer_->setInterval(0);
    connect(captionTimer_, &QTimer::timeout, this, &frmMain::UpdateCaption);
    const auto later = [this] { ScheduleCaption(); };
    connect(txtTitle, &QLineEdit::textChanged, this, later);
    connect(txtOnePoint, &QLineEdit::textChanged, this, later);
    connect(cboWakuHaba, &QComboBox::currentIndexChanged, this, later);
    for (ColorSwatch* s : {lblWakuColor, lblWakuBackColor})
        connect(s, &ColorSwatch::Changed, this, later);
    for (Row r : Row::all()) {
        connect(cboKoumoku[r], &QComboBox::editTextChanged, this, later);
        connect(txtNaiyou[r], &QPlainTextEdit::textChanged, this, later);
        connect(lblKoumokuColor[r], &ColorSwatch::Changed, this, later);
        connect(lblNaiyouColor[r], &ColorSwatch::Changed, this, later);
    }
}

void frmMain::ScheduleCaption() {
    captionTimer_->start();
}

void frmMain::UpdateCaption() {
    captionTimer_->stop();
    setWindowTitle(MainWindowCaption(App.AppTitle, LoadedFile, LoadedTitle, HasUnsavedEdits()));
}

void frmMain::mnuDispDataFolder_Click() {
    if (!Platform().openUrl(QUrl::fromLocalFile(App.DataPath)))
        Warn(QStringLiteral("データフォルダを開けませんでした。") + CrLf +
             QDir::toNativeSeparators(App.DataPath));
}
