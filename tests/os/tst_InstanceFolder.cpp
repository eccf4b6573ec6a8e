// Where the lock that keeps one copy a data folder and the socket a second
// start speaks through live: never where another local user can put
// anything first.
#include "os/InstanceChannel.h"
#include "os/InstanceLock.h"
#include "support/FileHelpers.h"
#include "support/MachineCase.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const uid_t Nobody = 65534;

struct stat LinkStat(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Everything under a folder, with each entry's kind, mode, owner and bytes.
QStringList Inventory(const QString& folder) {
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const struct stat st = LinkStat(p);
        all << QStringLiteral("%1 %2 %3 %4")
                   .arg(p)
                   .arg(st.st_mode, 0, 8)
                   .arg(st.st_uid)
                   .arg(S_ISREG(st.st_mode) ? QString::fromLatin1(ReadAll(p).toHex()) : QString());
    }
    all.sort();
    return all;
}

// A client of the channel's socket, as any program of this user could be.
class RawClient {
public:
    explicit RawClient(const QString& path)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        connected_ =
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    bool connected() const { return connected_; }
    void send(const QByteArray& bytes) {
        ::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    }
    // True once the channel has closed its end; what it said is kept.
    bool closedByPeer() {
        char buffer[64];
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0)
            heard_.append(buffer, got);
        return got == 0;
    }
    QByteArray heard() const { return heard_; }

private:
    int fd_;
    bool connected_ = false;
    QByteArray heard_;
};

} // namespace

class tst_InstanceFolder : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString state;

private Q_SLOTS:
    void init() {
        QVERIFY(dir.isValid());
        state = dir.filePath(QStringLiteral("state"));
        QDir(state).removeRecursively();
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    }

    void withoutARuntimeFolderTheStateFolderServes() {
        const QString folder = InstanceFolder();
        QCOMPARE(folder, state + QStringLiteral("/koropotto/run"));
        const struct stat st = LinkStat(folder);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QCOMPARE(st.st_uid, ::getuid());
        QVERIFY(InstancePath(dir.filePath("Data")).startsWith(folder + u'/'));
    }

    void aPrivateRuntimeFolderServes() {
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QCOMPARE(InstanceFolder(), runtime);
        QVERIFY(!QFileInfo::exists(state)); // nothing made elsewhere
    }

    // A runtime folder that others could write, or that is not the folder
    // itself, is passed over for the state folder.
    void anOpenRuntimeFolderIsPassedOver_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mode 0777") << "open";
        QTest::newRow("mode 0750") << "group";
        QTest::newRow("a link to a private folder") << "link";
        QTest::newRow("another user's") << "theirs";
        QTest::newRow("relative") << "relative";
    }
    void anOpenRuntimeFolderIsPassedOver() {
        QFETCH(QString, kind);
        const QString runtime = dir.filePath(QStringLiteral("runtime-") + kind);
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        QString given = runtime;
        if (kind == "open")
            QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0777) == 0);
        if (kind == "group")
            QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0750) == 0);
        if (kind == "link") {
            given = runtime + QStringLiteral(".link");
            QVERIFY(QFile::link(runtime, given));
        }
        if (kind == "theirs") {
            if (::geteuid() != 0)
                MACHINE_CANNOT(
                    QStringLiteral("giving a folder to another user needs the superuser"));
            QVERIFY(::chown(QFile::encodeName(runtime).constData(), Nobody, Nobody) == 0);
        }
        if (kind == "relative")
            given = QStringLiteral("runtime-relative");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(given));
        QCOMPARE(InstanceFolder(), state + QStringLiteral("/koropotto/run"));
    }

    // The program's folder in the state folder, left open by a loose mask,
    // is closed again; one that is not the program's own is not used.
    void theRunFolderIsChecked() {
        QVERIFY(QDir().mkpath(state + QStringLiteral("/koropotto/run")));
        QVERIFY(::chmod(QFile::encodeName(state + QStringLiteral("/koropotto/run")).constData(),
                        0755) == 0);
        QCOMPARE(InstanceFolder(), state + QStringLiteral("/koropotto/run"));
        QCOMPARE(LinkStat(state + QStringLiteral("/koropotto/run")).st_mode & 07777, mode_t(0700));

        QDir(state + QStringLiteral("/koropotto")).removeRecursively();
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, state + QStringLiteral("/koropotto")));
        QString why;
        QCOMPARE(InstanceFolder(&why), QString());
        QVERIFY2(why.contains(QStringLiteral("シンボリックリンク")), qPrintable(why));
        // Without a folder of its own the copy still starts, unguarded.
        const std::unique_ptr<InstanceLock> lock = TakeInstanceLock(dir.filePath("Data"));
        QVERIFY(lock);
        QVERIFY(!lock->held());
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The socket only this user may open, replacing what a dead copy left;
    // anything but the one request is closed unanswered, and the request is
    // answered still.
    void theChannelAnswersItsRequestOnly() {
        const QString data = dir.filePath(QStringLiteral("Data"));
        const QString socketPath = InstancePath(data) + QStringLiteral(".socket");
        QVERIFY(QDir().mkpath(QFileInfo(socketPath).path()));
        WriteAll(socketPath, "left by a copy that died");
        InstanceChannel channel(data);
        QVERIFY(channel.listening());
        const struct stat st = LinkStat(socketPath);
        QVERIFY(S_ISSOCK(st.st_mode));
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        int asked = 0;
        connect(&channel, &InstanceChannel::comeForward, this, [&] { ++asked; });

        for (const QByteArray& said :
             {QByteArray("hello\n"), QByteArray(100, 'x'), QByteArray("come-forward")}) {
            RawClient client(socketPath);
            QVERIFY(client.connected());
            client.send(said);
            if (!said.endsWith("forward"))
                QTRY_VERIFY_WITH_TIMEOUT(client.closedByPeer(), 5000);
            QCOMPARE(client.heard(), QByteArray());
        }
        QCOMPARE(asked, 0);
        QVERIFY(AskRunningCopyToComeForward(data, 5000));
        QCOMPARE(asked, 1);
    }

    // Another local user fills the shared temporary folder with every name
    // the lock and the socket could have had there: a lock "held" by a live
    // process, a socket, a link, a FIFO and an open folder. The seller's copy
    // starts, answers a second start, and leaves all of it as it was.
    void whatAnotherUserLeavesInTmpChangesNothing() {
        if (::geteuid() != 0)
            MACHINE_CANNOT(QStringLiteral("acting as another user needs the superuser (setpriv)"));
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            MACHINE_CANNOT(QStringLiteral("setpriv is not installed (util-linux)"));
        // The shared temporary folder, as /tmp is: everyone writes, sticky.
        const QString tmp = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(tmp).constData(), 01777) == 0);
        qputenv("TMPDIR", QFile::encodeName(tmp));
        const QString data = dir.filePath(QStringLiteral("Data"));
        QVERIFY(QDir().mkpath(data));
        const QString key = QString::fromLatin1(
            QCryptographicHash::hash(QFileInfo(data).canonicalFilePath().toUtf8(),
                                     QCryptographicHash::Sha1)
                .toHex()
                .left(16));
        const QString name = QStringLiteral("koropotto-%1-%2").arg(::getuid()).arg(key);
        const QString user = qEnvironmentVariable("USER", QStringLiteral("root"));
        // PID 1 lives as long as the machine: a lock naming it is never stale.
        const QString script =
            QStringLiteral("cd \"$1\" && printf '1\\nkoropotto\\n%1\\n' > %2.lock && "
                           "ln -s /etc/passwd %2.socket && mkfifo %2.lock.rmlock && "
                           "mkdir -m 0777 runtime-%3 runtime-0 && "
                           "printf 'theirs' > runtime-%3/%2.lock && chmod 0444 %2.lock")
                .arg(QSysInfo::machineHostName(), name, user);
        QProcess other;
        other.start(setpriv, {QStringLiteral("--reuid=%1").arg(Nobody),
                              QStringLiteral("--regid=%1").arg(Nobody),
                              QStringLiteral("--clear-groups"), QStringLiteral("sh"),
                              QStringLiteral("-c"), script, QStringLiteral("sh"), tmp});
        QVERIFY(other.waitForFinished(30000));
        QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
        QCOMPARE(LinkStat(tmp + u'/' + name + QStringLiteral(".lock")).st_uid, Nobody);
        const QStringList left = Inventory(tmp);

        const std::unique_ptr<InstanceLock> lock = TakeInstanceLock(data);
        QVERIFY(lock);
        QVERIFY(lock->held());
        QVERIFY(!InstancePath(data).startsWith(tmp));
        QVERIFY(!TakeInstanceLock(data)); // this copy holds it now
        InstanceChannel channel(data);
        QVERIFY(channel.listening());
        bool asked = false;
        connect(&channel, &InstanceChannel::comeForward, this, [&] { asked = true; });
        QVERIFY(AskRunningCopyToComeForward(data, 5000));
        QVERIFY(asked);
        QCOMPARE(Inventory(tmp), left);
    }
};

QTEST_GUILESS_MAIN(tst_InstanceFolder)
#include "tst_InstanceFolder.moc"
