#include "InstanceChannel.h"

#include "os/InstanceLock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray Request = "come-forward\n";
const QByteArray Answer = "ok\n";

// Empty when there is no folder of this user's own to put it in.
QString SocketPath(const QString& dataPath) {
    const QString path = InstancePath(dataPath);
    return path.isEmpty() ? path : path + QStringLiteral(".socket");
}

// False when the path is too long for a socket's address.
bool AddressOf(const QString& path, sockaddr_un* address) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || name.size() >= qsizetype(sizeof address->sun_path))
        return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, name.constData(), size_t(name.size()));
    return true;
}

int StreamSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// What one read adds to heard: false once the peer has closed or failed.
bool ReadInto(int fd, QByteArray* heard) {
    char buffer[64];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            heard->append(buffer, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

QByteArray FirstLine(const QByteArray& heard) {
    const qsizetype end = heard.indexOf('\n');
    return end < 0 ? QByteArray() : heard.left(end + 1);
}
} // namespace

InstanceChannel::InstanceChannel(const QString& dataPath, QObject* parent, At at)
    : QObject(parent), path_(SocketPath(dataPath)) {
    if (at == At::Once)
        listen();
}

void InstanceChannel::listen() {
    sockaddr_un address;
    // No folder of this user's own: the copy cannot be reached.
    if (fd_ >= 0 || path_.isEmpty() || !AddressOf(path_, &address))
        return;
    const int fd = StreamSocket();
    if (fd < 0)
        return;
    // Whoever holds the lock owns the name; what is there was left by a
    // copy that is gone.
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRWXU) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &InstanceChannel::answer);
}

InstanceChannel::~InstanceChannel() {
    // The listening socket and every connection not yet answered.
    for (QSocketNotifier* n : findChildren<QSocketNotifier*>()) {
        n->setEnabled(false);
        ::close(int(n->socket()));
    }
    if (fd_ >= 0)
        QFile::remove(path_);
}

bool InstanceChannel::listening() const {
    return fd_ >= 0;
}

void InstanceChannel::answer() {
    for (;;) {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0)
            hear(connection);
        else if (errno != EINTR && errno != ECONNABORTED)
            return; // none waiting
    }
}

void InstanceChannel::hear(int connection) {
    auto* notifier = new QSocketNotifier(connection, QSocketNotifier::Read, this);
    const auto heard = std::make_shared<QByteArray>();
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, connection, heard] {
        const bool open = ReadInto(connection, heard.get());
        const QByteArray line = FirstLine(*heard);
        // More to come for a request not yet whole.
        if (open && line.isEmpty() && heard->size() <= Request.size())
            return;
        notifier->setEnabled(false);
        if (line == Request) {
            Q_EMIT comeForward();
            ::send(connection, Answer.constData(), size_t(Answer.size()), MSG_NOSIGNAL);
        }
        ::close(connection);
        // No longer the channel's to close.
        notifier->setParent(nullptr);
        notifier->deleteLater();
    });
}

bool AskRunningCopyToComeForward(const QString& dataPath, int withinMs) {
    const QString path = SocketPath(dataPath);
    sockaddr_un address;
    if (path.isEmpty() || !AddressOf(path, &address))
        return false;
    QElapsedTimer clock;
    clock.start();
    // The events run meanwhile (nothing else is there in a second start), so
    // a copy in this very process answers too.
    for (;;) {
        const int fd = StreamSocket();
        if (fd < 0)
            return false;
        // A Unix socket connects at once, or not at all (not listening yet,
        // or its queue full).
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            QByteArray heard;
            bool open = ::send(fd, Request.constData(), size_t(Request.size()), MSG_NOSIGNAL) ==
                        Request.size();
            if (open) {
                QEventLoop loop;
                QSocketNotifier notifier(fd, QSocketNotifier::Read);
                QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
                    open = ReadInto(fd, &heard);
                    if (!open || heard.contains('\n') || heard.size() > Answer.size())
                        loop.quit();
                });
                QTimer::singleShot(qMax<qint64>(0, withinMs - clock.elapsed()), &loop,
                                   &QEventLoop::quit);
                loop.exec();
                notifier.setEnabled(false);
            }
            ::close(fd);
            // Heard but not answered, or out of time: it cannot be reached.
            return heard == Answer;
        }
        ::close(fd);
        if (clock.elapsed() >= withinMs)
            return false;
        // Not listening yet: the copy may still be starting up.
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
    }
}
