#pragma once

#include <QString>

#include <cstdint>
#include <map>

namespace orbit {

// Fills the ten synchronised tables with about `records` records through their data-access objects,
// stamped as local changes (so the next synchronisation pushes them). The same seed gives the same
// records (names, numbers, shape of the trees); ids are time-based like the program's own, and every
// child names an existing parent. All in one transaction.
class SampleDataGenerator {
public:
    explicit SampleDataGenerator(std::uint64_t seed) : seed_(seed) {}
    // Records written per SQL table.
    std::map<QString, qint64> generate(qint64 records);

private:
    std::uint64_t seed_;
};

} // namespace orbit
