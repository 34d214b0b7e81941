#pragma once

namespace orbit {

class Connection;

// Holds the search index's triggers off for as long as it lives when the index is empty, and builds the
// index from the records when it ends, whichever way the work in between ends (see
// SearchIndex::beginBulkLoad).
class SearchIndexBulkLoad {
public:
    explicit SearchIndexBulkLoad(Connection& conn);
    ~SearchIndexBulkLoad();
    SearchIndexBulkLoad(const SearchIndexBulkLoad&) = delete;
    SearchIndexBulkLoad& operator=(const SearchIndexBulkLoad&) = delete;

    bool active() const { return active_; }

private:
    Connection& conn_;
    bool active_;
};

} // namespace orbit
