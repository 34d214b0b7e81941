// Structure-aware mutations for the pull-answer fuzz target under libFuzzer. Byte mutations rarely turn
// one JSON value into another kind while the document stays valid, yet that is what a misbehaving
// server sends most plausibly: an object where a number belongs, null for a string, a fraction or an
// out-of-range number for a date, a record a column short. Half of the mutations of a valid document
// change its structure so; the rest are libFuzzer's own byte mutations (with the dictionary).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using JsonValue = nlohmann::ordered_json;

struct Place {
    JsonValue* node;
    JsonValue* parent; // nullptr for the document itself
    std::size_t index;
};

// One structural change to a valid document: a value becomes another kind, or an element is dropped
// or doubled (wire arrays a column short or long, a table entry twice).
bool mutateStructure(uint8_t* data, size_t& size, size_t maxSize, std::minstd_rand& rng) {
    JsonValue document = JsonValue::parse(data, data + size, nullptr, false);
    if (document.is_discarded())
        return false;
    static const JsonValue replacements[] = {nullptr,
                                             true,
                                             -1,
                                             0,
                                             "",
                                             "9223372036854775807",
                                             JsonValue::array(),
                                             JsonValue::object(),
                                             1.5,
                                             1.8e26,
                                             9223372036854775807LL,
                                             18446744073709551615ULL};
    std::vector<Place> places;
    std::vector<Place> pending{{&document, nullptr, 0}};
    while (!pending.empty()) {
        const Place place = pending.back();
        pending.pop_back();
        places.push_back(place);
        if (place.node->is_structured()) {
            std::size_t index = 0;
            for (JsonValue& child : *place.node)
                pending.push_back({&child, place.node, index++});
        }
    }
    const Place& place = places[rng() % places.size()];
    switch (place.parent ? rng() % 4 : 0) {
    case 1: // drop the element
        place.parent->erase(std::next(place.parent->begin(), std::ptrdiff_t(place.index)));
        break;
    case 2: // double an array element
        if (place.parent->is_array()) {
            const JsonValue copy = *place.node;
            place.parent->insert(std::next(place.parent->begin(), std::ptrdiff_t(place.index)), copy);
            break;
        }
        [[fallthrough]];
    default: // another kind of value
        *place.node = replacements[rng() % std::size(replacements)];
        break;
    }
    const std::string text = document.dump();
    if (text.size() > maxSize)
        return false;
    std::memcpy(data, text.data(), text.size());
    size = text.size();
    return true;
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::minstd_rand rng(seed);
    if (rng() % 2 == 0 && mutateStructure(data, size, maxSize, rng))
        return size;
    return LLVMFuzzerMutate(data, size, maxSize);
}
