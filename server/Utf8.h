#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orbit::server {

// UTF-8 as RFC 3629 allows it, one sequence at a time: what JSON text and account names may hold.
class Utf8 {
public:
    struct Sequence {
        std::size_t length = 0; // 0: no well-formed sequence starts there
        uint32_t code = 0;
    };

    // The sequence starting at `at`: over-long forms, surrogates, values past U+10FFFF and sequences cut
    // short by the end of `text` are not well formed.
    static Sequence decode(std::string_view text, std::size_t at);
};

} // namespace orbit::server
