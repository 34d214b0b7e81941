#pragma once

#include "core/base/JsonText.h"

namespace orbit {

// The outcome of one request: the answer's `data` (null when none), whether it succeeded, and the
// result code (0, the server's code, or a client code of HttpDefs).
struct HttpResult {
    JsonValue data;
    bool ok = false;
    int rc = 0;
};

} // namespace orbit
