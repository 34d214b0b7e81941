#pragma once

#include <QtGlobal>

#include <cstdint>
#include <string>
#include <vector>

namespace orbit {

class Connection;

// Notes the records of one large write (a board or a plan copied or deleted: thousands of rows in one
// transaction) for the search index with one statement per table, instead of one trigger run per row,
// which made such a write about half as slow again. While the batch lives, the triggers are off on this
// connection alone (every other connection, and any other program, keeps them) and the connection
// reports each row it writes to the batch. finish(), called before the transaction commits, writes the
// notes and turns the triggers back on; a batch destroyed unfinished (the operation failed, and its
// transaction rolls back) only turns them back on. A batch opened while another is open on the same
// connection does nothing: the outer one notes the whole.
class SearchNoteBatch {
public:
    explicit SearchNoteBatch(Connection& conn);
    ~SearchNoteBatch();
    SearchNoteBatch(const SearchNoteBatch&) = delete;
    SearchNoteBatch& operator=(const SearchNoteBatch&) = delete;

    void finish();

private:
    struct Written {
        std::string table;
        bool indexed = false;
        std::vector<std::int64_t> ids;
    };

    void note(const char* table, qint64 rowid);
    void stop();

    Connection& conn_;
    bool open_ = false;
    bool triggersWereOn_ = true;
    std::vector<Written> written_;
    Written* current_ = nullptr; // the table of the last row reported: rows come in runs of one table
};

} // namespace orbit
