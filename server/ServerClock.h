#pragma once

#include <cstdint>

namespace orbit::server {

// Wall-clock time in milliseconds since the Unix epoch: the unit of records' stamps and sync points.
class ServerClock {
public:
    static int64_t nowMs();
};

} // namespace orbit::server
