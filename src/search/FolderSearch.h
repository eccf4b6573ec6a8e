#pragma once

#include "search/TitleSearch.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>

// Runs title searches off the user interface thread, one at a time: a new
// search cancels the one still running, and nothing of a cancelled search
// arrives afterwards. Results come file by file, in the folder's order, on
// the thread this object lives in.
class FolderSearch : public QObject {
    Q_OBJECT
  public:
    explicit FolderSearch(QObject* parent = nullptr);
    ~FolderSearch() override; // cancels, and waits for the worker

    void start(const QString& folder, const TitleQuery& query);
    void cancel();
    bool running() const { return running_; }

  Q_SIGNALS:
    // A file with matches, or that could not be read.
    void found(const FileMatches& file);
    // The search has been through every file (not sent when cancelled).
    void finished(int filesSearched);

  private:
    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    quint64 generation_ = 0;
    bool running_ = false;
};
