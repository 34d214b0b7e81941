/*
 * Fetches a list's labels through the cards that own them, in one query.
 */
#include "core/kanban/BoardLabels.h"

#include "core/db/AppDatabase.h"
#include "core/db/records/RecordIo.h"

namespace orbit {

LiveQueryPtr<BoardLabels::Rows> BoardLabels::watchForListCards(qint64 listId) {
    // KbCards is named too, since moving a card changes the result without touching a label.
    return makeLiveQuery<Rows>({QStringLiteral("KbLabels"), QStringLiteral("KbCards")}, [listId] {
        // read() takes values by position, so the table's column order must match
        // KbLabel::columns().
        auto stmt = AppDatabase::instance().connection().prepare(
            "SELECT * FROM KbLabels WHERE OwnerId IN (SELECT Id FROM KbCards WHERE ListId = ?) ORDER BY Id ASC");
        stmt->bind(1, static_cast<int64_t>(listId));
        Rows rows;
        while (stmt->executeStep())
            rows.push_back(recordio::read<KbLabel>(*stmt));
        return rows;
    });
}

} // namespace orbit
