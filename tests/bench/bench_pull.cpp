// Pull throughput: the real client pulls 100,000 kanban cards from a local HTTPS server that serves
// answers of about 2,000,000 characters from memory, against a raw SQLite merge loop of the same
// records (prepared upsert, one transaction per answer, on a copy of the same empty database with its
// indices and full-text triggers) in the same run. Prints records/s and the
// ratio client / raw.
#include "support/TestHome.h"
#include "unit/sync/ScriptedServer.h"

#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/records/KbCard.h"
#include "core/db/records/RecordIo.h"
#include "core/sync/DataPuller.h"
#include "core/sync/HttpClient.h"
#include "core/sync/SyncPoints.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace orbit;
using JsonValue = nlohmann::ordered_json;

namespace {

constexpr qint64 kAnswerChars = 2000000;

KbCard makeCard(qint64 id, std::mt19937_64& rng) {
    KbCard c;
    c.id = id;
    c.kanbanId = 1000000000 + id % 50;
    c.listId = 2000000000 + id % 400;
    c.name = QStringLiteral("Card %1 review chapter").arg(id);
    c.description = QString(int(40 + rng() % 80), QLatin1Char('d'));
    c.frameColor = 0xFF336699;
    c.status = qint64(rng() % 2);
    c.customOrder = id;
    c.lastModified = 1600000000000 + id;
    return c;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 total = argc > 1 ? std::atoll(argv[1]) : 100000;

    // The records and the answers, built once in memory.
    std::mt19937_64 rng(42);
    std::vector<KbCard> cards;
    cards.reserve(std::size_t(total));
    for (qint64 i = 1; i <= total; ++i)
        cards.push_back(makeCard(20000000000 + i, rng));
    std::vector<std::string> answers;
    std::vector<std::size_t> batchEnds;
    {
        JsonValue data = JsonValue::array();
        qint64 size = 0;
        auto flush = [&](bool last, std::size_t end) {
            JsonValue entry{{"Table", "KbCard"},
                            {"SyncPoint", last ? 1600000000000 + total : 0},
                            {"Count", data.size()},
                            {"Done", last ? 1 : 0},
                            {"LastRecKey", JsonValue{{"LastModified", 0}, {"Id", 0}}},
                            {"Data", data}};
            JsonValue doc{{"Total", total}, {"Done", last ? 1 : 0}, {"Tables", JsonValue::array({entry})}};
            answers.push_back(JsonValue{{"rc", 0}, {"data", doc}}.dump());
            batchEnds.push_back(end);
            data = JsonValue::array();
            size = 0;
        };
        for (std::size_t i = 0; i < cards.size(); ++i) {
            JsonValue array = cards[i].toData();
            const qint64 n = compactLength(array) + 1;
            if (size + n >= kAnswerChars && !data.empty())
                flush(false, i);
            data.push_back(std::move(array));
            size += n;
        }
        flush(true, cards.size());
    }

    orbit::test::TestHome home;
    orbit::test::ScriptedServer server(/*keepAlive=*/true);
    std::atomic<std::size_t> served{0};
    server.setHandler([&](const orbit::test::ScriptedServer::Request&) {
        const std::size_t k = served++;
        // Served as stored: no per-request compression on the shared two cores.
        return orbit::test::ScriptedServer::Reply{200, answers[std::min(k, answers.size() - 1)], false,
                                                  "application/octet-stream"};
    });
    HttpClient::instance().setBaseUrl(server.url());
    HttpClient::instance().setPinnedCertificate(server.certificatePem());
    SharedPrefs::instance().setUid(QStringLiteral("bench"));
    SharedPrefs::instance().setLoginToken(QStringLiteral("token"));
    AppDatabase::instance().connection();
    // The raw loop gets the same, still empty database: tables, indices and full-text triggers.
    QTemporaryDir rawDir;
    const QString rawPath = rawDir.filePath(QStringLiteral("raw.sqlite"));
    AppDatabase::instance().connection().exec("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!QFile::copy(AppDatabase::instance().path(), rawPath))
        return std::fprintf(stderr, "cannot copy the database\n"), 1;

    // Transport and decoding alone (the same answers, nothing applied), to show where time goes; the pull
    // itself fetches the next answer while it merges the current one.
    const auto transportStart = std::chrono::steady_clock::now();
    for (std::size_t k = 0; k < answers.size(); ++k)
        if (!HttpClient::instance().post(QStringLiteral("/syncData/pullDataChange"), JsonValue::object()).ok)
            return std::fprintf(stderr, "transport failed\n"), 1;
    const double transportSeconds = seconds(transportStart);
    served = 0;

    // The client: requests, decoding, records, merge (one transaction per answer).
    SyncPoints points;
    DataPuller puller({}, points);
    const auto clientStart = std::chrono::steady_clock::now();
    const DataPuller::Result result = puller.pullChanges();
    const double clientSeconds = seconds(clientStart);
    const qint64 stored = AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM KbCards");
    if (result.code != 0 || stored != total) {
        std::fprintf(stderr, "pull failed: code %d, %lld of %lld records stored\n", result.code,
                     static_cast<long long>(stored), static_cast<long long>(total));
        return 1;
    }

    // The raw loop: the same table, pragmas and batches, values bound straight from memory.
    SQLite::Database raw(rawPath.toStdString(), SQLite::OPEN_READWRITE);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("PRAGMA synchronous=FULL");
    std::string columns, placeholders, updates;
    for (const auto& column : KbCard::columns()) {
        columns += std::string(columns.empty() ? "" : ", ") + column.name;
        placeholders += placeholders.empty() ? "?" : ", ?";
        if (std::string_view(column.name) != "Id")
            updates += std::string(updates.empty() ? "" : ", ") + column.name + " = excluded." + column.name;
    }
    SQLite::Statement upsert(raw, "INSERT INTO KbCards (" + columns + ") VALUES (" + placeholders +
                                      ") ON CONFLICT(Id) DO UPDATE SET " + updates +
                                      " WHERE KbCards.LastModified < excluded.LastModified");
    const auto rawStart = std::chrono::steady_clock::now();
    std::size_t begin = 0;
    for (std::size_t end : batchEnds) {
        SQLite::Transaction transaction(raw);
        for (std::size_t i = begin; i < end; ++i) {
            recordio::bind(upsert, cards[i]);
            upsert.exec();
            upsert.reset();
        }
        transaction.commit();
        begin = end;
    }
    const double rawSeconds = seconds(rawStart);

    const double clientRate = double(total) / clientSeconds;
    const double rawRate = double(total) / rawSeconds;
    std::printf("records                %lld in %zu answers of about %lld characters\n", static_cast<long long>(total),
                answers.size(), static_cast<long long>(kAnswerChars));
    std::printf("client pull            %.2f s  %.0f records/s\n", clientSeconds, clientRate);
    std::printf("  transport and JSON decoding alone %.2f s (the pull overlaps them with the merge)\n",
                transportSeconds);
    std::printf("raw SQLite merge loop  %.2f s  %.0f records/s\n", rawSeconds, rawRate);
    std::printf("ratio client/raw       %.2f\n", clientRate / rawRate);
    return 0;
}
