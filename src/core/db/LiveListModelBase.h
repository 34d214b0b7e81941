#pragma once

#include <QAbstractListModel>
#include <QString>

namespace orbit {

// The part of LiveListModel that needs no record type: roles, the error state and the signal screens use
// to switch between a list and its empty view. A template cannot declare signals itself.
class LiveListModelBase : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        // The whole record, as QVariant::fromValue(record).
        RecordRole = Qt::UserRole + 1,
        // The first role free for a screen's own data function.
        FirstScreenRole,
    };

    using QAbstractListModel::QAbstractListModel;

    QHash<int, QByteArray> roleNames() const override;

    // True once a first result arrived; an empty model before that is still loading, not empty.
    bool hasResult() const { return hasResult_; }
    // The text of the last failed run, empty after a good one.
    const QString& errorText() const { return error_; }

Q_SIGNALS:
    // After every applied result, once the rows signals of that result were emitted.
    void resultApplied();
    void failed(const QString& error);

protected:
    void markApplied();
    void markFailed(const QString& error);

private:
    bool hasResult_ = false;
    QString error_;
};

} // namespace orbit
