#pragma once

#include "core/sync/SyncTableAdapter.h"

namespace orbit {

// Synchronisation of the deletion records: read in one query (no paging); pulled deletions are
// applied to the record tables and not stored.
class DeletionTableAdapter final : public SyncTableAdapter {
public:
    QString name() const override { return QStringLiteral("Deletion"); }
    qint64 countChanged(qint64 from) override;
    int pushChanged(qint64 from, const Sink& sink) override;
    std::unique_ptr<PulledPage> decodePulled(const JsonValue& data, std::optional<JsonValue>& lastKey) override;
};

} // namespace orbit
