/*
 * Checks text for valid UTF-8 and repairs it where it is not. One scanner judges a single sequence
 * at a time, and both public functions walk the text with it: the check stops at the first bad
 * sequence, while the repair copies good ones and writes a replacement for each bad one. Good or
 * bad, every step moves on by at least one byte, so the walks end.
 */
#include "engine/core/Utf8.h"

#include <cstddef>

namespace engine {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence starting at text[i], or 0 with `subpart` set to the
// number of bytes the replacement stands for.
std::size_t ValidSequence(std::string_view text, std::size_t i, std::size_t& subpart) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    subpart = 1;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        if (lead == 0xF4)
            high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // subpart grows with each byte that fits. E2 82 41 fails at 41 with subpart 2: one replacement
    // covers E2 82, and 41 is then read again as a letter. Text that ends too early fails the same
    // way.
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size())
            return 0;
        const unsigned char b = byte(i + k);
        const bool ok = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!ok)
            return 0;
        subpart = k + 1;
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    std::size_t subpart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = ValidSequence(text, i, subpart);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    if (IsValidUtf8(text))
        return std::string(text);
    std::string out;
    // A replacement takes three bytes and may stand for one, so bad text can still outgrow this.
    out.reserve(text.size() + 8);
    std::size_t subpart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = ValidSequence(text, i, subpart);
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            i += subpart;
        }
    }
    return out;
}

}  // namespace engine
