#include "core/search/SearchService.h"

#include "core/db/AppDatabase.h"
#include "core/db/records/Plan.h"
#include "core/search/SearchIndex.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <string>

namespace orbit {

namespace {

// A word this long or longer is a trigram query; a shorter one is scanned for.
constexpr int kTrigram = 3;
constexpr int kSnippetWidth = 80;
const QString kEllipsis = QStringLiteral("…");

int characters(const QString& word) {
    return int(word.toUcs4().size());
}

// A LIKE pattern that finds `word` anywhere, with LIKE's own wildcards taken literally.
std::string likePattern(const QString& word) {
    QString escaped;
    for (const QChar c : word) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return (QLatin1Char('%') + escaped + QLatin1Char('%')).toStdString();
}

std::string param(int index) {
    return "?" + std::to_string(index);
}

std::string likeOn(const char* column, int index) {
    return std::string("e.") + column + " LIKE " + param(index) + " ESCAPE '\\'";
}

// How many of the newest entries a query reads in recency order before it gives that up for a scan. A
// word in many titles (a single letter, a common word) fills the results well within it; a rare one would
// otherwise walk the whole index and fetch every entry out of order, slower than one scan in table order.
constexpr int kRecentEntries = 2000;

// The SQL conditions of a query: only fragments of our own and numbered parameters, never user text.
// ?1 is the trigram query, ?2 onwards the LIKE pattern of each word.
struct Conditions {
    std::string inTitle; // every word in the title
    std::string found;   // the record matches
};

Conditions conditionsFor(const QStringList& words, bool useFullText) {
    Conditions c;
    // The unary + keeps the planner from answering the IN by rowid and sorting afterwards: the trigram
    // matches are looked up once and only tested against each entry of the walk.
    c.found = useFullText ? "+e.docid IN (SELECT rowid FROM orbit_search WHERE orbit_search MATCH ?1)" : "1";
    for (int i = 0; i < words.size(); ++i) {
        const int index = 2 + i;
        c.inTitle += (i ? " AND " : "") + likeOn("title", index);
        if (characters(words[i]) < kTrigram)
            c.found += " AND (" + likeOn("title", index) + " OR " + likeOn("body", index) + ")";
    }
    return c;
}

const char* const kColumns = "e.kind, e.rid, e.title, e.body, e.owner, e.modified";

// The entries in recency order, each with whether it matches; the limit is the last parameter. The trigram
// matches are told apart on the index alone, so only they are read; the words too short for trigrams
// have to be looked for in each entry's texts.
std::string recentStatement(const Conditions& c, bool useFullText, int parameters) {
    std::string sql = std::string("SELECT ") + kColumns + ", (" + c.inTitle + "), ";
    sql += useFullText ? "1" : "(" + c.found + ")";
    sql += " FROM orbit_search_entries e INDEXED BY orbit_search_entries_recency ";
    if (useFullText)
        sql += "WHERE " + c.found + " ";
    return sql + "ORDER BY e.modified DESC, e.docid DESC LIMIT " + param(parameters + 1);
}

// Every match ranked at once: the trigram matches by their rowids, or a scan in table order. Only the
// keys are sorted; the texts are read for the few entries kept.
std::string rankedStatement(const Conditions& c, bool useFullText, int parameters) {
    std::string ranked = "SELECT e.docid, e.modified, (" + c.inTitle + ") AS inTitle FROM ";
    if (useFullText)
        ranked += "orbit_search JOIN orbit_search_entries e ON e.docid = orbit_search.rowid "
                  "WHERE orbit_search MATCH ?1";
    else
        ranked += "orbit_search_entries e NOT INDEXED WHERE " + c.found;
    ranked += " ORDER BY inTitle DESC, e.modified DESC, e.docid DESC LIMIT " + param(parameters + 1);
    return std::string("SELECT ") + kColumns + ", k.inTitle FROM (" + ranked +
           ") k JOIN orbit_search_entries e ON e.docid = k.docid ORDER BY k.inTitle DESC, k.modified DESC, "
           "k.docid DESC";
}

struct Row {
    int kind;
    qint64 id;
    QString title;
    QString body;
    qint64 owner;
    qint64 modified;
    bool inTitle;
};

std::optional<QString> lookUpName(Connection& conn, const char* sql, qint64 id) {
    auto stmt = conn.prepare(sql);
    stmt->bind(1, static_cast<int64_t>(id));
    if (!stmt->executeStep())
        return std::nullopt;
    return QString::fromUtf8(stmt->getColumn(0).getText());
}

std::optional<QString> planTitle(Connection& conn, qint64 id) {
    return lookUpName(conn, "SELECT Title FROM Plans WHERE Id = ?", id);
}
std::optional<QString> kanbanName(Connection& conn, qint64 id) {
    return lookUpName(conn, "SELECT Name FROM KbKanbans WHERE Id = ?", id);
}
std::optional<QString> cardName(Connection& conn, qint64 id) {
    return lookUpName(conn, "SELECT Name FROM KbCards WHERE Id = ?", id);
}
std::optional<QString> kanbanNameOfCard(Connection& conn, qint64 cardId) {
    return lookUpName(conn, "SELECT k.Name FROM KbCards c JOIN KbKanbans k ON k.Id = c.KanbanId WHERE c.Id = ?",
                      cardId);
}

// Fills in where the hit opens and what it belongs to; false when that is gone.
bool resolve(Connection& conn, const Row& row, SearchHit& hit) {
    using Kind = SearchHit::Kind;
    using Opens = SearchHit::Opens;
    std::optional<QString> parent;
    switch (hit.kind) {
    case Kind::plan:
        hit.opens = Opens::plan;
        hit.planId = row.id;
        return true;
    case Kind::planTask:
        parent = planTitle(conn, row.owner);
        hit.opens = Opens::plan;
        hit.planId = row.owner;
        hit.taskId = row.id;
        break;
    case Kind::planCategory:
        hit.opens = Opens::planDestination;
        return true;
    case Kind::kanban:
        hit.opens = Opens::board;
        hit.kanbanId = row.id;
        return true;
    case Kind::list:
        parent = kanbanName(conn, row.owner);
        hit.opens = Opens::board;
        hit.kanbanId = row.owner;
        hit.listId = row.id;
        break;
    case Kind::card:
        // A card of the collection belongs to no kanban and still opens.
        hit.opens = Opens::card;
        hit.cardId = row.id;
        hit.context = SearchService::plainText(kanbanNameOfCard(conn, row.id).value_or(QString()));
        return true;
    case Kind::checklist:
    case Kind::checklistItem:
    case Kind::comment:
        parent = cardName(conn, row.owner);
        hit.opens = Opens::card;
        hit.cardId = row.owner;
        break;
    case Kind::label:
        // A label hangs below a card or a kanban.
        if ((parent = cardName(conn, row.owner))) {
            hit.opens = Opens::card;
            hit.cardId = row.owner;
        } else if ((parent = kanbanName(conn, row.owner))) {
            hit.opens = Opens::board;
            hit.kanbanId = row.owner;
        }
        break;
    }
    if (!parent)
        return false;
    hit.context = SearchService::plainText(*parent);
    return true;
}

bool containsAll(const QString& text, const QStringList& words) {
    return std::all_of(words.begin(), words.end(),
                       [&text](const QString& word) { return text.contains(word, Qt::CaseInsensitive); });
}

} // namespace

QStringList SearchService::terms(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList words;
    for (const QString& word : text.left(kMaxQueryLength).split(space, Qt::SkipEmptyParts)) {
        if (words.size() == kMaxTerms)
            break;
        if (!words.contains(word, Qt::CaseInsensitive))
            words << word;
    }
    return words;
}

QString SearchService::quoted(const QString& term) {
    QString inner = term;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString SearchService::plainText(const QString& stored) {
    return Plan::stripMarkup(stored).simplified();
}

std::vector<TextMark> SearchService::marks(const QString& text, const QStringList& terms) {
    std::vector<TextMark> found;
    for (const QString& term : terms) {
        if (term.isEmpty())
            continue;
        for (qsizetype at = text.indexOf(term, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(term, at + term.size(), Qt::CaseInsensitive))
            found.push_back({int(at), int(term.size())});
    }
    std::sort(found.begin(), found.end(), [](const TextMark& a, const TextMark& b) { return a.start < b.start; });
    std::vector<TextMark> merged;
    for (const TextMark& mark : found) {
        if (!merged.empty() && mark.start <= merged.back().start + merged.back().length) {
            TextMark& last = merged.back();
            last.length = std::max(last.length, mark.start + mark.length - last.start);
        } else {
            merged.push_back(mark);
        }
    }
    return merged;
}

QString SearchService::excerpt(const QString& text, const std::vector<TextMark>& textMarks, int width,
                               std::vector<TextMark>& excerptMarks) {
    excerptMarks.clear();
    if (text.size() <= width) {
        excerptMarks = textMarks;
        return text;
    }
    // The first match sits a third into the stretch, so the words before it give it a setting.
    const int size = int(text.size());
    const int first = textMarks.empty() ? 0 : textMarks.front().start;
    int start = std::max(0, first - width / 3);
    int end = std::min(size, start + width);
    start = std::max(0, end - width);
    // A cut never splits a character made of two UTF-16 units.
    if (start > 0 && text.at(start).isLowSurrogate())
        --start;
    if (end < size && text.at(end).isLowSurrogate())
        ++end;
    const QString prefix = start > 0 ? kEllipsis : QString();
    const QString suffix = end < size ? kEllipsis : QString();
    for (const TextMark& mark : textMarks) {
        const int from = std::max(mark.start, start);
        const int to = std::min(mark.start + mark.length, end);
        if (from < to)
            excerptMarks.push_back({from - start + int(prefix.size()), to - from});
    }
    return prefix + text.mid(start, end - start) + suffix;
}

std::vector<SearchHit> SearchService::search(const QString& text, int limit) {
    const QStringList words = terms(text);
    if (words.isEmpty() || limit <= 0)
        return {};
    QStringList longWords;
    for (const QString& word : words)
        if (characters(word) >= kTrigram)
            longWords << quoted(word);

    Connection& conn = AppDatabase::instance().connection();
    // Writes not yet taken into the index would be missing from the results.
    SearchIndex::catchUp(conn);
    const bool useFullText = !longWords.isEmpty();
    const Conditions conditions = conditionsFor(words, useFullText);
    const int parameters = 1 + int(words.size());
    const auto prepare = [&](const std::string& sql, int rowLimit) {
        auto stmt = conn.prepare(sql);
        if (useFullText)
            stmt->bind(1, longWords.join(QLatin1Char(' ')).toStdString());
        for (int i = 0; i < words.size(); ++i)
            stmt->bind(2 + i, likePattern(words[i]));
        stmt->bind(parameters + 1, rowLimit);
        return stmt;
    };
    const auto rowOf = [](auto& stmt) {
        return Row{stmt->getColumn(0).getInt(),
                   stmt->getColumn(1).getInt64(),
                   QString::fromUtf8(stmt->getColumn(2).getText()),
                   QString::fromUtf8(stmt->getColumn(3).getText()),
                   stmt->getColumn(4).getInt64(),
                   stmt->getColumn(5).getInt64(),
                   stmt->getColumn(6).getInt() != 0};
    };

    // Title matches rank first, each group newest first. Once the newest entries hold `limit` title
    // matches, nothing older can displace them; the same holds when they were all the entries there are.
    std::vector<Row> rows;
    {
        std::vector<Row> others;
        // A trigram query walks to the end if need be; a scan for short words gives up after the newest.
        const int toRead = useFullText ? -1 : kRecentEntries;
        int read = 0;
        auto stmt = prepare(recentStatement(conditions, useFullText, parameters), toRead);
        while (int(rows.size()) < limit && stmt->executeStep()) {
            ++read;
            if (stmt->getColumn(7).getInt() == 0)
                continue;
            const bool inTitle = stmt->getColumn(6).getInt() != 0;
            if (!inTitle && int(others.size()) >= limit)
                continue;
            (inTitle ? rows : others).push_back(rowOf(stmt));
        }
        if (int(rows.size()) >= limit || toRead < 0 || read < toRead) {
            for (Row& row : others) {
                if (int(rows.size()) >= limit)
                    break;
                rows.push_back(std::move(row));
            }
        } else {
            rows.clear();
            auto ranked = prepare(rankedStatement(conditions, useFullText, parameters), limit);
            while (ranked->executeStep())
                rows.push_back(rowOf(ranked));
        }
    }

    std::vector<SearchHit> hits;
    for (const Row& row : rows) {
        SearchHit hit;
        if (!SearchHit::kindOfTypeCode(row.kind, hit.kind))
            continue;
        const QString title = plainText(row.title);
        const QString body = plainText(row.body);
        // A word found only inside markup is not a match the person could see.
        if (!containsAll(title + QLatin1Char('\n') + body, words))
            continue;
        hit.id = row.id;
        hit.modified = row.modified;
        hit.inTitle = row.inTitle;
        if (!resolve(conn, row, hit))
            continue;
        if (title.isEmpty()) {
            // Nothing of its own to name it by: it is named by what it belongs to.
            hit.title = hit.context;
            hit.context.clear();
        } else {
            hit.title = title;
            hit.titleMarks = marks(title, words);
        }
        hit.snippet = excerpt(body, marks(body, words), kSnippetWidth, hit.snippetMarks);
        hits.push_back(std::move(hit));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) { return a.kind < b.kind; });
    return hits;
}

} // namespace orbit
