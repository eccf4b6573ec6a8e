#include "pictures/PictureLoader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

PictureLoader::PictureLoader(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(std::max(1, std::min(Slot::count, QThread::idealThreadCount())));
}

PictureLoader::~PictureLoader() {
    pool_.waitForDone();
}

void PictureLoader::start(Slot slot, Read read, Done done) {
    const quint64 generation = ++generation_[slot];
    pool_.start([this, slot, generation, read = std::move(read), done = std::move(done)] {
        Thumbnail t = read();
        QMetaObject::invokeMethod(
            this,
            [this, slot, generation, t = std::move(t), done] {
                deliver(slot, generation, t, done);
            },
            Qt::QueuedConnection);
    });
}

void PictureLoader::cancel(Slot slot) {
    ++generation_[slot];
}

void PictureLoader::waitForAll() {
    pool_.waitForDone();
    // The results wait in this object's queue; they are delivered now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void PictureLoader::deliver(Slot slot, quint64 generation, const Thumbnail& t, const Done& done) {
    if (generation == generation_[slot])
        done(t);
}
