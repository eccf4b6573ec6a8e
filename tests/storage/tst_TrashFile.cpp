#include "storage/FullDisk.h"
#include "storage/TrashFile.h"
#include "support/FileHelpers.h"
#include "support/MachineCase.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const uid_t Nobody = 65534;

// What gio prints of a byte string: \xNN for bytes outside printable ASCII
// and \\ for a backslash; back to the bytes.
QByteArray Unescaped(const QByteArray& s) {
    QByteArray out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
            out += char(s.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[++i];
        } else {
            out += s[i];
        }
    }
    return out;
}

// The original paths of everything in the trash as GLib's trash reader
// (gvfs, as file managers use it) gives them, in a D-Bus session of its own;
// empty with why when the tools are missing.
QStringList TrashAsGioSees(const QString& dataHome, QString* why) {
    const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (session.isEmpty() || gio.isEmpty() ||
        !QFileInfo::exists(QStringLiteral("/usr/libexec/gvfsd-trash"))) {
        *why = QStringLiteral("dbus-run-session, gio or gvfsd-trash is missing (dbus, "
                              "libglib2.0-bin, gvfs)");
        return {};
    }
    // Each file's address, one a line, then each one's original path.
    const QString script = QStringLiteral(
        "for u in $(gio list -u trash:///); do gio info -a trash::orig-path \"$u\"; done");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    p.setProcessEnvironment(env);
    p.start(session, {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script});
    if (!p.waitForFinished(60000)) {
        *why = QStringLiteral("gio did not answer");
        return {};
    }
    QStringList paths;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("  trash::orig-path: "))
            paths << QFile::decodeName(Unescaped(line.mid(20)));
    paths.sort();
    return paths;
}

// Runs the trash probe as another user: "check" or "trash" on path.
QString AsNobody(const QString& what, const QString& path, const QString& dataHome) {
    QProcess p;
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("HOME"), dataHome);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("setpriv"),
            {QStringLiteral("--reuid=%1").arg(Nobody), QStringLiteral("--regid=%1").arg(Nobody),
             QStringLiteral("--clear-groups"), QStringLiteral(TRASH_PROBE), what, path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

void GiveToNobody(const QString& path) {
    QVERIFY(::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0);
}

} // namespace

// A deleted description file goes to the desktop's trash as the freedesktop
// rules lay it out, so that a file manager can put it back.
class tst_TrashFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString file(const QByteArray& bytes) {
        QDir().mkpath(dir.filePath("Data"));
        const QString p = dir.filePath(QStringLiteral("Data/冬の出品.dat"));
        WriteAll(p, bytes);
        return p;
    }

private Q_SLOTS:
    void init() { QVERIFY(dir.isValid()); }

    void theFileManagerCanPutItBack() {
        const QString share = dir.filePath("share");
        QVERIFY(QDir().mkpath(share));
        qputenv("XDG_DATA_HOME", QFile::encodeName(share));
        const QByteArray bytes("[ウールマフラー]\r\n\x82\xa0=1\r\n");
        const QString p = file(bytes);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(MoveFileToTrash(p).ok());
        QVERIFY(!QFileInfo::exists(p));

        const QString trash = share + QStringLiteral("/Trash");
        QCOMPARE(ReadAll(trash + QStringLiteral("/files/冬の出品.dat")), bytes);
        const QString info = ReadAll(trash + QStringLiteral("/info/冬の出品.dat.trashinfo"));
        const QStringList lines = info.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("[Trash Info]"));
        const QString path = lines.filter(QRegularExpression("^Path=")).value(0).mid(5);
        QCOMPARE(QUrl::fromPercentEncoding(path.toUtf8()), p);
        const QString date = lines.filter(QRegularExpression("^DeletionDate=")).value(0).mid(13);
        const QDateTime when = QDateTime::fromString(date, Qt::ISODate);
        QVERIFY2(when.isValid() && when >= before && when <= QDateTime::currentDateTime(),
                 qPrintable(date));
    }

    // Qt makes the Trash folder but not the folder it lives in; without that
    // one it would put the file under the current folder instead.
    void aMissingDataHomeIsMadeFirst() {
        const QString share = dir.filePath("home/.local/share");
        qputenv("XDG_DATA_HOME", QFile::encodeName(share));
        const QString cwd = dir.filePath("cwd");
        QVERIFY(QDir().mkpath(cwd));
        const QString was = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd));
        const StoreResult r = MoveFileToTrash(file("x"));
        QDir::setCurrent(was);
        QVERIFY(r.ok());
        QCOMPARE(ReadAll(share + QStringLiteral("/Trash/files/冬の出品.dat")), QByteArray("x"));
        QCOMPARE(QDir(cwd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dir.filePath("home")).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
    }

    // No trash to be had: asked first, it says so; the trash alone leaves
    // the file; the undo history's removal deletes it all the same (it keeps
    // a copy), and stderr says it did not go to the trash.
    void withoutATrashTheFileIsDeleted() {
        const QString notAFolder = dir.filePath("share-file");
        WriteAll(notAFolder, "x");
        qputenv("XDG_DATA_HOME", QFile::encodeName(notAFolder));
        const QString p = file("y");
        QVERIFY(!CanMoveFileToTrash(p).possible);
        QVERIFY(!CanMoveFileToTrash(p).why.isEmpty());
        QVERIFY(!MoveFileToTrashOnly(p).ok());
        QCOMPARE(ReadAll(p), QByteArray("y"));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("^koropotto: .*ごみ箱に移せなかった為、削除しました"));
        bool trashed = true;
        QVERIFY(MoveFileToTrash(p, &trashed).ok());
        QVERIFY(!trashed);
        QVERIFY(!QFileInfo::exists(p));
        QCOMPARE(ReadAll(notAFolder), QByteArray("x"));
    }

    // Whatever the name holds, a file manager puts the file back under it.
    void theFileManagerReadsTheNameAsItWas() {
        const QString share = dir.filePath("share-gio");
        QDir(share).removeRecursively();
        QVERIFY(QDir().mkpath(share));
        qputenv("XDG_DATA_HOME", QFile::encodeName(share));
        const QString data = dir.filePath(QStringLiteral("出品 データ"));
        QVERIFY(QDir().mkpath(data));
        const QStringList names = {
            QStringLiteral("冬の出品.dat"),  QStringLiteral("セール50%OFF.dat"),
            QStringLiteral("春 夏.dat"),     QStringLiteral("改行\nあり.dat"),
            QStringLiteral("%E3%81%82.dat"), QStringLiteral("a\\b#?.dat")};
        QStringList paths;
        for (const QString& name : names) {
            paths << data + u'/' + name;
            WriteAll(paths.last(), name.toUtf8());
            bool trashed = false;
            QVERIFY(MoveFileToTrash(paths.last(), &trashed).ok());
            QVERIFY(trashed);
        }
        // Twice the same name: both kept, each with its own note.
        WriteAll(paths[0], "second");
        QVERIFY(MoveFileToTrashOnly(paths[0]).ok());
        paths << paths[0];
        paths.sort();
        QString why;
        const QStringList seen = TrashAsGioSees(share, &why);
        if (!why.isEmpty())
            MACHINE_CANNOT(why);
        QCOMPARE(seen, paths);
        QCOMPARE(ReadAll(share + QStringLiteral("/Trash/files/冬の出品.2.dat")),
                 QByteArray("second"));
    }

    // A file on another disk goes to that disk's own trash at its top, noted
    // by its path from there, and never to the home trash across disks.
    void anotherDiskHasATrashOfItsOwn() {
        const QString top = dir.filePath("usb");
        SmallTmpfs disk(top);
        if (!disk.mounted())
            MACHINE_CANNOT(disk.why());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("share-usb")));
        QVERIFY(QDir().mkpath(top + QStringLiteral("/出品")));
        const QString p = top + QStringLiteral("/出品/セール50%OFF.dat");
        WriteAll(p, "z");
        QVERIFY(CanMoveFileToTrash(p).possible);
        QVERIFY(MoveFileToTrashOnly(p).ok());
        const QString trash = top + QStringLiteral("/.Trash-%1").arg(::getuid());
        QCOMPARE(ReadAll(trash + QStringLiteral("/files/セール50%OFF.dat")), QByteArray("z"));
        const QString info = ReadAll(trash + QStringLiteral("/info/セール50%OFF.dat.trashinfo"));
        QVERIFY2(info.contains(QStringLiteral(
                     "\nPath=%E5%87%BA%E5%93%81/%E3%82%BB%E3%83%BC%E3%83%AB50%25OFF.dat\n")),
                 qPrintable(info));
        QVERIFY(!QFileInfo::exists(dir.filePath("share-usb/Trash/files")));
    }

    // Where the trash cannot take a file the seller is asked before it is
    // deleted: the check says no, and the trash alone leaves it in place.
    void whereNoTrashTakesItTheCheckSaysSo_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another disk, its top not writable") << "top";
        QTest::newRow("a trash that cannot be written") << "readonly";
    }
    void whereNoTrashTakesItTheCheckSaysSo() {
        QFETCH(QString, kind);
        if (::geteuid() != 0)
            MACHINE_CANNOT(QStringLiteral("acting as another user needs the superuser"));
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            MACHINE_CANNOT(QStringLiteral("setpriv is not installed (util-linux)"));
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString home = dir.filePath(QStringLiteral("nobody-") + kind);
        QVERIFY(QDir().mkpath(home));
        GiveToNobody(home);
        QString folder = home + QStringLiteral("/Data");
        std::unique_ptr<SmallTmpfs> disk;
        if (kind == "top") {
            // The disk's top belongs to the superuser (mode 0755); the
            // seller's folder on it is theirs.
            disk = std::make_unique<SmallTmpfs>(dir.filePath(QStringLiteral("shared-disk")));
            if (!disk->mounted())
                MACHINE_CANNOT(disk->why());
            folder = dir.filePath(QStringLiteral("shared-disk/Data"));
        } else {
            const QString trash = home + QStringLiteral("/Trash");
            for (const QString& f :
                 {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
                QVERIFY(QDir().mkpath(f));
                GiveToNobody(f);
                QVERIFY(::chmod(QFile::encodeName(f).constData(), 0500) == 0);
            }
        }
        QVERIFY(QDir().mkpath(folder));
        GiveToNobody(folder);
        const QString p = folder + QStringLiteral("/冬の出品.dat");
        WriteAll(p, "keep");
        GiveToNobody(p);

        const QString check = AsNobody(QStringLiteral("check"), p, home);
        QVERIFY2(check.startsWith(QStringLiteral("impossible ")), qPrintable(check));
        QVERIFY2(check.size() > 11, qPrintable(check)); // with the reason
        const QString moved = AsNobody(QStringLiteral("trash"), p, home);
        QVERIFY2(moved.startsWith(QStringLiteral("failed ")), qPrintable(moved));
        QCOMPARE(ReadAll(p), QByteArray("keep"));
    }

    void aMissingFileIsAFailure() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("share")));
        const StoreResult r = MoveFileToTrash(dir.filePath("Data/gone.dat"));
        QCOMPARE(r.status, StoreResult::Status::WriteFailed);
        QVERIFY(r.message.contains(QStringLiteral("gone.dat")));
    }
};

QTEST_GUILESS_MAIN(tst_TrashFile)
#include "tst_TrashFile.moc"
