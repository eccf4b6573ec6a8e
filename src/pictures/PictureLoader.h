#pragma once

#include "pictures/Thumbnail.h"
#include "shared/Indexes.h"

#include <QObject>
#include <QThreadPool>

#include <functional>

// Reads the pictures of a loaded description off the user interface thread,
// so that the window stays responsive while large photos decode. Every slot
// has a generation: a new read or a cancel starts the next one, and a result
// of an older generation is dropped when it arrives.
class PictureLoader : public QObject {
    Q_OBJECT
  public:
    using Read = std::function<Thumbnail()>;
    using Done = std::function<void(const Thumbnail&)>;

    explicit PictureLoader(QObject* parent);
    ~PictureLoader() override; // waits for the reads still running

    // Runs read on a worker; done runs on this object's thread with its
    // result, unless the slot has been read or cancelled again meanwhile.
    void start(Slot slot, Read read, Done done);
    // Drops any result still to come for the slot.
    void cancel(Slot slot);
    // Returns once every read started has finished and its done has run.
    void waitForAll();

  private:
    void deliver(Slot slot, quint64 generation, const Thumbnail& t, const Done& done);

    QThreadPool pool_;
    BySlot<quint64> generation_{};
};
