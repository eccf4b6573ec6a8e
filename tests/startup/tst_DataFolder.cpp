#include "startup/CommandLine.h"
#include "startup/DataFolder.h"
#include "support/FileHelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(DataFolderKind)

class tst_DataFolder : public QObject {
    Q_OBJECT
    QByteArray savedHome, savedXdg, savedState;

    static void Restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private Q_SLOTS:
    void initTestCase() {
        savedHome = qgetenv("HOME");
        savedXdg = qgetenv("XDG_DATA_HOME");
        savedState = qgetenv("XDG_STATE_HOME");
    }
    void cleanup() {
        qputenv("HOME", savedHome);
        Restore("XDG_DATA_HOME", savedXdg);
        Restore("XDG_STATE_HOME", savedState);
    }

    // The base-directory rules: an absolute XDG_STATE_HOME, else the
    // default under the home folder; a relative value is ignored.
    void perUserStatePath_data() {
        QTest::addColumn<QByteArray>("xdgStateHome"); // null: unset
        QTest::addColumn<QString>("expected");
        QTest::newRow("unset") << QByteArray() << "/home/seller/.local/state/koropotto";
        QTest::newRow("empty") << QByteArray("") << "/home/seller/.local/state/koropotto";
        QTest::newRow("absolute") << QByteArray("/var/tmp/st//") << "/var/tmp/st/koropotto";
        QTest::newRow("relative is ignored") << QByteArray("st") << "/home/seller/.local/state/koropotto";
    }
    void perUserStatePath() {
        QFETCH(QByteArray, xdgStateHome);
        QFETCH(QString, expected);
        qputenv("HOME", "/home/seller");
        Restore("XDG_STATE_HOME", xdgStateHome);
        QCOMPARE(PerUserStatePath(), expected);
    }

    void chooseDataFolder_data() {
        // Paths relative to a fresh folder: the program lives in prog/, home
        // is home/, the current folder is cwd/.
        QTest::addColumn<QString>("beside"); // what stands beside the program
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<DataFolderKind>("kind");
        QTest::newRow("fresh folder, default XDG") << "" << "" << "" << "home/.local/share/koropotto/Data" << DataFolderKind::PerUser;
        QTest::newRow("fresh folder, XDG_DATA_HOME") << "" << "xdg" << "" << "xdg/koropotto/Data" << DataFolderKind::PerUser;
        QTest::newRow("Data beside wins over XDG") << "dir" << "xdg" << "" << "prog/Data" << DataFolderKind::Portable;
        QTest::newRow("a file named Data counts") << "file" << "" << "" << "prog/Data" << DataFolderKind::Portable;
        QTest::newRow("another case is another name") << "data" << "" << "" << "home/.local/share/koropotto/Data" << DataFolderKind::PerUser;
        QTest::newRow("--data absolute wins over Data beside") << "dir" << "xdg" << "@/elsewhere/My Data/" << "elsewhere/My Data" << DataFolderKind::Chosen;
        QTest::newRow("--data relative to the current folder") << "" << "" << "../shop//x" << "shop/x" << DataFolderKind::Chosen;
    }
    void chooseDataFolder() {
        QFETCH(QString, beside);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, requested);
        QFETCH(QString, expected);
        QFETCH(DataFolderKind, kind);
        QTemporaryDir root;
        const QDir r(root.path());
        for (const char* d : {"prog", "home", "cwd"})
            QVERIFY(r.mkdir(QLatin1String(d)));
        if (beside == QLatin1String("dir"))
            QVERIFY(r.mkdir("prog/Data"));
        else if (beside == QLatin1String("data"))
            QVERIFY(r.mkdir("prog/data"));
        else if (beside == QLatin1String("file"))
            WriteAll(r.filePath("prog/Data"), "x");
        qputenv("HOME", r.filePath("home").toUtf8());
        if (xdgDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", r.filePath(xdgDataHome).toUtf8());
        requested.replace(u'@', root.path());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(r.filePath("cwd")));
        const DataFolder got = ChooseDataFolder(r.filePath("prog"), requested);
        QDir::setCurrent(before);
        QCOMPARE(got.Path, r.filePath(expected));
        QCOMPARE(got.Kind, kind);
        // Choosing creates nothing.
        QVERIFY(!QFileInfo::exists(r.filePath("home/.local")));
        QVERIFY(!QFileInfo::exists(r.filePath("xdg")));
    }

    void createsMissingParentsPrivately() {
        QTemporaryDir root;
        const QString path = root.filePath("a/b/Data");
        QString reason = QStringLiteral("untouched");
        QVERIFY(CreateParentFolders(path, &reason));
        QCOMPARE(reason, QStringLiteral("untouched"));
        QVERIFY(QFileInfo(root.filePath("a/b")).isDir());
        QVERIFY(!QFileInfo::exists(path));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(root.filePath("a")).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QVERIFY(QDir().mkdir(path));
        QVERIFY(CreateParentFolders(path, &reason)); // already there
    }

    void reportsTheSystemsReason_data() {
        QTest::addColumn<QString>("file");   // made a plain file first
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason"); // strerror in the C locale
        QTest::newRow("the folder is a file") << "Data" << "Data" << "File exists";
        QTest::newRow("a folder on the way is a file") << "shop" << "shop/Data" << "Not a directory";
    }
    void reportsTheSystemsReason() {
        QFETCH(QString, file);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir root;
        WriteAll(root.filePath(file), "not a folder");
        QString got;
        QVERIFY(!CreateParentFolders(root.filePath(target), &got));
        QCOMPARE(got, reason);
        QCOMPARE(ReadAll(root.filePath(file)), QByteArray("not a folder"));
    }

    void readOnlyFileSystemIsReported() {
        if (::geteuid() != 0)
            QSKIP("mounting a read-only file system needs root");
        QTemporaryDir root;
        const QByteArray mnt = QFile::encodeName(root.path());
        if (::mount("tmpfs", mnt.constData(), "tmpfs", MS_RDONLY, "size=64k") != 0)
            QSKIP("this machine cannot mount a tmpfs here");
        QString reason;
        const bool made = CreateParentFolders(root.filePath("x/Data"), &reason);
        ::umount(mnt.constData());
        QVERIFY(!made);
        QCOMPARE(reason, QStringLiteral("Read-only file system"));
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("text"); // a part of the text
        QTest::newRow("nothing") << QStringList{} << int(CommandLine::Run) << "" << "";
        QTest::newRow("--data") << QStringList{"--data", "/srv/shop"} << int(CommandLine::Run) << "/srv/shop" << "";
        QTest::newRow("--data=") << QStringList{"--data=rel/x"} << int(CommandLine::Run) << "rel/x" << "";
        QTest::newRow("--version") << QStringList{"--version"} << int(CommandLine::Version) << "" << "ころぽっと 1.1.0\n";
        QTest::newRow("-v beside Qt's options") << QStringList{"-platform", "offscreen", "-v"} << int(CommandLine::Version) << "" << "ころぽっと 1.1.0\n";
        QTest::newRow("-reverse is not -r -e -v ...") << QStringList{"-reverse"} << int(CommandLine::Error) << "" << "reverse";
        QTest::newRow("--help") << QStringList{"--help"} << int(CommandLine::Help) << "" << "Usage: koropotto [options]";
        QTest::newRow("--help names --data") << QStringList{"-h"} << int(CommandLine::Help) << "" << "--data <DIR>";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << int(CommandLine::Error) << "" << "bogus";
        QTest::newRow("--data without a folder") << QStringList{"--data"} << int(CommandLine::Error) << "" << "data";
        QTest::newRow("--data empty") << QStringList{"--data", ""} << int(CommandLine::Error) << "" << "--data needs a folder.";
        QTest::newRow("a stray argument") << QStringList{"file.dat"} << int(CommandLine::Error) << "" << "file.dat";
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, what);
        QFETCH(QString, data);
        QFETCH(QString, text);
        const CommandLine got = ParseCommandLine(QStringList{"/usr/bin/koropotto"} + args);
        QCOMPARE(int(got.What), what);
        QCOMPARE(got.DataFolder, data);
        if (what == CommandLine::Version)
            QCOMPARE(got.Text, text);
        else
            QVERIFY2(got.Text.contains(text), qPrintable(got.Text));
    }
};

QTEST_GUILESS_MAIN(tst_DataFolder)
#include "tst_DataFolder.moc"
