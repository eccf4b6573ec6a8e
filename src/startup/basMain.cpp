#include "basMain.h"

#include "editor/frmMain.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "startup/FirstRunData.h"
#include "startup/Globals.h"
#include "startup/Translations.h"
#include "startup/VersionInfo.h"
#include "startup/frmVer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>

#include <unistd.h>

StartedProgram::StartedProgram() = default;
StartedProgram::StartedProgram(StartedProgram&&) noexcept = default;
StartedProgram::~StartedProgram() = default;

std::unique_ptr<QLockFile> CheckPrevInstance(const QString& programFolder) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(
        QFileInfo(programFolder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString name = QStringLiteral("%1/koropotto-%2-%3.lock")
                             .arg(dir)
                             .arg(::getuid())
                             .arg(QString::fromLatin1(key.left(16)));
    auto lock = std::make_unique<QLockFile>(name);
    lock->setStaleLockTime(0); // only a live process holds it
    if (lock->tryLock(0))
        return lock;
    Platform().warning(nullptr, QStringLiteral("既に起動しています。"), ThisBuild().Title);
    return nullptr;
}

StartedProgram Main(const QString& programFolder,
                    const std::function<void(const QString&)>& trace) {
    auto step = [&](const char* name) {
        if (trace)
            trace(QString::fromLatin1(name));
    };
    StartedProgram p;
    InstallQtTranslations(); // before the first message box
    step("CheckPrevInstance");
    p.instanceLock = CheckPrevInstance(programFolder);
    if (!p.instanceLock)
        return p;
    step("GetVersionInfo");
    GetVersionInfo();
    HistoryText = MakeHistoryText();
    SplashMode = true;

    // Controls without a font of their own (buttons, menus, message boxes)
    // take the Japanese UI font too, rather than a Latin one with fallbacks.
    QApplication::setFont(PGothic(9));

    step("ShowSplash");
    auto splash = std::make_unique<frmVer>(nullptr);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        splash->move(s->availableGeometry().center() - splash->rect().center());
    splash->show();
    QApplication::processEvents();

    step("LoadMain");
    auto main = std::make_unique<frmMain>();

    step("Paths");
    DataPath = MakeDataPath(QDir::cleanPath(programFolder));
    MasterFile = DataPath + u'/' + MasterFileName;
    PreviewFile = DataPath + QStringLiteral("/Temp.htm");

    const QFileInfo data(DataPath);
    if (!data.isDir()) {
        const QString cannot = QStringLiteral("データフォルダを作成できませんでした。") +
                               QStringLiteral("\r\n") + QDir::toNativeSeparators(DataPath);
        if (data.exists() || !QDir().mkdir(DataPath)) {
            splash.reset();
            Platform().warning(nullptr, cannot, WarningCaption);
            return p;
        }
        step("FirstRunData");
        const StoreResult r = WriteFirstRunData(DataPath);
        if (!r) {
            Platform().warning(nullptr,
                               QStringLiteral("サンプルデータを書き込めませんでした。\r\n") + r.message,
                               WarningCaption);
        }
    }

    step("CloseSplash");
    splash.reset();
    step("ShowMain");
    if (const QScreen* s = QGuiApplication::primaryScreen())
        main->move(s->availableGeometry().center() - main->frameGeometry().center() + main->pos());
    main->show();
    p.mainWindow = std::move(main);
    return p;
}
