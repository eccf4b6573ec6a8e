#include "pictures/PictureLoader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

PictureLoader::PictureLoader(QObject* parent, int workers) : QObject(parent) {
    pool_.setMaxThreadCount(std::max(1, std::min(workers, QThread::idealThreadCount())));
}

PictureLoader::~PictureLoader() {
    pool_.waitForDone();
}

void PictureLoader::cancel(Slot slot) {
    ++generation_[slot];
}

void PictureLoader::waitForAll() {
    pool_.waitForDone();
    // The results wait in this object's queue; they are delivered now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
