#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// JSON values appended to a kept string, written byte for byte as nlohmann's dump writes
// them (no ASCII escaping), so a file or line can be built without a tree and without an
// allocation once the string has grown.
namespace corvane::json_text {

// The text must be valid UTF-8, which the callers make sure of.
void AppendString(std::string& out, std::string_view text);
// A number that is not finite is written as null, as nlohmann writes it.
void AppendNumber(std::string& out, double x);
void AppendNumber(std::string& out, std::int64_t x);

}  // namespace corvane::json_text
