#pragma once

#include <cstdint>

namespace corvane {

// FadeIn covers the screen (ends opaque), FadeOut uncovers it (ends transparent).
enum class FadeType : std::int32_t {
    FadeIn = 0,
    FadeOut = 1,
};

}  // namespace corvane
