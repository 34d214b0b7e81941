/*
 * Writes the synchronised records and the deletions to one JSON document and merges such a
 * document back into the database. Export streams from a single read transaction into a QSaveFile,
 * so the target is replaced at the very end. Import works in two phases: the whole file is parsed
 * and checked into typed vectors first, then a backup is attempted and one transaction applies the
 * deletions followed by the records. Both directions walk the tables through forEachSyncRecordType
 * and take member names from R::columns(), so the written and the accepted format follow the same
 * column list.
 */
#include "core/backup/DataExchange.h"

#include "core/backup/BackupStore.h"
#include "core/backup/SyncRecordTypes.h"
#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/SyncTables.h"
#include "core/db/Transaction.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/records/Deletion.h"
#include "core/db/records/RecordIo.h"
#include "core/reminder/AlarmManager.h"
#include "core/search/SearchIndexBulkLoad.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>
#include <variant>
#include <vector>

namespace orbit {

namespace {

// Serves both as the number of rows per query and as the number of records between two progress
// reports.
constexpr int kPage = 1000;

// A refusal of the file: its text says which entry is wrong, for the one-line error.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class R> JsonValue recordObject(const R& record) {
    JsonValue object = JsonValue::object();
    const JsonValue array = record.toData();
    std::size_t index = 0;
    // toData() holds the wire columns alone, so index moves on for those and not for the others.
    // If the second of three columns is not on the wire, the third takes element 1, not element 2.
    for (const auto& column : R::columns())
        if (column.onWire)
            object[column.name] = array.at(index++);
    return object;
}

// Collects text and passes it to the file in blocks of at least 64 KiB, since a write per record
// would be costly. There is no destructor to empty the buffer, so the owner must call flush()
// before committing the file, and the file must outlive the writer.
class Writer {
public:
    explicit Writer(QSaveFile& file) : file_(file) {}
    void write(const std::string& text) {
        buffer_ += text;
        if (buffer_.size() >= 1 << 16)
            flush();
    }
    void flush() {
        // A short write counts as a failure too. The exception then leaves exportJson() before its
        // commit.
        if (!buffer_.empty() && file_.write(buffer_.data(), qint64(buffer_.size())) != qint64(buffer_.size()))
            throw std::runtime_error(file_.errorString().toStdString());
        buffer_.clear();
    }

private:
    QSaveFile& file_;
    std::string buffer_;
};

// --- Import checks --------------------------------------------------------------------------------

// An integer that fits the signed 64 bits every stored integer has.
bool isStoredInteger(const JsonValue& value) {
    if (!value.is_number_integer())
        return false;
    // The unsigned type reaches beyond the signed range: 9223372036854775807 passes, while
    // 9223372036854775808 would turn negative when stored and is refused. A number written as 1.0
    // already failed the test above.
    return !value.is_number_unsigned() ||
           value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max());
}

std::string where(const char* table, std::size_t index) {
    // The index counts from zero and the message from one, so index 0 is reported as entry 1.
    return std::string(table) + " entry " + std::to_string(index + 1);
}

template <class R> R checkedRecord(const JsonValue& entry, std::size_t index) {
    if (!entry.is_object())
        throw Refusal(where(R::kKindName, index) + " is not an object");
    // Unknown members are refused rather than ignored, so data this program cannot keep is not
    // lost silently.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        bool known = false;
        for (const auto& column : R::columns())
            known = known || (column.onWire && it.key() == column.name);
        if (!known)
            throw Refusal(where(R::kKindName, index) + " has the unknown member \"" + it.key() + "\"");
    }
    // Rebuilds the positional array that fromData() takes. Walking the columns instead of the
    // entry puts the values in column order, whatever order the file has.
    JsonValue array = JsonValue::array();
    for (const auto& column : R::columns()) {
        if (!column.onWire)
            continue;
        auto it = entry.find(column.name);
        if (it == entry.end())
            throw Refusal(where(R::kKindName, index) + " lacks \"" + column.name + "\"");
        // The member pointer's type decides what the JSON must hold: a QString field needs a
        // string, and the other fields need an integer that fits 64 bits.
        const bool text = std::holds_alternative<QString R::*>(column.field);
        if (text ? !it->is_string() : !isStoredInteger(*it))
            throw Refusal(where(R::kKindName, index) + ": \"" + column.name + "\" is not " +
                          (text ? "a string" : "an integer"));
        array.push_back(*it);
    }
    std::optional<R> record = R::fromData(array);
    if (!record)
        throw Refusal(where(R::kKindName, index) + " has no Id");
    return *record;
}

Deletion checkedDeletion(const JsonValue& entry, std::size_t index) {
    // Exactly three members, together with the three lookups below, leaves no room for an unknown
    // one.
    if (!entry.is_object() || entry.size() != 3)
        throw Refusal(where("Deletion", index) + " is not an object of Type, Id and DeletionDate");
    auto type = entry.find("Type");
    auto id = entry.find("Id");
    auto date = entry.find("DeletionDate");
    if (type == entry.end() || id == entry.end() || date == entry.end() || !isStoredInteger(*type) ||
        !id->is_string() || !isStoredInteger(*date))
        throw Refusal(where("Deletion", index) + " is not an object of Type, Id and DeletionDate");
    const qint64 code = type->get<qint64>();
    // The range is tested before the cast, because 4294967297 cut down to 32 bits would become 1
    // and could pass for another type code.
    if (!std::in_range<int>(code) || !SyncTables::byTypeCode(int(code)))
        throw Refusal(where("Deletion", index) + " names an unknown record type");
    bool numeric = false;
    const QString text = QString::fromStdString(id->get<std::string>());
    text.toLongLong(&numeric, 10);
    // The id is text in the file but must read as a decimal 64-bit number. The import converts it
    // again without a check and relies on this one.
    if (!numeric || date->get<qint64>() == 0)
        throw Refusal(where("Deletion", index) + " has no record id or date");
    return Deletion{code, text, date->get<qint64>()};
}

using AnyRecords =
    std::variant<std::vector<PlanCategory>, std::vector<Plan>, std::vector<PlanTask>, std::vector<KbKanban>,
                 std::vector<KbList>, std::vector<KbCard>, std::vector<KbChecklist>, std::vector<KbChecklistItem>,
                 std::vector<KbComment>, std::vector<KbLabel>>;

} // namespace

qint64 DataExchange::ImportResult::totalRead() const {
    qint64 n = 0;
    for (const auto& [table, count] : read)
        n += count;
    return n;
}

qint64 DataExchange::ImportResult::totalMerged() const {
    // The Deletion entry counts rows removed and the other entries count records written, so the
    // sum covers both.
    qint64 n = 0;
    for (const auto& [table, count] : merged)
        n += count;
    return n;
}

DataExchange::ExportResult DataExchange::exportJson(const QString& path, const Progress& progress) {
    ExportResult result;
    try {
        // QSaveFile writes to a temporary file and replaces the target on commit(). An exception
        // before that leaves an earlier export at this path as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error(file.errorString().toStdString());
        // A connection of its own in one read transaction: the document is one moment of the data, and
        // writers on other threads go on meanwhile.
        SQLite::Database db(AppDatabase::instance().path().toStdString(), SQLite::OPEN_READONLY, 5000);
        db.exec("BEGIN");
        // BEGIN alone takes no snapshot; this first read does. The counts and the rows read later
        // therefore agree, and done cannot run past total.
        qint64 total = db.execAndGet("SELECT COUNT(*) FROM Deletions").getInt64();
        for (const SyncTable& table : SyncTables::all())
            total += db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table.table).getInt64();
        qint64 done = 0;
        auto advance = [&] {
            ++done;
            // With 2500 records this reports 0.4 and 0.8; the closing 1.0 follows after the
            // commit.
            if (progress && total > 0 && done % kPage == 0)
                progress(double(done) / double(total));
        };

        Writer out(file);
        JsonValue head = JsonValue::object();
        head["format"] = kFormatName;
        head["version"] = kFormatVersion;
        head["schemaVersion"] = AppDatabase::schemaVersion;
        head["exportedAt"] = Clock::now();
        std::string text = head.dump();
        text.pop_back(); // the tables follow inside the same object
        out.write(text + ",\"tables\":{\n\"Deletion\":[");
        {
            SQLite::Statement stmt(db, "SELECT Type, Id, DeletionDate FROM Deletions ORDER BY DeletionDate, Id");
            bool first = true;
            while (stmt.executeStep()) {
                JsonValue entry = JsonValue::object();
                entry["Type"] = stmt.getColumn(0).getInt64();
                entry["Id"] = std::string(stmt.getColumn(1).getText());
                entry["DeletionDate"] = stmt.getColumn(2).getInt64();
                // The separator goes before an entry, so no trailing comma is left, and a table
                // without rows becomes an empty array.
                out.write((first ? "\n" : ",\n") + entry.dump());
                first = false;
                advance();
            }
        }
        out.write("]");
        // The lambda runs once per record type. Its DAO argument is unnamed because the rows are
        // read through the export's own connection, inside its snapshot.
        forEachSyncRecordType([&]<class R>(auto&) {
            out.write(std::string(",\n\"") + R::kKindName + "\":[");
            bool first = true;
            // Starting at the lowest value brings in negative ids as well.
            qint64 after = std::numeric_limits<qint64>::min();
            for (;;) {
                // Pages by id, so no page costs more than the one before it.
                SQLite::Statement stmt(db, std::string("SELECT * FROM ") + R::kTable +
                                               " WHERE Id > ? ORDER BY Id LIMIT " + std::to_string(kPage));
                stmt.bind(1, static_cast<int64_t>(after));
                int rows = 0;
                while (stmt.executeStep()) {
                    const R record = recordio::read<R>(stmt);
                    out.write((first ? "\n" : ",\n") + recordObject(record).dump());
                    first = false;
                    // The last id read is where the next page starts, which works because the
                    // query orders by Id.
                    after = record.id;
                    ++rows;
                    advance();
                }
                // A short page is the last one: 2500 rows come as 1000, 1000 and 500. Exactly 1000
                // rows cost one more query that returns nothing.
                if (rows < kPage)
                    break;
            }
            out.write("]");
        });
        // The first brace closes the tables object, the second the head object whose own brace was
        // taken off above.
        out.write("\n}}\n");
        // The rest of the buffer must reach the file before commit(), or the document would lose
        // its end.
        out.flush();
        db.exec("COMMIT");
        if (!file.commit())
            throw std::runtime_error(file.errorString().toStdString());
        // The count includes the deletions, not just the records of the tables.
        result.records = done;
        result.ok = true;
        if (progress)
            progress(1.0);
        Log::i(BackupStore::kLogTag, QStringLiteral("exportJson() - %1 records").arg(done));
    } catch (const std::exception& e) {
        Log::e(BackupStore::kLogTag, QStringLiteral("exportJson() - failed with ") + QString::fromUtf8(e.what()));
        result.error =
            QCoreApplication::translate("DataExchange", "The export failed: %1").arg(QString::fromUtf8(e.what()));
    }
    return result;
}

DataExchange::ImportResult DataExchange::importJson(const QString& path) {
    ImportResult result;
    // The checked contents wait in these two vectors, and nothing is written to the database until
    // the whole file has passed.
    std::vector<Deletion> deletions;
    std::vector<AnyRecords> tables;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Refusal("cannot be read: " + file.errorString().toStdString());
        // Tested before readAll(), so an oversized file is not loaded into memory first.
        if (file.size() > kMaxImportBytes)
            throw Refusal("is larger than 1 GiB");
        const QByteArray bytes = file.readAll();
        JsonValue doc;
        try {
            doc = JsonValue::parse(bytes.constData(), bytes.constData() + bytes.size());
        } catch (const std::exception&) {
            throw Refusal("is not a complete JSON document");
        }
        if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormatName)
            throw Refusal("is not an Orbit export");
        if (!doc.contains("version") || !doc["version"].is_number_integer())
            throw Refusal("has no format version");
        // The version must match exactly; an older number is refused just like a newer one.
        if (doc["version"] != kFormatVersion)
            throw Refusal("has the format version " + doc["version"].dump() + ", this program reads version " +
                          std::to_string(kFormatVersion));
        auto tablesIt = doc.find("tables");
        if (tablesIt == doc.end() || !tablesIt->is_object())
            throw Refusal("has no tables");
        // Table names and their array type are checked before any entry is read, so the loops
        // below can index the values without asking again.
        for (auto it = tablesIt->begin(); it != tablesIt->end(); ++it) {
            if (it.key() != "Deletion" && !SyncTables::byKindName(QString::fromStdString(it.key())))
                throw Refusal("has the unknown table \"" + it.key() + "\"");
            if (!it->is_array())
                throw Refusal("table \"" + it.key() + "\" is not an array");
        }
        if (auto it = tablesIt->find("Deletion"); it != tablesIt->end()) {
            for (std::size_t i = 0; i < it->size(); ++i)
                deletions.push_back(checkedDeletion((*it)[i], i));
        }
        result.read[QStringLiteral("Deletion")] = qint64(deletions.size());
        forEachSyncRecordType([&]<class R>(auto&) {
            std::vector<R> records;
            // A table the file does not mention is no error and counts as empty.
            if (auto it = tablesIt->find(R::kKindName); it != tablesIt->end()) {
                records.reserve(it->size());
                for (std::size_t i = 0; i < it->size(); ++i)
                    records.push_back(checkedRecord<R>((*it)[i], i));
            }
            result.read[QString::fromLatin1(R::kKindName)] = qint64(records.size());
            // One element is added per record type, even an empty one, because the merge below
            // picks the vectors by position in the same order.
            tables.emplace_back(std::move(records));
        });
    } catch (const Refusal& refusal) {
        // Tables read before the faulty entry have already left counts; a refused file reports
        // none.
        result.read.clear();
        result.error = QCoreApplication::translate("DataExchange", "The file %1 was not imported: it %2.")
                           .arg(path, QString::fromUtf8(refusal.what()));
        Log::e(BackupStore::kLogTag, QStringLiteral("importJson() - refused: ") + QString::fromUtf8(refusal.what()));
        return result;
    } catch (const std::exception& e) {
        result.read.clear();
        result.error = QCoreApplication::translate("DataExchange", "The file %1 was not imported: %2")
                           .arg(path, QString::fromUtf8(e.what()));
        Log::e(BackupStore::kLogTag, QStringLiteral("importJson() - failed with ") + QString::fromUtf8(e.what()));
        return result;
    }

    // Made after the checks, so a refused file causes no backup. A failure is logged by
    // createLogged() and does not stop the import.
    BackupStore::createLogged(BackupReason::import);
    try {
        Connection& conn = AppDatabase::instance().connection();
        // Into an empty profile the records go without a search entry each; the index is built once after.
        SearchIndexBulkLoad searchIndex(conn);
        // Declared after searchIndex and so destroyed before it: the transaction has ended by the
        // time the index object goes.
        Transaction transaction(conn);
        qint64 deleted = 0;
        for (const Deletion& deletion : deletions) {
            // Dereferenced without a test because checkedDeletion() refused type codes that have
            // no table.
            const SyncTable table = *SyncTables::byTypeCode(int(deletion.type));
            deleted += deleteRowByIdUntracked(conn, table.table, deletion.id.toLongLong());
        }
        result.merged[QStringLiteral("Deletion")] = deleted;
        // The file's own deletions count like recorded ones: a record it deletes after its last change
        // does not come back with it.
        std::map<std::pair<qint64, qint64>, qint64> deletedInFile;
        for (const Deletion& deletion : deletions) {
            // A new key starts at 0, and the latest date wins when the file lists a record twice:
            // 500 and 300 give 500. The type is part of the key, so equal ids in two tables stay
            // apart.
            qint64& date = deletedInFile[{deletion.type, deletion.id.toLongLong()}];
            date = std::max(date, deletion.deletionDate);
        }
        // Asked once for the whole import instead of once per record.
        const bool deletionsRecorded = AppDatabase::instance().deletionDao().hasAny();
        std::size_t next = 0;
        forEachSyncRecordType([&]<class R>(SyncDao<R>& dao) {
            qint64 merged = 0;
            // Depends on this walk having the same order as the one that filled tables. If the
            // order differed, std::get would throw on the wrong vector type and the import would
            // end in the handler below.
            for (const R& record : std::get<std::vector<R>>(tables[next++])) {
                auto deletion = deletedInFile.find({qint64(R::kTypeCode), record.id});
                // The comparison is strict: a deletion at 500 skips a record last modified at 400,
                // while one modified at 500 or later goes on to the upsert.
                if (deletion != deletedInFile.end() && deletion->second > record.lastModified)
                    continue;
                const bool written =
                    deletionsRecorded ? dao.upsertIfNewer(record) : dao.upsertIfNewerWithoutDeletions(record);
                // Records the DAO did not write are left out, so merged can be lower than read.
                merged += written ? 1 : 0;
            }
            result.merged[QString::fromLatin1(R::kKindName)] = merged;
        });
        // One commit covers the deletions and all the tables, so other connections see the import
        // whole or not at all.
        transaction.commit();
    } catch (const std::exception& e) {
        // The counts gathered so far belong to work that was not committed, so they are dropped;
        // the read counts stay, as the file itself was accepted.
        result.merged.clear();
        result.error = QCoreApplication::translate("DataExchange", "The import failed; the data is unchanged: %1")
                           .arg(QString::fromUtf8(e.what()));
        Log::e(BackupStore::kLogTag, QStringLiteral("importJson() - failed with ") + QString::fromUtf8(e.what()));
        return result;
    }
    // What the import brought may be due this week, as after a pull.
    AlarmManager::instance().armPulledRecords();
    // The two totals may differ without an error, for instance when a listed deletion finds no row
    // to remove.
    Log::i(BackupStore::kLogTag,
           QStringLiteral("importJson() - %1 read, %2 merged").arg(result.totalRead()).arg(result.totalMerged()));
    result.ok = true;
    return result;
}

} // namespace orbit
