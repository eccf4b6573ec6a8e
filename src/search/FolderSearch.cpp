#include "FolderSearch.h"

FolderSearch::FolderSearch(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1); // a cancelled search stops within a file
}

FolderSearch::~FolderSearch() {
    cancel();
    pool_.waitForDone();
}

void FolderSearch::cancel() {
    if (cancelled_)
        cancelled_->store(true);
    cancelled_.reset();
    ++generation_;
    running_ = false;
}

void FolderSearch::start(const QString& folder, const TitleQuery& query) {
    cancel();
    if (query.isEmpty())
        return;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    cancelled_ = cancelled;
    running_ = true;
    const quint64 generation = generation_;
    // Deliveries are queued to this object, so they are dropped with it; one
    // from an older search finds another generation and is dropped too.
    auto deliver = [this, generation](auto emitIt) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, emitIt = std::move(emitIt)] {
                if (generation == generation_)
                    emitIt();
            },
            Qt::QueuedConnection);
    };
    pool_.start([this, folder, query, cancelled, deliver] {
        const QStringList files = DescriptionFilesOf(folder);
        const int searched = SearchFolder(
            folder, files, query,
            [&](FileMatches m) {
                deliver([this, m = std::move(m)] { Q_EMIT found(m); });
            },
            *cancelled);
        if (!cancelled->load())
            deliver([this, searched] {
                running_ = false;
                Q_EMIT finished(searched);
            });
    });
}
