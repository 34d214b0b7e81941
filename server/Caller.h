#pragma once

#include <cstdint>
#include <string>

namespace orbit::server {

// Who a token-checked request comes from.
struct Caller {
    int64_t accountId = 0;
    int64_t tokenId = 0;
    std::string email;
};

} // namespace orbit::server
