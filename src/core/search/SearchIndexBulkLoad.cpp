#include "core/search/SearchIndexBulkLoad.h"

#include "core/search/SearchIndex.h"

namespace orbit {

SearchIndexBulkLoad::SearchIndexBulkLoad(Connection& conn) : conn_(conn), active_(SearchIndex::beginBulkLoad(conn)) {}

SearchIndexBulkLoad::~SearchIndexBulkLoad() {
    // The build logs its own failures and never throws; the next open finishes what it left.
    if (active_)
        SearchIndex::buildInSteps(conn_);
}

} // namespace orbit
