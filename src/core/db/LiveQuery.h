#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace orbit {

class LiveQueryBase : public QObject {
    Q_OBJECT
public:
    explicit LiveQueryBase(QStringList tables);
    const QStringList& tables() const { return tables_; }
    // How often the query ran; a query on untouched tables does not run again.
    int runCount() const { return runs_; }
    bool hasError() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }

    // Runs the query now and delivers the result when it differs from the one delivered last.
    void refresh();

Q_SIGNALS:
    void updated();
    void failed(const QString& error);

protected:
    virtual void runQuery() = 0;
    QString error_;

private:
    void onTablesChanged(const QSet<QString>& tables);
    QStringList tables_;
    int runs_ = 0;
};

// A query bound to the tables it reads: it delivers its result at once and again after every
// committed change to one of them that changes the result, re-running once per event-loop turn however
// many writes happened. A write to a table that leaves this result as it was (another kanban's card, a
// stamp on a row outside the filter) reaches no listener, so screens redraw only for what they show.
// The screen that owns it destroys it. A failing query reaches the listener as an error text; the next
// good result is delivered even when it equals the one before the failure.
template <class T>
requires std::equality_comparable<T>
class LiveQuery : public LiveQueryBase {
public:
    using Query = std::function<T()>;

    LiveQuery(QStringList tables, Query query) : LiveQueryBase(std::move(tables)), query_(std::move(query)) {}

    // Delivers the current result synchronously, then every later one that differs.
    void listen(std::function<void(const T&)> onValue, std::function<void(const QString&)> onError = {}) {
        onValue_ = std::move(onValue);
        onError_ = std::move(onError);
        value_.reset();
        refresh();
    }

    // The last result delivered; empty before the first run or after an error.
    const std::optional<T>& value() const { return value_; }

protected:
    void runQuery() override {
        std::optional<T> result;
        try {
            result = query_();
            error_.clear();
        } catch (const std::exception& e) {
            error_ = QString::fromUtf8(e.what());
        }
        if (!error_.isEmpty()) {
            value_.reset();
            if (onError_)
                onError_(error_);
            Q_EMIT failed(error_);
            return;
        }
        if (value_ && *value_ == *result)
            return;
        value_ = std::move(result);
        if (onValue_)
            onValue_(*value_);
        Q_EMIT updated();
    }

private:
    Query query_;
    std::optional<T> value_;
    std::function<void(const T&)> onValue_;
    std::function<void(const QString&)> onError_;
};

template <class T> using LiveQueryPtr = std::unique_ptr<LiveQuery<T>>;

template <class T> LiveQueryPtr<T> makeLiveQuery(QStringList tables, typename LiveQuery<T>::Query query) {
    return std::make_unique<LiveQuery<T>>(std::move(tables), std::move(query));
}

} // namespace orbit
