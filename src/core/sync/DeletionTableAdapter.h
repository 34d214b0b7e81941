#pragma once

#include "core/sync/SyncTableAdapter.h"

namespace orbit {

// Synchronisation of the deletion records. A pulled deletion only has to take its record away here;
// stored, it would travel back to the server with the next push. Local deletions are few (a successful
// run forgets them), so one query reads them without paging.
class DeletionTableAdapter final : public SyncTableAdapter {
public:
    QString name() const override { return QStringLiteral("Deletion"); }
    qint64 countChanged(qint64 from) override;
    int pushChanged(qint64 from, const Sink& sink) override;
    std::unique_ptr<PulledPage> decodePulled(const JsonValue& data, std::optional<JsonValue>& lastKey) override;
};

} // namespace orbit
