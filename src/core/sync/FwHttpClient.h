#pragma once

namespace orbit {

// HTTP client of the synchronisation service.
class FwHttpClient {
public:
    static void initialize();
};

} // namespace orbit
