// JSON export and import: the document's shape, a round trip into an empty profile, the pull's merge rules,
// and files that are refused with nothing changed.

#include "BackupFixture.h"

#include "core/backup/DataExchange.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/RecordingNotifier.h"
#include "core/search/SearchIndex.h"
#include "core/search/SearchService.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <functional>

using namespace orbit;
using namespace orbit::test;
using Json = nlohmann::ordered_json;

namespace {

// Sends data through DataExchange in both directions: the sample records are exported to a file in
// the test home, read back as JSON, edited where a test needs it, and imported again. The outcome
// is judged by comparing whole tables as text, by reading single records through their DAOs, and
// by the per-table numbers in the import result. The JSON type keeps members in document order,
// which the checks on table and column order depend on. Tests that edit a document start from a
// real export, so only the edited part differs from a valid file.
const QStringList kLocalOnly{QStringLiteral("isExpanded")};

// Leaves out isExpanded, which is not exported and so could not match in another profile, and the
// Deletions table, so that only the records themselves are compared.
std::map<std::string, QStringList> recordTables(const QStringList& skip = kLocalOnly) {
    std::map<std::string, QStringList> tables = snapshot(skip);
    tables.erase("Deletions");
    return tables;
}

class DataExchangeTest : public BackupFixture {
protected:
    void SetUp() override {
        BackupFixture::SetUp();
        // An import arms reminders for open tasks, so the recording notifier has to be in place
        // before a test body runs. The base SetUp() comes first because it opens the database.
        AlarmManager::instance().scheduler().setNotifier(std::make_unique<RecordingNotifier>());
    }

    // Uses EXPECT because gtest's ASSERT macros work only in functions returning void; the path is
    // therefore returned even when the export failed. The name is fixed, so a second call in the
    // same home writes to the same path.
    QString exportNow() {
        const QString path = home.file(QStringLiteral("export.json"));
        const DataExchange::ExportResult result = DataExchange::exportJson(path);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        return path;
    }

    // Malformed text makes parse() throw, which fails the calling test. The byte array is kept in
    // a local variable because parse() reads straight from its memory.
    static Json read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    }

    // Truncating matters because tests write import.json repeatedly, and the tail of a longer
    // earlier file would otherwise remain. The QFile closes when the function returns, so the
    // content is on file before the caller imports it.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("import.json")) {
        const QString path = home.file(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QString write(const Json& doc) { return write(QByteArray::fromStdString(doc.dump())); }
};

} // namespace

TEST_F(DataExchangeTest, TheDocumentNamesItsFormatVersionAndEveryFieldOfTheWireArrays) {
    addSampleData();
    // Deleting the only sample comment leaves one entry in Deletions, which the checks below
    // expect as the single Deletion with type 14.
    AppDatabase::instance().kbCommentDao().deleteOne(
        AppDatabase::instance().kbCommentDao().selectRecords("SELECT * FROM KbComments").front());
    const Json doc = read(exportNow());
    EXPECT_EQ(doc["format"], "orbit-export");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["schemaVersion"], AppDatabase::schemaVersion);
    EXPECT_EQ(doc["exportedAt"], start());
    std::vector<std::string> tables;
    for (auto it = doc["tables"].begin(); it != doc["tables"].end(); ++it)
        tables.push_back(it.key());
    // The order is compared as well as the names: deletions come first, and the record tables
    // follow.
    EXPECT_EQ(tables, (std::vector<std::string>{"Deletion", "PlanCategory", "Plan", "PlanTask", "KbKanban", "KbList",
                                                "KbCard", "KbChecklist", "KbChecklistItem", "KbComment", "KbLabel"}));
    ASSERT_EQ(doc["tables"]["Deletion"].size(), 1u);
    EXPECT_EQ(doc["tables"]["Deletion"][0]["Type"], 14);
    // The id of a deletion is text, while the Id of a record, such as the card's below, is a
    // number. The import keeps to the same distinction.
    EXPECT_TRUE(doc["tables"]["Deletion"][0]["Id"].is_string());
    // A card: every wire field by its column name, in column order, with the stored values.
    const Json& exported = doc["tables"]["KbCard"][0];
    std::vector<std::string> names;
    for (auto it = exported.begin(); it != exported.end(); ++it)
        names.push_back(it.key());
    std::vector<std::string> columns;
    for (const auto& column : KbCard::columns())
        columns.push_back(column.name);
    EXPECT_EQ(names, columns);
    EXPECT_EQ(exported["Name"], "Paint the door");
    EXPECT_EQ(exported["Id"], card.id);
    EXPECT_EQ(exported["LastModified"], card.lastModified);
    // The checklist's local display state stays at home.
    EXPECT_FALSE(doc["tables"]["KbChecklist"][0].contains("isExpanded"));
}

TEST_F(DataExchangeTest, ExportThenImportIntoAnEmptyProfileGivesEqualTables) {
    addSampleData();
    // Text that needs escaping, and extreme integers.
    stored(PlanCategory::makeFromArgb(-1, 7, QStringLiteral("\"quoted\" \\ 中文 \n line")));
    card.description = QStringLiteral("<b>html</b> & \t tabs");
    // The largest 64-bit value, 9223372036854775807, has more digits than a double can hold
    // exactly, so it survives only if integers stay integers all the way through the JSON.
    card.customOrder = std::numeric_limits<qint64>::max();
    AppDatabase::instance().kbCardDao().replaceOne(card);
    // Taken after the last edit and before the second home is made, because from then on the
    // helpers read the database of the new profile.
    const auto source = recordTables();
    const QString path = exportNow();

    // Replaces the current home with an empty one. The next two lines repeat for it what SetUp()
    // did for the first: open the database, then set the notifier.
    TestHome empty;
    AppDatabase::instance().connection();
    AlarmManager::instance().scheduler().setNotifier(std::make_unique<RecordingNotifier>());
    const DataExchange::ImportResult result = DataExchange::importJson(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(recordTables(), source);
    // Ten sample records plus the category added in this test. In an empty profile nothing is
    // newer than the file, so all that is read is also merged.
    EXPECT_EQ(result.totalRead(), 11);
    EXPECT_EQ(result.totalMerged(), 11);
    EXPECT_EQ(result.merged.at(QStringLiteral("KbCard")), 1);
    // Imported records travel with the next push like pulled ones: their stamps are kept.
    EXPECT_EQ(AppDatabase::instance().kbCardDao().getOne(card.id)->lastModified, card.lastModified);
    // The open task due in an hour is armed, as after a pull.
    EXPECT_EQ(AppDatabase::instance().todoEntryDao().getForEntry(1, 101).size(), 1u);
    // The search index, built once after the records went in, holds them and follows writes again.
    EXPECT_TRUE(empty.logText().contains(QStringLiteral("beginBulkLoad() - the index is built when the load ends.")));
    Connection& conn = AppDatabase::instance().connection();
    // The import loads in bulk and builds the index at the end; a matching trigger count shows
    // that the triggers which keep the index up to date are all there afterwards.
    EXPECT_EQ(SearchIndex::triggerCount(conn), SearchIndex::expectedTriggerCount());
    const std::vector<SearchHit> hits = SearchService::search(card.name);
    ASSERT_FALSE(hits.empty()) << card.name.toStdString();
    EXPECT_EQ(hits.front().id, card.id);
}

TEST_F(DataExchangeTest, ImportMergesLikeAPullNewerWinsAndDeletionsApply) {
    addSampleData();
    Json doc = read(exportNow());
    // The export is stamped at start(). Moving the clock a minute on first gives the local edit
    // and the local deletion below later times than the file's records.
    clock->advance(60000);

    // The local card is newer than the file's: it stays.
    card.name = QStringLiteral("newer here");
    AppDatabase::instance().kbCardDao().replaceOne(card);
    // The file's plan is newer than the local one: it wins.
    Json& plan = doc["tables"]["Plan"][0];
    plan["Title"] = "newer in the file";
    // Two minutes after start(), so later than both the local plan and the present clock time.
    plan["LastModified"] = start() + 120000;
    // Deleted here after the file was written: it does not come back.
    const KbLabel label = AppDatabase::instance().kbLabelDao().selectRecords("SELECT * FROM KbLabels").front();
    AppDatabase::instance().kbLabelDao().deleteOne(label);
    // A deletion in the file takes the record away here.
    const KbComment comment = AppDatabase::instance().kbCommentDao().selectRecords("SELECT * FROM KbComments").front();
    // The date is one second after the sample data was made, so the deletion is newer than the
    // comment it names and wins over it.
    doc["tables"]["Deletion"].push_back(
        Json{{"Type", 14}, {"Id", std::to_string(comment.id)}, {"DeletionDate", start() + 1000}});
    // A record only the file has arrives.
    Json extra = doc["tables"]["Plan"][0];
    extra["Id"] = 900;
    extra["Title"] = "only in the file";
    doc["tables"]["Plan"].push_back(extra);

    const DataExchange::ImportResult result = DataExchange::importJson(write(doc));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    AppDatabase& db = AppDatabase::instance();
    EXPECT_EQ(db.kbCardDao().getOne(card.id)->name, QStringLiteral("newer here"));
    EXPECT_EQ(db.planDao().getOne(100)->title, QStringLiteral("newer in the file"));
    EXPECT_EQ(db.planDao().getOne(100)->lastModified, start() + 120000);
    EXPECT_EQ(db.planDao().getOne(900)->title, QStringLiteral("only in the file"));
    EXPECT_FALSE(db.kbLabelDao().getOne(label.id).has_value());
    EXPECT_FALSE(db.kbCommentDao().getOne(comment.id).has_value());
    // Two plans count as merged, the changed plan 100 and the new plan 900. The card and the label
    // count 0 because the local edit and the local deletion are newer, so the numbers tell what
    // was applied and not what was read.
    EXPECT_EQ(result.merged.at(QStringLiteral("Plan")), 2);
    EXPECT_EQ(result.merged.at(QStringLiteral("KbCard")), 0);
    EXPECT_EQ(result.merged.at(QStringLiteral("KbLabel")), 0);
    EXPECT_EQ(result.merged.at(QStringLiteral("Deletion")), 1);
    // The merge was preceded by a backup of the data it changed.
    ASSERT_EQ(BackupStore::list().size(), 1u);
    EXPECT_EQ(BackupStore::list().front().reason, BackupReason::import);
    // Importing the same file again changes nothing more.
    EXPECT_EQ(DataExchange::importJson(home.file(QStringLiteral("import.json"))).totalMerged(), 0);
}

TEST_F(DataExchangeTest, BadFilesAreRefusedWithAClearErrorAndChangeNothing) {
    addSampleData();
    const QString good = exportNow();
    const Json doc = read(good);
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodText = goodFile.readAll();

    struct Case {
        const char* name;
        std::function<QByteArray()> file;
        // Matched as a substring, so the rest of the message may change without breaking the case.
        const char* says; // a part of the error
    };
    // Builds a file maker from a change. Each call edits a fresh copy of the export, so one case's
    // damage does not reach the next. The change is captured by value because the parameter is
    // gone by the time the returned function runs; doc is captured by reference and outlives the
    // cases.
    auto edited = [&doc](const std::function<void(Json&)>& change) {
        return [&doc, change] {
            Json copy = doc;
            change(copy);
            return QByteArray::fromStdString(copy.dump());
        };
    };
    // Entry numbers in the errors count from 1, so the damaged PlanTask at index 1 is reported as
    // entry 2. The integer beyond 64 bits, 18446744073709551615, fits an unsigned 64-bit number
    // but not the signed one the column holds.
    const Case cases[] = {
        {"empty file", [] { return QByteArray(); }, "not a complete JSON document"},
        {"truncated", [&] { return goodText.left(goodText.size() / 2); }, "not a complete JSON document"},
        {"not JSON", [] { return QByteArray("BEGIN:VCALENDAR\r\n"); }, "not a complete JSON document"},
        {"foreign JSON", [] { return QByteArray(R"({"tables": {}, "version": 1})"); }, "not an Orbit export"},
        {"an array", [] { return QByteArray("[1, 2, 3]"); }, "not an Orbit export"},
        {"wrong version", edited([](Json& d) { d["version"] = 2; }), "format version 2"},
        {"version as text", edited([](Json& d) { d["version"] = "1"; }), "no format version"},
        {"no tables", edited([](Json& d) { d.erase("tables"); }), "no tables"},
        {"unknown table", edited([](Json& d) { d["tables"]["Users"] = Json::array(); }), "unknown table \"Users\""},
        {"table not an array", edited([](Json& d) { d["tables"]["KbCard"] = Json::object(); }), "not an array"},
        {"id of another type", edited([](Json& d) { d["tables"]["Plan"][0]["Id"] = "100"; }),
         "\"Id\" is not an integer"},
        {"text of another type", edited([](Json& d) { d["tables"]["KbCard"][0]["Name"] = 5; }),
         "\"Name\" is not a string"},
        {"nested garbage", edited([](Json& d) {
             // The library turns a braced list of pairs that begin with a string into an object,
             // so Name becomes an object holding an array, where a string is required.
             d["tables"]["KbCard"][0]["Name"] = Json{{"x", Json::array({1, {{"y", 2}}})}};
         }),
         "KbCard entry 1"},
        {"fractional stamp", edited([](Json& d) { d["tables"]["PlanTask"][1]["LastModified"] = 1.5; }),
         "PlanTask entry 2"},
        {"integer beyond 64 bits",
         edited([](Json& d) { d["tables"]["KbList"][0]["CustomOrder"] = 18446744073709551615ull; }),
         "\"CustomOrder\" is not an integer"},
        {"missing field", edited([](Json& d) { d["tables"]["KbLabel"][0].erase("Color"); }), "lacks \"Color\""},
        {"unknown field", edited([](Json& d) { d["tables"]["KbComment"][0]["Secret"] = 1; }), "unknown member"},
        {"record as array", edited([](Json& d) {
             // The sample has one kanban, so the appended array is entry 2.
             d["tables"]["KbKanban"].push_back(Json::array({1, 2}));
         }),
         "KbKanban entry 2 is not an object"},
        {"zero id", edited([](Json& d) { d["tables"]["KbChecklist"][0]["Id"] = 0; }), "has no Id"},
        {"deletion of an unknown type", edited([](Json& d) {
             d["tables"]["Deletion"].push_back(Json{{"Type", 99}, {"Id", "1"}, {"DeletionDate", 5}});
         }),
         "unknown record type"},
        {"deletion id not a number", edited([](Json& d) {
             // The Id is a string, as it should be, but it only begins with a number. The whole
             // text has to be a record id.
             d["tables"]["Deletion"].push_back(Json{{"Type", 2}, {"Id", "1; DROP TABLE Plans"}, {"DeletionDate", 5}});
         }),
         "no record id"},
        {"deletion with a numeric id", edited([](Json& d) {
             // The number 100 would name an existing plan, yet it is refused because deletions
             // carry their id as text.
             d["tables"]["Deletion"].push_back(Json{{"Type", 2}, {"Id", 100}, {"DeletionDate", 5}});
         }),
         "Deletion entry 1"},
        // A bad entry after good ones: the good ones are not written either.
        {"bad last entry", edited([](Json& d) {
             d["tables"]["KbLabel"].push_back(Json{{"Id", "x"}});
         }),
         "KbLabel entry 2"},
    };
    // Taken without leaving out any column and with the deletions, so a change to local-only state
    // would show too. One snapshot serves all the cases, since none of them may change anything.
    const auto before = snapshot();
    for (const Case& c : cases) {
        const DataExchange::ImportResult result = DataExchange::importJson(write(c.file()));
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.says))) << c.name << ": " << result.error.toStdString();
        EXPECT_EQ(result.totalMerged(), 0) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    const DataExchange::ImportResult missing = DataExchange::importJson(home.file(QStringLiteral("nothing.json")));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("cannot be read")));
    // Refused files are refused before the backup that precedes a merge.
    EXPECT_TRUE(BackupStore::list().empty());
}

TEST_F(DataExchangeTest, AnExportThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    // The parent folders do not exist and the export does not create them, so it has to report the
    // failure through the result instead of throwing.
    const DataExchange::ExportResult result =
        DataExchange::exportJson(home.file(QStringLiteral("no/such/folder/x.json")));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("no/such/folder/x.json"))));
}
