/*
 * Checks UTF-8 handling at two levels: AccountService::isPrintableUtf8 judges a whole name, and
 * Utf8::decode reads one sequence at an offset and reports its length and code point. The first is
 * driven by a table of named cases, the second by walking one string from sequence to sequence.
 */
#include "Utf8.h"
#include "AccountService.h"

#include <gtest/gtest.h>

#include <string>

using orbit::server::AccountService;
using orbit::server::Utf8;

namespace {

struct Utf8Case {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string text;
    bool printable;
};

class PrintableName : public ::testing::TestWithParam<Utf8Case> {};

// A user name is well-formed UTF-8 without control characters; each refusal below is one way to break that.
TEST_P(PrintableName, IsJudgedByItsBytes) {
    EXPECT_EQ(AccountService::isPrintableUtf8(GetParam().text), GetParam().printable);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PrintableName,
    ::testing::Values(
        Utf8Case{"ascii", "Ada Lovelace", true}, Utf8Case{"empty", "", true},
        Utf8Case{"two_to_four_bytes", "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80", true},
        Utf8Case{"highest_code_point", "\xf4\x8f\xbf\xbf", true}, Utf8Case{"after_the_C1_controls", "\xc2\xa0", true},
        Utf8Case{"tab", "a\tb", false}, Utf8Case{"delete", "a\x7f", false}, Utf8Case{"C1_control", "\xc2\x85", false},
        Utf8Case{"overlong_slash", "\xc0\xaf", false}, Utf8Case{"overlong_three_bytes", "\xe0\x80\xaf", false},
        Utf8Case{"surrogate", "\xed\xa0\x80", false}, Utf8Case{"past_the_last_code_point", "\xf4\x90\x80\x80", false},
        Utf8Case{"cut_short", "ab\xe4\xb8", false}, Utf8Case{"lone_continuation", "\x80", false},
        Utf8Case{"invalid_lead", "\xff", false}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(Utf8Decode, GivesTheLengthAndCodePoint) {
    const std::string text = "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80";
    const std::pair<std::size_t, uint32_t> expected[] = {{1, 'a'}, {2, 0xE9}, {3, 0x4E2D}, {4, 0x1F600}};
    std::size_t at = 0;
    for (const auto& [length, code] : expected) {
        const Utf8::Sequence sequence = Utf8::decode(text, at);
        EXPECT_EQ(sequence.length, length) << "at " << at;
        EXPECT_EQ(sequence.code, code) << "at " << at;
        // A length of 0 still moves on by one byte. With the expected lengths 1, 2, 3 and 4 the
        // walk ends at offset 10, the end of the text, where decode must report length 0.
        at += sequence.length ? sequence.length : 1;
    }
    EXPECT_EQ(Utf8::decode(text, text.size()).length, 0u);
}

} // namespace
