#include "core/base/SecretStore.h"

#include "core/base/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("SecretStore");

bool secretServiceAvailable() {
    if (qEnvironmentVariable("ORBIT_SECRET_STORE") == QLatin1String("file"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

// One operation waiting for the store's thread. A file operation calls `done` before it returns, a
// keychain operation once its job has answered.
struct Task {
    std::function<void(std::function<void()> done)> run;
};

// The one thread every store works on. A keychain job belongs to the thread that started it and the
// keychain library keeps a process-wide queue of jobs, so there is exactly one such thread for the
// life of the program; it stops when the application object goes.
class SecretThread {
public:
    static SecretThread& instance() {
        // Never destroyed: stores may outlive every other static at exit; the thread ends with the
        // application object instead.
        static SecretThread* thread = new SecretThread;
        return *thread;
    }

    void post(Task task) {
        std::unique_lock lock(mutex_);
        if (stopped_) {
            // The application is gone: nothing can answer on the thread any more. A file operation still
            // runs here, so a log-out at exit is not lost; a keychain one ends unanswered.
            lock.unlock();
            task.run([] {});
            return;
        }
        queue_.push_back(std::move(task));
        if (busy_)
            return;
        busy_ = true;
        QMetaObject::invokeMethod(
            context_, [this] { next(); }, Qt::QueuedConnection);
    }

    // Blocks until everything posted before the call has finished.
    void drain() {
        if (QThread::currentThread() == thread_)
            return;
        auto promise = std::make_shared<QPromise<void>>();
        QFuture<void> done = promise->future();
        promise->start();
        post({[promise](const std::function<void()>& finished) {
            promise->finish();
            finished();
        }});
        done.waitForFinished();
    }

    QObject* context() const { return context_; }
    bool isCurrent() const { return QThread::currentThread() == thread_; }

private:
    SecretThread() {
        thread_ = new QThread;
        thread_->setObjectName(QStringLiteral("secrets"));
        context_ = new QObject;
        context_->moveToThread(thread_);
        thread_->start();
        if (QCoreApplication::instance())
            qAddPostRoutine(&SecretThread::stopAtExit);
    }

    static void stopAtExit() { instance().stop(); }

    void stop() {
        drain();
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        thread_->quit();
        thread_->wait();
    }

    // Runs the queued operations one after the other on the store's thread; a keychain operation
    // continues the queue from its job's answer.
    void next() {
        for (;;) {
            Task task;
            {
                std::lock_guard lock(mutex_);
                if (queue_.empty()) {
                    busy_ = false;
                    return;
                }
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            struct Step {
                bool running = true;
                bool finishedInline = false;
            };
            auto step = std::make_shared<Step>();
            task.run([this, step] {
                // Called before run() returns (a file operation) or later from a job's answer.
                if (step->running) {
                    step->finishedInline = true;
                    return;
                }
                QMetaObject::invokeMethod(
                    context_, [this] { next(); }, Qt::QueuedConnection);
            });
            step->running = false;
            if (!step->finishedInline)
                return; // the job's answer continues the queue
        }
    }

    QThread* thread_ = nullptr;
    QObject* context_ = nullptr;
    std::mutex mutex_;
    std::deque<Task> queue_;
    bool busy_ = false;
    bool stopped_ = false;
};

} // namespace

struct SecretStore::State {
    QString folder;
    // -1 until the first operation asked the session bus; then the Backend.
    std::atomic<int> backend{-1};

    Backend resolveBackend() {
        int value = backend.load();
        if (value < 0) {
            value = int(secretServiceAvailable() ? Backend::Keychain : Backend::File);
            backend.store(value);
        }
        return Backend(value);
    }

    QString filePath() const { return folder + QStringLiteral("/orbit_secrets.json"); }

    bool readFile(const QString& key, QString& value) const {
        QFile file(filePath());
        if (!file.exists())
            return true;
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        if (!doc.isObject())
            return false;
        value = doc.object().value(key).toString();
        return true;
    }

    bool writeFile(const QString& key, const QString& value) const {
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return false;
        QJsonObject object;
        {
            QFile existing(filePath());
            if (existing.open(QIODevice::ReadOnly))
                object = QJsonDocument::fromJson(existing.readAll()).object();
        }
        if (value.isEmpty())
            object.remove(key);
        else
            object.insert(key, value);
        const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
        // Created 0600 from the first byte, then renamed over the old file, so the secret is never
        // readable by others and never half-written.
        const QByteArray target = QFile::encodeName(filePath());
        const QByteArray temp = target + ".tmp";
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::fchmod(fd, 0600);
        const bool written =
            ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!written || ::rename(temp.constData(), target.constData()) != 0) {
            ::unlink(temp.constData());
            return false;
        }
        return true;
    }
};

SecretStore::SecretStore(QString folder) : state_(std::make_shared<State>()) {
    state_->folder = std::move(folder);
    SecretThread::instance();
}

SecretStore::~SecretStore() {
    flush();
}

QString SecretStore::filePath() const {
    return state_->filePath();
}

QString SecretStore::serviceName() {
    return QStringLiteral("Orbit");
}

// Secrets of different ORBIT_HOME folders (tests, several profiles) must not see each other.
QString SecretStore::keychainKey(const QString& key) const {
    return state_->folder + QLatin1Char('/') + key;
}

SecretStore::Backend SecretStore::backend() const {
    auto promise = std::make_shared<QPromise<Backend>>();
    QFuture<Backend> answer = promise->future();
    promise->start();
    SecretThread::instance().post({[state = state_, promise](const std::function<void()>& done) {
        promise->addResult(state->resolveBackend());
        promise->finish();
        done();
    }});
    return answer.result();
}

QFuture<SecretStore::ReadResult> SecretStore::read(const QString& key) const {
    auto promise = std::make_shared<QPromise<ReadResult>>();
    QFuture<ReadResult> answer = promise->future();
    promise->start();
    const QString entry = keychainKey(key);
    SecretThread::instance().post({[state = state_, promise, key, entry](const std::function<void()>& done) {
        const auto finish = [promise, done](ReadResult result) {
            promise->addResult(std::move(result));
            promise->finish();
            done();
        };
        if (state->resolveBackend() == Backend::File) {
            ReadResult result;
            result.ok = state->readFile(key, result.value);
            finish(std::move(result));
            return;
        }
        if (!SecretThread::instance().isCurrent()) {
            Log::e(kTag, QStringLiteral("read() - failed with the secret service out of reach at exit"));
            finish({});
            return;
        }
        auto* job = new QKeychain::ReadPasswordJob(serviceName());
        job->setAutoDelete(true);
        job->setKey(entry);
        QObject::connect(job, &QKeychain::Job::finished, SecretThread::instance().context(),
                         [job, finish](QKeychain::Job*) {
                             ReadResult result;
                             if (job->error() == QKeychain::NoError) {
                                 result = {true, job->textData()};
                             } else if (job->error() == QKeychain::EntryNotFound) {
                                 result.ok = true;
                             } else {
                                 Log::e(kTag, QStringLiteral("read() - failed with ") + job->errorString());
                             }
                             finish(std::move(result));
                         });
        job->start();
    }});
    return answer;
}

QFuture<bool> SecretStore::write(const QString& key, const QString& value) const {
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> answer = promise->future();
    promise->start();
    const QString entry = keychainKey(key);
    SecretThread::instance().post({[state = state_, promise, key, value, entry](const std::function<void()>& done) {
        const auto finish = [promise, done](bool ok) {
            promise->addResult(ok);
            promise->finish();
            done();
        };
        if (state->resolveBackend() == Backend::File) {
            finish(state->writeFile(key, value));
            return;
        }
        if (!SecretThread::instance().isCurrent()) {
            Log::e(kTag, QStringLiteral("write() - failed with the secret service out of reach at exit"));
            finish(false);
            return;
        }
        QKeychain::Job* job = nullptr;
        if (value.isEmpty()) {
            auto* remove = new QKeychain::DeletePasswordJob(serviceName());
            remove->setKey(entry);
            job = remove;
        } else {
            auto* store = new QKeychain::WritePasswordJob(serviceName());
            store->setKey(entry);
            store->setTextData(value);
            job = store;
        }
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, SecretThread::instance().context(),
                         [job, finish, removing = value.isEmpty()](QKeychain::Job*) {
                             // Removing what is not there leaves the store as asked.
                             const bool ok = job->error() == QKeychain::NoError ||
                                             (removing && job->error() == QKeychain::EntryNotFound);
                             if (!ok)
                                 Log::e(kTag, QStringLiteral("write() - failed with ") + job->errorString());
                             finish(ok);
                         });
        job->start();
    }});
    return answer;
}

void SecretStore::flush() const {
    SecretThread::instance().drain();
}

} // namespace orbit
