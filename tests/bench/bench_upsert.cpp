// Throughput of SyncDao::upsertIfNewer inside one transaction, beside a raw SQLite loop doing the same
// merge on the same schema, in one run. Usage: bench_upsert [records]
#include "core/base/FakeClock.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "support/TestHome.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace orbit;
using Clk = std::chrono::steady_clock;

namespace {

// The data depends only on `n`, so runs with the same count merge the same cards. Integer division
// groups them: 500 cards share a kanban and 50 share a list, which makes ten lists per kanban.
// Card 1234, for example, gets kanban 1600000000002 and list 1650000000024. Ids don't repeat, so
// in an empty table no card meets a conflict.
std::vector<KbCard> makeCards(int n) {
    std::vector<KbCard> cards;
    cards.reserve(n);
    for (int i = 0; i < n; ++i) {
        KbCard c;
        c.id = 1700000000000 + i;
        c.kanbanId = 1600000000000 + i / 500;
        c.listId = 1650000000000 + i / 50;
        c.name = QStringLiteral("Card number %1 with a realistic title").arg(i);
        c.description = QStringLiteral("<p>Some description text for card %1</p>").arg(i);
        c.frameColor = 4282435071;
        c.customOrder = 16777215;
        // Every third card has a reminder: card 3 gets 1700000180000, cards 4 and 5 get 0. The LL
        // suffix makes the product 64-bit; as an int it would overflow from card 35792 on.
        c.remindTime = i % 3 ? 0 : 1700000000000 + i * 60000LL;
        c.lastModified = 1700000000000 + i;
        cards.push_back(c);
    }
    return cards;
}

double seconds(Clk::time_point from) {
    return std::chrono::duration<double>(Clk::now() - from).count();
}

// `path` must name a new file. If it already held the same cards, their equal LastModified would
// make the upsert skip every one. The returned time covers the loop and its commit, not the setup.
double rawMerge(const QString& path, const std::vector<KbCard>& cards, bool withDeletionCheck) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // The journal mode can't change inside a transaction, so this comes before BEGIN.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    for (const std::string& sql : Schema::createTableStatements())
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // The same secondary indices as the program's file, so both sides maintain the same b-trees.
    for (const auto& table : MigrationHelper::ftsAndIndices())
        for (const std::string& index : table.indices)
            sqlite3_exec(db, index.c_str(), nullptr, nullptr, nullptr);
    // All three lists come from KbCard::columns(), in the order in which the loop below binds
    // values. Id is left out of the SET list because it is the conflict key.
    std::string columns, marks, set;
    for (const auto& c : KbCard::columns()) {
        columns += (columns.empty() ? "" : ", ") + std::string(c.name);
        marks += marks.empty() ? "?" : ", ?";
        if (std::string(c.name) != "Id")
            set += (set.empty() ? "" : ", ") + std::string(c.name) + " = excluded." + c.name;
    }
    // The comparison is strict: a card with the same LastModified as the stored row leaves that
    // row as it is.
    const std::string sql = "INSERT INTO KbCards (" + columns + ") VALUES (" + marks +
                            ") ON CONFLICT(Id) DO UPDATE SET " + set +
                            " WHERE KbCards.LastModified < excluded.LastModified";
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleted = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &upsert, nullptr);
    // SELECT EXISTS gives one row whether or not a deletion matches, so the loop reads column 0
    // straight after the step. A deletion dated exactly at the card's LastModified doesn't hold
    // the card back.
    sqlite3_prepare_v2(db, "SELECT EXISTS(SELECT 1 FROM Deletions WHERE Type = ? AND Id = ? AND DeletionDate > ?)", -1,
                       &deleted, nullptr);
    const auto start = Clk::now();
    // One transaction spans the loop; without it each upsert would commit, and sync, on its own.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const KbCard& card : cards) {
        if (withDeletionCheck) {
            const std::string id = std::to_string(card.id);
            sqlite3_bind_int64(deleted, 1, 11);
            sqlite3_bind_text(deleted, 2, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(deleted, 3, card.lastModified);
            sqlite3_step(deleted);
            const bool gone = sqlite3_column_int(deleted, 0) != 0;
            // The result has to be read before the reset, and the reset has to come before
            // `continue`, or the next card's binds would fail on a statement still in use.
            sqlite3_reset(deleted);
            if (gone)
                continue;
        }
        int i = 1;
        for (const auto& column : KbCard::columns()) {
            std::visit(
                [&](auto member) {
                    using T = std::remove_cvref_t<decltype(card.*member)>;
                    if constexpr (std::is_same_v<T, QString>) {
                        const QByteArray text = (card.*member).toUtf8();
                        // `text` is gone before the statement is stepped, so SQLite must take its
                        // own copy.
                        sqlite3_bind_text(upsert, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        sqlite3_bind_int(upsert, i, card.*member ? 1 : 0);
                    } else {
                        sqlite3_bind_int64(upsert, i, card.*member);
                    }
                },
                column.field);
            ++i;
        }
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // The clock is read before the close, which may checkpoint the WAL, so that work isn't
    // counted.
    const double s = seconds(start);
    sqlite3_finalize(upsert);
    sqlite3_finalize(deleted);
    sqlite3_close(db);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    test::TestHome home;
    ScopedFakeClock clock(1800000000000);
    const std::vector<KbCard> cards = makeCards(n);

    KbCardDao& dao = AppDatabase::instance().kbCardDao();
    AppDatabase::instance().connection(); // schema creation is not part of the measurement
    // The span matches rawMerge's: from opening the transaction to the end of its commit.
    auto start = Clk::now();
    {
        Transaction transaction;
        for (const KbCard& card : cards)
            dao.upsertIfNewer(card);
        transaction.commit();
    }
    const double dao_s = seconds(start);

    // Each raw run has its own file, so both start with an empty table.
    const double raw_s = rawMerge(home.file("raw.sqlite"), cards, false);
    const double rawChecked_s = rawMerge(home.file("raw_checked.sqlite"), cards, true);

    std::printf("records                          %d\n", n);
    std::printf("upsertIfNewer in one transaction      %10.0f records/s  (%.3f s)\n", n / dao_s, dao_s);
    std::printf("raw upsert loop                  %10.0f records/s  (%.3f s)\n", n / raw_s, raw_s);
    std::printf("raw loop with deletion check     %10.0f records/s  (%.3f s)\n", n / rawChecked_s, rawChecked_s);
    // The record count cancels out of the two rates, so the times stand inverted: 2 s raw against
    // 4 s for the DAO prints 0.50, half the raw speed.
    std::printf("upsertIfNewer / raw with check        %10.2f\n", rawChecked_s / dao_s);
    return 0;
}
