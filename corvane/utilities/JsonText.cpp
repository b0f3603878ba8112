/*
 * Appends JSON strings and numbers straight to the caller's buffer. Nothing is cleared and no
 * separators are added, so the caller supplies commas, colons and brackets.
 */
#include "corvane/utilities/JsonText.h"

#include <array>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace corvane::json_text {

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be
                // negative and wrongly escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    const auto u = static_cast<unsigned char>(c);
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, double x) {
    // JSON has no infinity or NaN, and the conversion below requires a finite value.
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    // The shortest text that reads back as the same double, in nlohmann's own layout.
    std::array<char, 64> buffer{};
    // No terminator is written, so the returned end marks how much to append.
    char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
    out.append(buffer.data(), end);
}

void AppendNumber(std::string& out, std::int64_t x) {
    // The longest value, the minimum int64, takes 20 characters with its sign, so the conversion
    // cannot run out of room.
    std::array<char, 24> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
    out.append(buffer.data(), r.ptr);
}

}  // namespace corvane::json_text
