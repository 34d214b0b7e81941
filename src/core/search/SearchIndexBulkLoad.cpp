#include "core/search/SearchIndexBulkLoad.h"

#include "core/search/SearchIndex.h"

namespace orbit {

SearchIndexBulkLoad::SearchIndexBulkLoad(Connection& conn) : conn_(conn), active_(SearchIndex::beginBulkLoad(conn)) {}

SearchIndexBulkLoad::~SearchIndexBulkLoad() {
    // install() logs its own failures and never throws; the next open tries again.
    if (active_)
        SearchIndex::install(conn_);
}

} // namespace orbit
