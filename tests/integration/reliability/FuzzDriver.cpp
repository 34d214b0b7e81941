// Deterministic driver of the pull-answer fuzz target: a seed corpus of valid answers and wire arrays,
// mutated by a seeded generator (byte flips, inserts, deletions, splices, type changes of JSON values),
// ORBIT_FUZZ_RUNS executions (default 100000). Same seed, same inputs: a failure replays exactly.
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

// The driver links against the fuzz target and calls it directly from its own main, one input at a
// time in this process. The target's return value is ignored; its two counters are read only after
// the loop, for the summary line and the exit code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern long orbitFuzzParsed;
extern long orbitFuzzApplied;

namespace {

// Holds bare row arrays, an object that wraps the same rows under "Tables", and an array of tables
// without rows. The list must not be empty, because main takes a random number modulo its size.
std::vector<std::string> seedCorpus() {
    const std::string plan = R"([7,1,"Plan \"x\"",3,1,1,1765000000000,"<p>d</p>",0,12,1765000000123,2,"m",2147483647])";
    const std::string card =
        R"([9,1,2,"card","",4282434047,0,"",0,0,0,0,0,0,0,0,"",0,0,16777215,1765000000000,"",0,0,0,0])";
    const std::string deletion = R"([2,"7",1765000000999])";
    std::vector<std::string> corpus{
        plan,
        card,
        deletion,
        R"([1,"Category",4282434047,0,1765000000000,0])",
        R"([12,9,"list",1,1765000000000,0])",
        R"({"Total":3,"Done":1,"Tables":[{"Table":"Deletion","SyncPoint":5,"Count":1,"Done":1,"LastRecKey":{"DeletionDate":0},"Data":[)" +
            deletion +
            R"(]},{"Table":"Plan","SyncPoint":5,"Count":1,"Done":0,"LastRecKey":{"LastModified":0,"Id":0},"Data":[)" +
            plan +
            R"(]},{"Table":"KbCard","SyncPoint":5,"Count":1,"Done":1,"LastRecKey":{"LastModified":0,"Id":0},"Data":[)" +
            card + "]}]}",
        R"([{"Table":"Plan","SyncPoint":12,"Done":1,"Data":[]},{"Table":"Deletion","SyncPoint":12,"Done":0,"Data":[]}])",
    };
    return corpus;
}

class Mutator {
public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}
    // Takes its input by value, so the corpus entry it came from stays unchanged. One to four
    // steps build on each other, and the position is drawn anew for each step because the length
    // may have changed.
    std::string mutate(std::string s, const std::vector<std::string>& corpus) {
        const int steps = pick(1, 4);
        for (int i = 0; i < steps; ++i) {
            const std::size_t at = s.empty() ? 0 : std::size_t(pick(0, int(s.size()) - 1));
            switch (pick(0, 7)) {
            case 0: // flip a byte
                if (!s.empty())
                    s[at] = char(s[at] ^ (1 << pick(0, 7)));
                break;
            case 1: // insert an interesting token
                s.insert(at, tokens_[std::size_t(pick(0, int(tokens_.size()) - 1))]);
                break;
            // erase stops at the end of the string: with 10 bytes, position 8 and a run of 16,
            // only 2 bytes go. The result may be empty, which is why the flip, delete and
            // duplicate cases test for it.
            case 2: // delete a run
                if (!s.empty())
                    s.erase(at, std::size_t(pick(1, 16)));
                break;
            case 3: { // splice a piece of another input
                const std::string& other = corpus[std::size_t(pick(0, int(corpus.size()) - 1))];
                const std::size_t from = std::size_t(pick(0, int(other.size()) - 1));
                s.insert(at, other.substr(from, std::size_t(pick(1, 64))));
                break;
            }
            case 4: // replace a digit run with an extreme number
                s.insert(at, numbers_[std::size_t(pick(0, int(numbers_.size()) - 1))]);
                break;
            // The copy goes in front of the original run: "abcdef" at 2 with length 3 becomes
            // "abcdecdef".
            case 5: // duplicate a run
                if (!s.empty())
                    s.insert(at, s.substr(at, std::size_t(pick(1, 32))));
                break;
            case 6: // random byte
                s.insert(s.begin() + std::ptrdiff_t(at), char(pick(0, 255)));
                break;
            default: // structural: change one JSON value's type
                s = retype(std::move(s));
                break;
            }
        }
        return s;
    }

private:
    // Both bounds are inclusive. The max covers an empty container, where size minus one is -1:
    // pick(0, -1) gives 0 instead of an invalid range. The standard leaves the distribution's
    // algorithm to the library, so a seed replays on the same standard library.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, std::max(lo, hi))(rng_); }
    std::string retype(std::string s) {
        // With exceptions off, malformed text yields a discarded value and comes back unchanged,
        // as happens when an earlier step has broken the JSON. The ordered type keeps object keys
        // in their input order when dumped.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(s, nullptr, false);
        if (j.is_discarded())
            return s;
        const nlohmann::ordered_json replacements[] = {nullptr,
                                                       true,
                                                       -1,
                                                       0,
                                                       "",
                                                       "9223372036854775807",
                                                       nlohmann::ordered_json::array(),
                                                       nlohmann::ordered_json::object(),
                                                       1.5,
                                                       9223372036854775807LL};
        // The upper bound must match the ten entries above.
        const auto& r = replacements[pick(0, 9)];
        // Collects a pointer to every value, root included, so the whole document can turn into a
        // bare null or number. For [1,[2]] that is four candidates. The pointers stay valid
        // because the tree changes only after the walk.
        std::vector<nlohmann::ordered_json*> nodes;
        std::vector<nlohmann::ordered_json*> stack{&j};
        while (!stack.empty()) {
            auto* n = stack.back();
            stack.pop_back();
            nodes.push_back(n);
            if (n->is_structured())
                for (auto& child : *n)
                    stack.push_back(&child);
        }
        *nodes[std::size_t(pick(0, int(nodes.size()) - 1))] = r;
        // dump throws on invalid UTF-8, but the parser has already rejected such text.
        return j.dump();
    }

    // All mutation choices share this one stream, so adding, removing or reordering a pick changes
    // the later inputs of a given seed.
    std::mt19937_64 rng_;
    // Includes a lone surrogate escape and 1e309, which is beyond the range of a double.
    const std::vector<std::string> tokens_{"[",
                                           "]",
                                           "{",
                                           "}",
                                           ",",
                                           ":",
                                           "\"",
                                           "null",
                                           "true",
                                           "-",
                                           "\\u0000",
                                           "\\ud800",
                                           "\"Table\":\"Plan\"",
                                           "\"Data\":[[",
                                           "\"Done\":1",
                                           "1e309"};
    // Values at or just past integer limits: 18446744073709551616 is one more than an unsigned
    // 64-bit integer holds, 2147483648 one more than a signed 32-bit one.
    const std::vector<std::string> numbers_{
        "0", "-1", "9223372036854775807", "-9223372036854775808", "18446744073709551616", "2147483648", "1e18", "-0"};
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Prefers a memory-backed directory, with the default temporary location as fallback. Both
    // objects outlive the shutdown calls below and remove their directories when main returns.
    QTemporaryDir home(QStringLiteral("/dev/shm/orbit-fuzz-XXXXXX"));
    QTemporaryDir fallback;
    // The environment is set before the first orbit call, so start-up already sees it.
    qputenv("ORBIT_HOME", (home.isValid() ? home.path() : fallback.path()).toUtf8());
    qputenv("ORBIT_SECRET_STORE", "file");
    orbit::Log::initalize();
    orbit::SharedPrefs::initialize();
    orbit::AppDatabase::instance().connection();

    const char* runsText = std::getenv("ORBIT_FUZZ_RUNS");
    const char* seedText = std::getenv("ORBIT_SEED");
    // Text that is not a number gives 0 runs, and the run then ends with exit code 1.
    const long runs = runsText ? std::atol(runsText) : 100000;
    const uint64_t seed = seedText ? std::strtoull(seedText, nullptr, 10) : 1;
    std::vector<std::string> corpus = seedCorpus();
    Mutator mutator(seed);
    // A different seed keeps the choice of corpus entry from repeating the mutator's number
    // sequence.
    std::mt19937_64 choose(seed ^ 0x9e3779b97f4a7c15ULL);
    const auto started = std::chrono::steady_clock::now();
    // Later inputs depend on earlier ones through the growing corpus, so a failure at run i needs
    // a replay from 0. Raising the run count leaves the earlier inputs as they were.
    for (long i = 0; i < runs; ++i) {
        std::string input = mutator.mutate(corpus[choose() % corpus.size()], corpus);
        // The length is passed along because a mutated input may contain zero bytes.
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        // Inputs that still parse join the corpus now and then, so mutations build on each other.
        if (i % 97 == 0 && corpus.size() < 400 && nlohmann::json::accept(input))
            corpus.push_back(std::move(input));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "[ fuzz ] " << runs << " executions (" << orbitFuzzParsed << " valid JSON, " << orbitFuzzApplied
              << " records applied), seed " << seed << ", 0 crashes, " << seconds << " s" << std::endl;
    // Shuts down in the reverse order of start-up, while the temporary directory still exists.
    orbit::AppDatabase::reset();
    orbit::SharedPrefs::reset();
    orbit::Log::close();
    // Most inputs must still reach the tables, or the run proves little.
    return orbitFuzzParsed > runs / 10 && orbitFuzzApplied > runs / 10 ? 0 : 1;
}
