// Search over 100,000 generated records (orbit-cli's sample data: all ten tables): the median and the
// worst of 50 varied queries (words, parts of words, several words, one and two characters, misses),
// each the way a screen runs it (SearchService::search, limit 100, results resolved and cut into
// snippets). Then the cost of keeping the index: the pull's merge of 100,000 cards (newer-wins upsert,
// one transaction per 2,000 records, as one pull answer) into a database with the index's triggers and
// into one without them, first as new records, then as newer versions of the same records.
//
// Usage: bench_search [RECORDS]
#include "cli/SampleDataGenerator.h"
#include "support/TestHome.h"

#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/search/SearchIndex.h"
#include "core/search/SearchService.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace orbit;

namespace {

constexpr qint64 kMergeRecords = 100000;
constexpr qint64 kAnswerRecords = 2000;

double millisecondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

const QStringList& queries() {
    static const QStringList list{// Whole words of the generated texts: each is in many thousands of records.
                                  "review", "chapter", "garden", "release", "budget", "vocabulary", "meeting", "design",
                                  "draft", "travel", "lesson", "backlog", "notes", "invoice", "workout", "reading",
                                  // Parts of words, in any letter case.
                                  "hapt", "UDGE", "ocab", "revi", "eeti", "ackl", "voic", "orko", "eadi", "rave", "ssi",
                                  // Several words.
                                  "review chapter", "garden budget", "draft notes lesson", "travel invoice",
                                  "design meeting", "reading workout backlog", "Release Vocabulary",
                                  // One and two characters: the bounded scan.
                                  "e", "a", "x", "re", "ga", "zz", "計劃", "学",
                                  // Nothing to find.
                                  "zebra", "quantum", "計劃表", "review zebra", "\"AND\"", "NEAR(", "colour",
                                  "backlogs"};
    return list;
}

struct Timing {
    double median = 0;
    double worst = 0;
    QString worstQuery;
};

Timing runQueries(std::size_t& totalHits) {
    std::vector<double> times;
    Timing timing;
    for (const QString& query : queries()) {
        const auto start = std::chrono::steady_clock::now();
        totalHits += SearchService::search(query).size();
        const double ms = millisecondsSince(start);
        times.push_back(ms);
        if (ms > timing.worst) {
            timing.worst = ms;
            timing.worstQuery = query;
        }
    }
    std::sort(times.begin(), times.end());
    timing.median = (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    return timing;
}

std::vector<KbCard> mergeCards(qint64 count, qint64 version) {
    std::mt19937_64 rng(7);
    static const char* const words[] = {"review", "chapter", "garden", "release", "budget", "meeting", "notes"};
    std::vector<KbCard> cards;
    cards.reserve(std::size_t(count));
    for (qint64 i = 1; i <= count; ++i) {
        KbCard c;
        c.id = 30000000000 + i;
        c.kanbanId = 1000000000 + i % 50;
        c.listId = 2000000000 + i % 400;
        c.name =
            QStringLiteral("%1 %2 %3").arg(QLatin1String(words[rng() % 7]), QLatin1String(words[rng() % 7])).arg(i);
        c.description = QStringLiteral("%1 %2 version %3")
                            .arg(QLatin1String(words[rng() % 7]), QLatin1String(words[rng() % 7]))
                            .arg(version);
        c.customOrder = i;
        c.lastModified = 1600000000000 + version * 1000000 + i;
        cards.push_back(c);
    }
    return cards;
}

// Merges the cards as the pull does, an answer of kAnswerRecords at a time; milliseconds.
double merge(const std::vector<KbCard>& cards) {
    KbCardDao& dao = AppDatabase::instance().kbCardDao();
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at < cards.size(); at += std::size_t(kAnswerRecords)) {
        Transaction transaction;
        const std::size_t end = std::min(cards.size(), at + std::size_t(kAnswerRecords));
        for (std::size_t i = at; i < end; ++i)
            dao.upsertIfNewerWithoutDeletions(cards[i]);
        transaction.commit();
    }
    // The index's share is taken after the writes (in the program, in the background); it counts here.
    SearchIndex::catchUp(AppDatabase::instance().connection());
    return millisecondsSince(start);
}

struct MergeTiming {
    double inserted = 0;
    double updated = 0;
};

MergeTiming mergeRun(bool withIndex) {
    test::TestHome home;
    Connection& conn = AppDatabase::instance().connection();
    if (!withIndex)
        for (const std::string& sql : SearchIndex::dropTriggerStatements())
            conn.exec(sql);
    MergeTiming timing;
    timing.inserted = merge(mergeCards(kMergeRecords, 1));
    timing.updated = merge(mergeCards(kMergeRecords, 2));
    return timing;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 records = argc > 1 ? std::atoll(argv[1]) : 100000;

    {
        test::TestHome home;
        auto start = std::chrono::steady_clock::now();
        SampleDataGenerator(1).generate(records);
        Connection& conn = AppDatabase::instance().connection();
        SearchIndex::catchUp(conn);
        const double generated = millisecondsSince(start);
        std::printf("records: %lld generated in %.0f ms (index entries: %lld)\n", static_cast<long long>(records),
                    generated, static_cast<long long>(conn.queryInt("SELECT COUNT(*) FROM orbit_search_entries")));
        std::size_t hits = 0;
        runQueries(hits); // warms the page cache and the prepared statements
        hits = 0;
        const Timing timing = runQueries(hits);
        std::printf("search: %lld queries, median %.2f ms, worst %.2f ms (\"%s\"), %zu results in all\n",
                    static_cast<long long>(queries().size()), timing.median, timing.worst,
                    timing.worstQuery.toUtf8().constData(), hits);
    }

    const MergeTiming without = mergeRun(false);
    const MergeTiming with = mergeRun(true);
    std::printf("pull merge of %lld cards, new records: %.0f ms without the index triggers, %.0f ms with "
                "(+%.0f %%, its catch-up included)\n",
                static_cast<long long>(kMergeRecords), without.inserted, with.inserted,
                100.0 * (with.inserted - without.inserted) / without.inserted);
    std::printf("pull merge of %lld cards, newer versions: %.0f ms without the index triggers, %.0f ms with "
                "(+%.0f %%, its catch-up included)\n",
                static_cast<long long>(kMergeRecords), without.updated, with.updated,
                100.0 * (with.updated - without.updated) / without.updated);
    return 0;
}
