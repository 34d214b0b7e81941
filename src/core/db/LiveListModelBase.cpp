/*
 * Sets a list model's result or error state before emitting the matching signal, so slots already
 * read the new values.
 */
#include "core/db/LiveListModelBase.h"

namespace orbit {

QHash<int, QByteArray> LiveListModelBase::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RecordRole, QByteArrayLiteral("record"));
    return names;
}

void LiveListModelBase::markApplied() {
    hasResult_ = true;
    error_.clear();
    Q_EMIT resultApplied();
}

// A failure leaves hasResult_ as it was.
void LiveListModelBase::markFailed(const QString& error) {
    error_ = error;
    Q_EMIT failed(error);
}

} // namespace orbit
