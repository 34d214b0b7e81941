#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>

namespace orbit {

// Keeps the search index up to date in the background while the program runs: after each committed write
// to a record table it has SearchIndex::catchUp() take the noted records on a worker thread, one catch-up
// at a time, so the trigram work is neither on the writer's path nor on the UI thread. It also takes what
// another process (the command line) left noted. Lives on the UI thread.
class SearchIndexer : public QObject {
    Q_OBJECT
public:
    explicit SearchIndexer(QObject* parent = nullptr);
    // Stops a catch-up in progress after its current transaction.
    ~SearchIndexer() override;

    // Whether a catch-up is running or asked for (tests wait on it).
    bool busy() const { return running_ || again_; }

private:
    void onTablesChanged(const QSet<QString>& tables);
    void start();

    std::shared_ptr<std::atomic<bool>> stop_;
    bool running_ = false;
    bool again_ = false;
};

} // namespace orbit
