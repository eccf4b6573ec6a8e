#include "editor/frmMain.h"
#include "platform/FakePlatform.h"
#include "platform/FileListBox.h"
#include "startup/basMain.h"
#include "startup/Globals.h"
#include "startup/frmVer.h"
#include "support/FileHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_Startup : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fake;

    static QStringList filesUnder(const QString& dir) {
        QStringList all;
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            all.append(it.next());
        all.sort();
        return all;
    }

    void closeMain(StartedProgram& p) {
        p.mainWindow->hide();
        p.mainWindow.reset();
        p.instanceLock.reset();
    }

private Q_SLOTS:
    void init() { fake = std::make_unique<FakePlatform>(); }
    void cleanup() {
        const QString left = fake->leftovers();
        fake.reset();
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }

    void firstStartWritesSampleDataInOrder() {
        QTemporaryDir folder;
        QStringList steps;
        bool splashSeen = false;
        StartedProgram p = Main(folder.filePath("Data"), [&](const QString& s) {
            steps.append(s);
            if (s == QLatin1String("LoadMain")) // the splash is the only window shown
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible())
                        splashSeen = qobject_cast<frmVer*>(w) != nullptr;
        });
        QVERIFY(p.ok());
        QCOMPARE(steps, (QStringList{"CheckPrevInstance", "GetVersionInfo", "ShowSplash", "LoadMain",
                                     "Paths", "FirstRunData", "CloseSplash", "ShowMain"}));
        QVERIFY(splashSeen);
        QCOMPARE(DataPath, folder.filePath("Data"));
        QCOMPARE(MasterFile, folder.filePath("Data/Koumoku.mst"));
        QCOMPARE(PreviewFile, folder.filePath("Data/Temp.htm"));
        QCOMPARE(AppTitle, QStringLiteral("ころぽっと"));
        QCOMPARE(AppVersion, QStringLiteral("Ver 1.1.0"));
        QVERIFY(SplashMode);
        QCOMPARE(ReadAll(folder.filePath("Data/サンプル.dat")),
                 ReadAll(QStringLiteral(KOROPOTTO_FIXTURES "/first-run/sample.dat")));
        QVERIFY(p.mainWindow->isVisible());
        // The desktop finds the entry and the icon by these.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.koropotto.Koropotto"));
        const QIcon icon = p.mainWindow->windowIcon();
        for (int size : {16, 32, 48, 64, 128, 256})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        QCOMPARE(icon.pixmap(48).toImage().pixelColor(1, 1).alpha(), 0); // drawn, not a blank square
        QVERIFY(icon.pixmap(48).toImage().pixelColor(24, 30).alpha() > 200);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<frmVer*>(w) || !w->isVisible());
        QCOMPARE(p.mainWindow->filSelFile->count(), 1);
        QCOMPARE(p.mainWindow->cboKoumoku[1]->count(), 8);
        closeMain(p);

        // A second start finds the folder and writes nothing, even what is missing.
        QFile::remove(folder.filePath("Data/サンプル.dat"));
        const QStringList before = filesUnder(folder.path());
        StartedProgram again = Main(folder.filePath("Data"), [&](const QString& s) { QVERIFY(s != QLatin1String("FirstRunData")); });
        QVERIFY(again.ok());
        QCOMPARE(filesUnder(folder.path()), before);
        QCOMPARE(again.mainWindow->filSelFile->count(), 0);
        closeMain(again);
    }

    void missingParentsAreMadeToo() {
        QTemporaryDir home;
        const QString data = home.filePath(".local/share/koropotto/Data");
        StartedProgram p = Main(data);
        QVERIFY(p.ok());
        QCOMPARE(DataPath, data);
        QCOMPARE(ReadAll(data + QStringLiteral("/Koumoku.mst")),
                 ReadAll(QStringLiteral(KOROPOTTO_FIXTURES "/first-run/Koumoku.mst")));
        QCOMPARE(p.mainWindow->filSelFile->count(), 1);
        closeMain(p);
    }

    void emptyDataFolderStaysEmpty() {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("Data");
        StartedProgram p = Main(folder.filePath("Data"));
        QVERIFY(p.ok());
        QVERIFY(filesUnder(folder.path()).isEmpty());
        QCOMPARE(p.mainWindow->cboKoumoku[1]->count(), 0);
        closeMain(p);
    }

    void secondCopyIsRefused() {
        QTemporaryDir folder;
        StartedProgram first = Main(folder.filePath("Data"));
        QVERIFY(first.ok());
        const QStringList before = filesUnder(folder.path());
        QStringList steps;
        // The same folder by another name is the same folder.
        QVERIFY(QFile::link(folder.path(), folder.path() + QStringLiteral("-link")));
        StartedProgram second = Main(folder.path() + QStringLiteral("-link/Data"),
                                     [&](const QString& s) { steps.append(s); });
        QFile::remove(folder.path() + QStringLiteral("-link"));
        QVERIFY(!second.ok());
        QCOMPARE(steps, QStringList{"CheckPrevInstance"});
        const FakePlatform::Prompt w = fake->take();
        QCOMPARE(w.kind, QStringLiteral("warning"));
        QCOMPARE(w.text, QStringLiteral("既に起動しています。"));
        QCOMPARE(w.caption, QStringLiteral("ころぽっと"));
        QCOMPARE(filesUnder(folder.path()), before);
        closeMain(first);

        // Another data folder is another program, even beside the first.
        StartedProgram elsewhere = Main(folder.filePath("Data2"));
        QVERIFY(elsewhere.ok());
        closeMain(elsewhere);
    }

    void staleLockOfACrashedCopyDoesNotCount() {
        QTemporaryDir folder;
        // The lock file of a copy whose process is gone.
        std::unique_ptr<QLockFile> mine = CheckPrevInstance(folder.filePath("Data"));
        QVERIFY(mine);
        const QString lockPath = mine->fileName();
        mine->unlock();
        QProcess child;
        child.start(QStringLiteral("true"), {});
        QVERIFY(child.waitForStarted());
        const qint64 deadPid = child.processId();
        QVERIFY(child.waitForFinished());
        WriteAll(lockPath, QByteArray::number(deadPid) + "\nkoropotto\n" +
                               QSysInfo::machineHostName().toUtf8() + "\n");
        StartedProgram p = Main(folder.filePath("Data"));
        QVERIFY(p.ok());
        closeMain(p);
    }

    void dataPathThatIsAFileEndsTheProgram() {
        QTemporaryDir folder;
        WriteAll(folder.filePath("Data"), "not a folder");
        StartedProgram p = Main(folder.filePath("Data"));
        QVERIFY(!p.ok());
        const FakePlatform::Prompt w = fake->take();
        QCOMPARE(w.kind, QStringLiteral("warning"));
        QCOMPARE(w.text, QStringLiteral("データフォルダを作成できませんでした。\r\n") +
                             folder.filePath("Data") + QStringLiteral("\r\nFile exists"));
        QCOMPARE(ReadAll(folder.filePath("Data")), QByteArray("not a folder"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Data"});
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
