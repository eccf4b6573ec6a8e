#pragma once

#include <QObject>
#include <QString>

// How a second start reaches the copy already running on its data folder: a
// Unix socket beside the instance lock (InstancePath), that only this user
// can open. The running copy listens; a second start asks it to come forward
// and waits for its answer. Plain sockets: Qt's local sockets would load Qt
// Network, with its Kerberos and proxy libraries, into every start.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // Listens for the copy that holds the instance lock of dataPath (a socket
    // a crashed copy left is replaced), at once or, with At::Later, from
    // listen() on. Not listening() when the socket cannot be made: the copy
    // then cannot be reached.
    enum class At { Once, Later };
    explicit InstanceChannel(const QString& dataPath, QObject* parent = nullptr, At at = At::Once);
    ~InstanceChannel() override;
    void listen();
    bool listening() const;

Q_SIGNALS:
    // A second start asks this copy to come forward; the answer goes back
    // once every receiver has returned.
    void comeForward();

private:
    void answer();
    void hear(int connection);
    QString path_;
    int fd_ = -1; // listening
};

// Asks the copy running on dataPath to come forward: true once it has
// answered, false when it cannot be reached within withinMs (a copy still
// starting up is given that long to begin listening).
bool AskRunningCopyToComeForward(const QString& dataPath, int withinMs = 3000);
