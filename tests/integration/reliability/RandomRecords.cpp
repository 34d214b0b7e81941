/*
 * Makes random creates, edits and deletes in ten record tables, and reads those tables into a map
 * that can be compared. A table index known only at run time becomes a record type in dispatch(),
 * which then runs a template such as mutateTable() or addRows() for that type. The order of types
 * in Records defines the index, so mutate(), tableName() and snapshot() agree on it. Everything
 * works on the database that AppDatabase::instance() gives at the time of the call.
 */
#include "RandomRecords.h"

#include <SQLiteCpp/Statement.h>

#include <sstream>
#include <tuple>

namespace orbit::reliability {

namespace {

using Records = std::tuple<PlanCategory, Plan, PlanTask, KbKanban, KbList, KbCard, KbChecklist, KbChecklistItem,
                           KbComment, KbLabel>;

// The fold compares the index with each position and stops at the first match: index 2 calls
// f(PlanTask{}) and leaves the later types alone. The result type is taken from the first record
// type, so f must return something assignable to it for the others too.
template <class F, std::size_t... I> auto dispatchImpl(int index, F&& f, std::index_sequence<I...>) {
    using Result = decltype(f(std::tuple_element_t<0, Records>{}));
    // An index outside the tuple leaves this value as it is: a null pointer from tableName(), an
    // empty string from mutate().
    Result result{};
    ((index == int(I) ? (result = f(std::tuple_element_t<I, Records>{}), true) : false) || ...);
    return result;
}

// Calls f(R{}) for the record type at `index`.
template <class F> auto dispatch(int index, F&& f) {
    return dispatchImpl(index, std::forward<F>(f), std::make_index_sequence<std::tuple_size_v<Records>>{});
}

template <class R> std::vector<qint64> idsOf() {
    std::vector<qint64> ids;
    SQLite::Statement stmt(AppDatabase::instance().connection().database(),
                           std::string("SELECT Id FROM ") + R::kTable + " ORDER BY Id");
    while (stmt.executeStep())
        ids.push_back(stmt.getColumn(0).getInt64());
    return ids;
}

template <class R> void addRows(Snapshot& out) {
    SyncDao<R> dao;
    // The type code is part of the key because ids repeat across tables, all of them being drawn
    // from one pool.
    for (const R& r : dao.selectRecords(std::string("SELECT * FROM ") + R::kTable))
        out[{R::kTypeCode, r.id}] = nlohmann::json::parse(r.toData().dump());
}

} // namespace

const char* RandomRecords::tableName(int tableIndex) {
    return dispatch(tableIndex, [](auto r) { return decltype(r)::kTable; });
}

qint64 RandomRecords::randomId() {
    const int n = uniform(0, 39);
    // Forty ids in all: draws 0 to 35 give 1 to 36, and 36 to 39 give large ones, from
    // 1765000285084 to 1765000308841. Each parity has 18 small and 2 large ids, so setIdParity()
    // leaves 20.
    return n < 36 ? n + 1 : 1765000000000LL + n * 7919;
}

qint64 RandomRecords::randomNumber() {
    switch (uniform(0, 5)) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return randomId(); // a parent id: moves a child between parents
    case 3:
        return std::uniform_int_distribution<qint64>(-5, 1000)(rng_);
    case 4:
        return std::uniform_int_distribution<qint64>(0, 4'000'000'000'000LL)(rng_);
    default:
        return uniform(0, 3);
    }
}

QString RandomRecords::randomText() {
    static const QString alphabet = QStringLiteral("abcXYZ 019\"'\\/<>&;,.%\näöü中文記號😀\t");
    if (textLength_ > 0)
        return QString(textLength_, QChar(u'a' + uniform(0, 25)));
    const int length = uniform(0, 14);
    QString text;
    for (int i = 0; i < length; ++i) {
        const int at = uniform(0, int(alphabet.size()) - 1);
        const QChar c = alphabet[at];
        // The emoji takes two UTF-16 units, either of which can be drawn. The high one adds the
        // pair and the low one adds nothing, so no half gets into the text, which may end up
        // shorter than `length`.
        if (c.isSurrogate()) { // keep the emoji whole
            if (c.isHighSurrogate() && at + 1 < alphabet.size())
                text += alphabet.mid(at, 2);
            continue;
        }
        text += c;
    }
    return text;
}

template <class R> void RandomRecords::randomise(R& record, bool everyField) {
    // An edit changes this column plus about a quarter of the others. If it falls on a column
    // skipped below, the edit may change nothing.
    const int pick = uniform(0, int(R::columns().size()) - 1);
    int index = -1;
    for (const auto& column : R::columns()) {
        ++index;
        const std::string_view name = column.name;
        if (name == "Id" || name == "LastModified" || !column.onWire)
            continue;
        if (!everyField && index != pick && uniform(0, 3) != 0)
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    record.*member = randomText();
                else if constexpr (std::is_same_v<T, bool>)
                    record.*member = uniform(0, 1) == 1;
                else
                    record.*member = randomNumber();
            },
            column.field);
    }
}

template <class R> std::string RandomRecords::mutateTable() {
    SyncDao<R> dao;
    std::vector<qint64> ids = idsOf<R>();
    std::erase_if(ids, [this](qint64 id) { return !allowed(id); });
    const int kind = uniform(0, 99);
    // Out of 100 draws, 40 create, 38 edit and 22 delete. A table without allowed ids gets a
    // create whatever the draw; a create that finds no free id in 16 tries goes on to an edit, as
    // its draw is also below 78.
    if (kind < 40 || ids.empty()) {
        // A free id of the allowed ones; after a few taken ones the table is nearly full: edit instead.
        for (int attempt = 0; attempt < 16; ++attempt) {
            R record;
            record.id = randomId();
            if (!allowed(record.id) || dao.getOne(record.id))
                continue;
            randomise(record, true);
            dao.insertOne(record);
            return std::string("create ") + R::kTable + " " + std::to_string(record.id);
        }
        if (ids.empty())
            return std::string("nothing on ") + R::kTable;
    }
    // The ids were read from this table just above and nothing was written since, so getOne() is
    // dereferenced without a check.
    const qint64 id = ids[std::size_t(uniform(0, int(ids.size()) - 1))];
    R record = *dao.getOne(id);
    if (kind < 78) {
        randomise(record, false);
        dao.replaceOne(record);
        return std::string("edit ") + R::kTable + " " + std::to_string(id);
    }
    dao.deleteOne(record);
    return std::string("delete ") + R::kTable + " " + std::to_string(id);
}

std::string RandomRecords::mutate(int tableIndex) {
    return dispatch(tableIndex, [this](auto r) { return mutateTable<decltype(r)>(); });
}

Snapshot RandomRecords::snapshot() {
    Snapshot out;
    for (int i = 0; i < kTableCount; ++i)
        dispatch(i, [&out](auto r) {
            addRows<decltype(r)>(out);
            // dispatch() stores the callback's result, so the callback cannot return void; the
            // value is ignored.
            return 0;
        });
    return out;
}

// The first differences between two snapshots, for the failure message.
std::string RandomRecords::difference(const Snapshot& expected, const Snapshot& actual) {
    std::ostringstream out;
    int shown = 0;
    for (const auto& [key, value] : expected) {
        auto it = actual.find(key);
        if (it == actual.end())
            out << "  missing type " << key.first << " id " << key.second << "\n";
        else if (it->second != value)
            out << "  differs type " << key.first << " id " << key.second << ": " << value.dump() << " vs "
                << it->second.dump() << "\n";
        else
            continue;
        if (++shown == 5)
            return out.str();
    }
    // Only ids absent from `expected` raise the count here, and the limit of five covers both
    // loops: three lines from the first leave room for two. Equal snapshots give an empty string.
    for (const auto& [key, value] : actual)
        if (!expected.count(key) && ++shown <= 5)
            out << "  extra type " << key.first << " id " << key.second << "\n";
    return out.str();
}

} // namespace orbit::reliability
