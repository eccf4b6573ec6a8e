#pragma once

#include "os/FileSystemCalls.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <atomic>

// The system's file-system calls, except that opening one file for reading
// waits until the test lets it go on: a slow disk made to order, to see what
// the window does meanwhile. It waits at most a minute, so a test that never
// releases it still ends.
class HeldCalls final : public FileSystemCalls {
  public:
    explicit HeldCalls(QString held) : held_(std::move(held)) { SetFileSystemCalls(this); }
    ~HeldCalls() override {
        release();
        SetFileSystemCalls(nullptr);
    }
    HeldCalls(const HeldCalls&) = delete;
    HeldCalls& operator=(const HeldCalls&) = delete;

    // True while a call is held; the thread it was made on.
    bool holding() const { return holding_; }
    QThread* heldOn() const { return heldOn_; }
    void release() { gate_.release(1000); }

    Entry inspect(const QString& path) override { return real().inspect(path); }
    QString resolve(const QString& path, QString& why) override { return real().resolve(path, why); }
    Handle createNew(const QString& path, QString& why) override { return real().createNew(path, why); }
    qint64 write(Handle h, const char* data, qint64 size, QString& why) override {
        return real().write(h, data, size, why);
    }
    bool setPermissions(Handle h, uint permissions, QString& why) override {
        return real().setPermissions(h, permissions, why);
    }
    uint permissionsOf(Handle h) override { return real().permissionsOf(h); }
    bool flush(Handle h, QString& why) override { return real().flush(h, why); }
    bool close(Handle h, QString& why) override { return real().close(h, why); }
    bool rename(const QString& from, const QString& to, QString& why) override {
        return real().rename(from, to, why);
    }
    bool remove(const QString& path, QString& why) override { return real().remove(path, why); }
    bool flushFolder(const QString& folder, QString& why) override {
        return real().flushFolder(folder, why);
    }
    bool createFolder(const QString& path, QString& why) override {
        return real().createFolder(path, why);
    }
    bool removeFolder(const QString& path, QString& why) override {
        return real().removeFolder(path, why);
    }
    Handle openRegular(const QString& path, Kind& kind, QString& why) override {
        if (path == held_) {
            heldOn_ = QThread::currentThread();
            holding_ = true;
            gate_.tryAcquire(1, 60000);
            holding_ = false;
        }
        return real().openRegular(path, kind, why);
    }
    qint64 sizeOf(Handle h) override { return real().sizeOf(h); }
    qint64 read(Handle h, char* data, qint64 size, QString& why) override {
        return real().read(h, data, size, why);
    }

  private:
    static FileSystemCalls& real() { return SystemFileSystemCalls(); }
    QString held_;
    QSemaphore gate_;
    std::atomic<bool> holding_{false};
    std::atomic<QThread*> heldOn_{nullptr};
};
