// Fuzz target for what the server sends: pull answers (their table entries and records) and the wire
// arrays of all ten record types and of deletions, applied to a real database as the pull applies
// them.
//
// Built with clang and libFuzzer only, in the sanitizer sub-build of this source tree
// (cmake/SanitizerSubBuild.cmake, cmake/SanitizerBuild.cmake), where orbit_core, this file and
// FuzzJsonMutator.cpp are compiled with -fsanitize=fuzzer-no-link,address,undefined and linked with
// -fsanitize=fuzzer,address,undefined, so coverage guidance and the sanitizers reach the JSON parsing,
// the records, the adapters and the DAOs. CTest runs it through RunLibFuzzer.cmake; by hand:
//   build/sanitize/fuzz_pull_answers_libfuzzer -dict=pull_answers.dict NEW_CORPUS_DIR fuzz_corpus
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/records/Deletion.h"
#include "core/sync/PullPostData.h"
#include "core/sync/PushPostData.h"
#include "core/sync/SyncTableAdapter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

using namespace orbit;

namespace {

// Inputs, those that were valid JSON, and records a table accepted: reported at exit, so that a corpus
// or mutator that stops reaching the pull shows (RunLibFuzzer.cmake checks them).
long inputCount = 0;
long parsedCount = 0;
long appliedCount = 0;

QTemporaryDir* home = nullptr;

void tearDown() {
    std::fprintf(stderr, "[ fuzz ] %ld inputs, %ld valid JSON, %ld records applied\n", inputCount, parsedCount,
                 appliedCount);
    AppDatabase::reset();
    SharedPrefs::reset();
    Log::close();
    delete home;
    home = nullptr;
}

// Builds the table's page from the arrays and merges it, exactly as the pull does with an answer.
void merge(SyncTableAdapter& adapter, const JsonValue& data) {
    std::optional<JsonValue> lastKey;
    const auto page = adapter.decodePulled(data, lastKey);
    page->apply(AppDatabase::instance().deletionDao().hasAny(), [] { ++appliedCount; });
}

// Every array is offered to every table, as a record of that kind would be.
void applyEverywhere(const JsonValue& array) {
    const JsonValue data = JsonValue::array({array});
    for (const auto& adapter : SyncTableAdapter::all())
        merge(*adapter, data);
}

void applyAnswer(JsonValue answer) {
    PullPostData document = PullPostData::fromJson(std::move(answer));
    JsonValue* tables = document.getTables();
    if (!tables || !tables->is_array())
        return;
    for (JsonValue& entry : *tables) {
        if (!entry.is_object())
            continue;
        auto table = entry.find("Table");
        auto data = entry.find("Data");
        if (table == entry.end() || !table->is_string() || data == entry.end() || !data->is_array())
            continue;
        if (SyncTableAdapter* adapter = SyncTableAdapter::find(QString::fromStdString(table->get<std::string>()))) {
            merge(*adapter, *data);
            continue;
        }
        for (const JsonValue& array : *data)
            if (array.is_array())
                applyEverywhere(array);
    }
}

} // namespace

// A private home for the process (tmpfs where there is one: every input writes and rolls back), with
// the log, the preferences and the database the pull writes to.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The application object lives as long as the process; Qt keeps a reference to argc.
    new QCoreApplication(*argc, *argv);
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    home = new QTemporaryDir(base + QStringLiteral("/orbit-fuzz-XXXXXX"));
    if (!home->isValid())
        std::abort();
    qputenv("ORBIT_HOME", home->path().toUtf8());
    qputenv("ORBIT_SECRET_STORE", "file");
    Log::initialize();
    SharedPrefs::initialize();
    AppDatabase::instance().connection();
    // Registered after the singletons came to be, so it runs before their destructors at exit.
    std::atexit(tearDown);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ++inputCount;
    JsonValue input = JsonValue::parse(data, data + size, nullptr, false);
    if (input.is_discarded())
        return 0;
    ++parsedCount;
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
