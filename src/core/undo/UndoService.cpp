#include "core/undo/UndoService.h"

#include "core/backup/SyncRecordTypes.h"
#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/db/Transaction.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/sync/SyncHelper.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <string>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("UndoService");

// Calls visit.template operator()<R>(dao) for the record type with that code; nothing for an unknown one.
template <class Visitor> void withRecordType(int typeCode, Visitor&& visit) {
    forEachSyncRecordType([&]<class R>(auto& dao) {
        if (R::kTypeCode == typeCode)
            visit.template operator()<R>(dao);
    });
}

bool isStored(int typeCode, qint64 id) {
    return UndoService::storedStamp(typeCode, id).has_value();
}

// One record a restored row belongs to: any one of the candidates must exist.
struct Parent {
    std::vector<std::pair<int, qint64>> candidates;
};

qint64 member(const JsonValue& row, const char* name) {
    const auto it = row.find(name);
    return it != row.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

// The records a row of this type cannot live without. Plans survive their category (they show as not
// categorized) and cards of the collection belong to no list.
std::optional<Parent> parentOf(int typeCode, const JsonValue& row) {
    switch (typeCode) {
    case KbList::kTypeCode:
        return Parent{{{KbKanban::kTypeCode, member(row, "KanbanId")}}};
    case KbCard::kTypeCode:
        if (member(row, "ListId") == 0)
            return std::nullopt;
        return Parent{{{KbList::kTypeCode, member(row, "ListId")}}};
    case KbChecklist::kTypeCode:
    case KbComment::kTypeCode:
        return Parent{{{KbCard::kTypeCode, member(row, "CardId")}}};
    case KbChecklistItem::kTypeCode:
        return Parent{{{KbChecklist::kTypeCode, member(row, "ChecklistId")}}};
    case PlanTask::kTypeCode:
        return Parent{{{Plan::kTypeCode, member(row, "PlanId")}}};
    case KbLabel::kTypeCode:
        if (member(row, "OwnerId") == 0)
            return std::nullopt;
        return Parent{{{KbKanban::kTypeCode, member(row, "OwnerId")}, {KbCard::kTypeCode, member(row, "OwnerId")}}};
    default:
        return std::nullopt;
    }
}

UndoService::Result check(const UndoAction& action) {
    std::vector<std::pair<int, qint64>> keys;
    keys.reserve(action.rows.size());
    for (const UndoAction::Row& row : action.rows)
        keys.emplace_back(row.typeCode, row.id);
    const std::vector<std::optional<qint64>> stamps = UndoService::storedStamps(keys);
    for (std::size_t i = 0; i < action.rows.size(); ++i)
        if (stamps[i] != action.rows[i].afterStamp)
            return UndoService::Result::changedSince;
    // Checked against the state after the undo: a parent restored by the same action counts.
    std::set<std::pair<int, qint64>> restored;
    for (const UndoAction::Row& row : action.rows)
        if (row.before)
            restored.emplace(row.typeCode, row.id);
    auto restoredHere = [&restored](int typeCode, qint64 id) { return restored.contains({typeCode, id}); };
    for (const UndoAction::Row& row : action.rows) {
        if (!row.before)
            continue;
        const std::optional<Parent> parent = parentOf(row.typeCode, *row.before);
        if (parent && std::none_of(parent->candidates.begin(), parent->candidates.end(), [&](const auto& candidate) {
                return restoredHere(candidate.first, candidate.second) || isStored(candidate.first, candidate.second);
            }))
            return UndoService::Result::parentGone;
    }
    return UndoService::Result::undone;
}

void restore(const UndoAction& action) {
    DeletionDao& deletions = AppDatabase::instance().deletionDao();
    // A run in progress may have read the deletion records for its push already: then they reach the
    // server whatever happens here, and only a fresh stamp brings the rows back there. Checked inside
    // the write transaction, so a run starting later reads the state this undo leaves.
    const bool pushMayHaveReadDeletions = SyncHelper::instance().isSyncing();
    // Later than the deletion and than every stamp the action left, so the server and the newer-wins
    // merge of every device take the restored row over what they hold.
    qint64 freshStamp = std::max(Clock::now(), action.doneAt + 1);
    for (const UndoAction::Row& row : action.rows)
        freshStamp = std::max(freshStamp, row.afterStamp.value_or(0) + 1);

    for (const UndoAction::Row& row : action.rows) {
        withRecordType(row.typeCode, [&]<class R>(auto& dao) {
            if (!row.before) {
                dao.deleteByIdUntracked(row.id);
                return;
            }
            R record = recordio::fromJson<R>(*row.before);
            const bool deleted = !row.afterStamp;
            const bool deletionUnpushed = deleted && deletions.deleteFor(row.typeCode, row.id) > 0;
            if (!deletionUnpushed || pushMayHaveReadDeletions)
                record.lastModified = freshStamp;
            // The row is absent or older than the fresh stamp, so this writes it in either case.
            dao.upsertIfNewerWithoutDeletions(record);
        });
    }
    TodoEntryDao& entries = AppDatabase::instance().todoEntryDao();
    for (const TodoEntry& entry : action.removedEntries)
        entries.upsert(entry);
}

} // namespace

std::optional<qint64> UndoService::storedStamp(int typeCode, qint64 id) {
    return storedStamps({{typeCode, id}}).front();
}

std::vector<std::optional<qint64>> UndoService::storedStamps(const std::vector<std::pair<int, qint64>>& rows) {
    std::map<std::pair<int, qint64>, qint64> found;
    forEachSyncRecordType([&]<class R>(auto&) {
        std::string ids;
        for (const auto& [typeCode, id] : rows)
            if (typeCode == R::kTypeCode)
                ids += (ids.empty() ? "[" : ",") + std::to_string(id);
        if (ids.empty())
            return;
        ids += "]";
        auto stmt = AppDatabase::instance().connection().prepare(
            std::string("SELECT Id, LastModified FROM ") + R::kTable + " WHERE Id IN (SELECT value FROM json_each(?))");
        stmt->bind(1, ids);
        while (stmt->executeStep())
            found.emplace(std::pair{R::kTypeCode, stmt->getColumn(0).getInt64()}, stmt->getColumn(1).getInt64());
    });
    std::vector<std::optional<qint64>> stamps;
    stamps.reserve(rows.size());
    for (const std::pair<int, qint64>& row : rows) {
        const auto it = found.find(row);
        stamps.push_back(it == found.end() ? std::nullopt : std::optional<qint64>(it->second));
    }
    return stamps;
}

UndoService::Result UndoService::undo(const UndoAction& action) {
    if (action.isEmpty())
        return Result::nothing;
    try {
        Transaction transaction;
        const Result verdict = check(action);
        if (verdict != Result::undone)
            return verdict;
        restore(action);
        transaction.commit();
        return Result::undone;
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("undo() - failed with error = ") + QString::fromUtf8(e.what()));
        return Result::failed;
    }
}

QString UndoService::message(Result result) {
    switch (result) {
    case Result::undone:
        return QCoreApplication::translate("UndoService", "Undone");
    case Result::changedSince:
        return QCoreApplication::translate("UndoService",
                                           "Not undone: it was changed since, here or on another device");
    case Result::parentGone:
        return QCoreApplication::translate("UndoService", "Not undone: the place it belonged to is gone");
    case Result::nothing:
        return QCoreApplication::translate("UndoService", "Nothing to undo");
    case Result::failed:
        return QCoreApplication::translate("UndoService", "Not undone: the data could not be written");
    }
    return QString();
}

} // namespace orbit
