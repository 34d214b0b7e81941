#pragma once

#include <cstdint>
#include <string>

namespace orbit::server {

// Who a token-checked request comes from.
struct Caller {
    int64_t accountId = 0;
    int64_t tokenId = 0;
    std::string email;
    // The token's last use is older than the refresh interval; the request's transaction refreshes it.
    bool staleUse = false;
};

} // namespace orbit::server
