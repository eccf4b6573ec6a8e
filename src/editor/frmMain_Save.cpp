// Saving the edited description into the registration file.
#include "editor/frmMain.h"
#include "editor/GazouSlot.h"
#include "platform/FileListBox.h"
#include "storage/DescriptionFile.h"
#include "storage/TextProcs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QWidget* frmMain::ControlForKey(const QString& key) {
    namespace K = DescriptionKey;
    for (int i = 0; i < 3; ++i)
        if (key == K::Gazou(i))
            return picGazou[size_t(i)];
    if (key == K::OnePoint)
        return txtOnePoint;
    for (int r = 1; r <= 9; ++r) {
        if (key == K::Koumoku(r))
            return cboKoumoku[size_t(r)];
        if (key == K::Naiyou(r))
            return txtNaiyou[size_t(r)];
    }
    return txtTitle; // the section name is the title
}

void frmMain::cmdAdd_Click() {
    if (IsBlank(txtTitle->text())) {
        Warn(QStringLiteral("タイトルを入力して下さい。"), txtTitle);
        return;
    }
    if (filRegFile->fileCount() == 0) {
        Warn(QStringLiteral("登録ファイルを作成して下さい。"), cmdMakeFile);
        return;
    }
    if (filRegFile->selectedName().isEmpty()) {
        Warn(QStringLiteral("登録ファイルを選択して下さい。"), filRegFile);
        return;
    }

    const DescriptionSaveResult r = WriteDescription(RegistrationPath(), CurrentDescription());
    if (!r.ok()) {
        if (r.store.status == StoreResult::Status::Unrepresentable) {
            Warn(QStringLiteral("保存できない文字「%1」が含まれている為、登録できませんでした。")
                     .arg(r.store.badChar),
                 ControlForKey(r.failedKey));
        } else {
            Warn(QStringLiteral("ファイルに書き込めなかった為、登録できませんでした。"), filRegFile);
        }
        return;
    }
    KeepAsSaved();

    if (filSelFile->selectedName() == filRegFile->selectedName())
        filSelFile_Click();
    Notice(QStringLiteral("登録しました。"));
}
