#include "FolderSearch.h"

#include <QThread>

#include <algorithm>
#include <atomic>

struct FolderSearch::Run {
    QString folder;
    QStringList files;
    TitleQuery query;
    std::atomic<int> next{0};
    std::atomic<bool> cancelled{false};
};

FolderSearch::FolderSearch(QObject* parent) : QObject(parent) {
    // A few files at once: the reads and the folding share the machine.
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
}

FolderSearch::~FolderSearch() {
    cancel();
    pool_.waitForDone();
}

void FolderSearch::cancel() {
    if (run_)
        run_->cancelled.store(true);
    run_.reset();
    ++generation_;
    running_ = false;
    waiting_.clear();
}

void FolderSearch::start(const QString& folder, const TitleQuery& query) {
    cancel();
    if (query.isEmpty())
        return;
    auto run = std::make_shared<Run>();
    run->folder = folder;
    run->files = DescriptionFilesOf(folder);
    run->query = query;
    run_ = run;
    running_ = true;
    nextToHand_ = 0;
    fileCount_ = int(run->files.size());
    const quint64 generation = generation_;
    if (fileCount_ == 0) { // finished, but not before start() has returned
        QMetaObject::invokeMethod(
            this, [this, generation] { arrived(generation, -1, {}); }, Qt::QueuedConnection);
        return;
    }
    const int workers = std::min(pool_.maxThreadCount(), fileCount_);
    for (int w = 0; w < workers; ++w)
        pool_.start([this, run, generation] {
            for (;;) {
                const int i = run->next.fetch_add(1);
                if (i >= run->files.size() || run->cancelled.load())
                    return;
                FileMatches m = SearchFile(run->folder, run->files[i], run->query);
                // Queued to this object: dropped with it, and dropped by
                // arrived() when another search has started meanwhile.
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, i, m = std::move(m)]() mutable {
                        arrived(generation, i, std::move(m));
                    },
                    Qt::QueuedConnection);
            }
        });
}

void FolderSearch::arrived(quint64 generation, int index, FileMatches m) {
    if (generation != generation_)
        return;
    if (index >= 0)
        waiting_.emplace(index, std::move(m));
    while (!waiting_.empty() && waiting_.begin()->first == nextToHand_) {
        const FileMatches file = std::move(waiting_.begin()->second);
        waiting_.erase(waiting_.begin());
        ++nextToHand_;
        if (file.unreadable || !file.matches.isEmpty())
            Q_EMIT found(file);
        if (generation != generation_)
            return; // a receiver started another search
    }
    if (nextToHand_ == fileCount_) {
        running_ = false;
        run_.reset();
        Q_EMIT finished(fileCount_);
    }
}
