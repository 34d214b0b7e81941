#include "Utf8.h"

namespace orbit::server {

Utf8::Sequence Utf8::decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    if (at >= text.size())
        return {};
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return {1, lead};
    // The second byte's range excludes the over-long forms (after E0 and F0), the surrogates (after ED) and
    // the values past U+10FFFF (after F4); every later byte is a plain continuation byte.
    std::size_t length = 0;
    uint32_t code = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned next = byte(k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return {};
        code = code << 6 | (next & 0x3F);
    }
    return {length, code};
}

} // namespace orbit::server
