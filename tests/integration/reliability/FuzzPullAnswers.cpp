// Fuzz target for what the server sends: pull answers (their table entries and records) and the wire
// arrays of all ten record types and of deletions, applied to a real database as the pull applies
// them. Built two ways: with libFuzzer (clang, -fsanitize=fuzzer) where that links, and as the
// deterministic driver FuzzDriver.cpp that CTest runs.
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/records/Deletion.h"
#include "core/sync/PullPostData.h"
#include "core/sync/PushPostData.h"
#include "core/sync/SyncTableAdapter.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>

using namespace orbit;

// Inputs that were valid JSON, and records a table accepted: the driver reports them, so that a
// corpus or mutator that stops reaching the pull shows.
long orbitFuzzParsed = 0;
long orbitFuzzApplied = 0;

namespace {

void count(const std::optional<Json>& applied) {
    if (applied)
        ++orbitFuzzApplied;
}

// Every array is offered to every table, as a record of that kind would be.
void applyEverywhere(const Json& array) {
    for (const auto& adapter : SyncTableAdapter::all())
        count(adapter->applyPulled(array));
    (void)Deletion::fromData(array);
}

void applyAnswer(Json answer) {
    PullPostData document = PullPostData::fromJson(std::move(answer));
    Json* tables = document.getTables();
    if (!tables || !tables->is_array())
        return;
    for (Json& entry : *tables) {
        if (!entry.is_object())
            continue;
        auto table = entry.find("Table");
        auto data = entry.find("Data");
        if (table == entry.end() || !table->is_string() || data == entry.end() || !data->is_array())
            continue;
        SyncTableAdapter* adapter = SyncTableAdapter::find(QString::fromStdString(table->get<std::string>()));
        for (const Json& array : *data) {
            if (!array.is_array())
                continue;
            if (adapter)
                count(adapter->applyPulled(array));
            else
                applyEverywhere(array);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Json input = Json::parse(data, data + size, nullptr, false);
    if (input.is_discarded())
        return 0;
    ++orbitFuzzParsed;
    // Nothing of an input outlives it: every write is rolled back.
    Transaction transaction(AppDatabase::instance().connection());
    try {
        if (input.is_object()) {
            applyAnswer(std::move(input));
        } else if (input.is_array()) {
            applyEverywhere(input);
            (void)PushPostData::fromArray(input);
        }
    } catch (const std::exception&) {
        // A malformed document is refused by an exception, which ends the synchronisation run.
    }
    return 0;
}
