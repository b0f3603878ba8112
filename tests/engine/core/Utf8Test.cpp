#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

TEST(Utf8, InvalidSequencesBecomeOneReplacementPerMaximalSubpart) {
    const std::string r = "\uFFFD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"plain", "plain"},
        {"Zo\u00EB \u20AC \U0001F3C0", "Zo\u00EB \u20AC \U0001F3C0"},  // 2, 3 and 4 bytes
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\x80\xBF", r + r},                  // lone continuation bytes
        {"\xC0\xAF", r + r},                  // overlong lead
        {"\xE0\x80\xAF", r + r + r},          // overlong three bytes
        {"\xED\xA0\x80", r + r + r},          // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\xE2\x82", r},                      // cut short at the end
        {"\xE2\x82x", r + "x"},               // cut short before ASCII
        {"\xF0\x9F\x8F", r},                  // four bytes cut short
        {"\xC3\xA9\xC3", "\u00E9" + r},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ValidUtf8(in), out) << in;
        EXPECT_EQ(IsValidUtf8(in), in == out) << in;
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(in)));
    }
}

TEST(Utf8, EmbeddedNulIsValidText) {
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(ValidUtf8(withNul), withNul);
}

}  // namespace
}  // namespace engine
