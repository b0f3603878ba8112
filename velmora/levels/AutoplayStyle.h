#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// How the built-in player races: `Skilled` plans a line (boosts, around obstacles, to the
// best finish trampoline it can reach) and slips now and then, `Hold` holds the screen from
// the start and never steers, `Careless` drags the finger about at random.
enum class AutoplayStyle { Skilled, Hold, Careless };

constexpr std::string_view NameOf(AutoplayStyle style) {
    switch (style) {
        case AutoplayStyle::Skilled:
            return "skilled";
        case AutoplayStyle::Hold:
            return "hold";
        case AutoplayStyle::Careless:
            return "careless";
    }
    return "skilled";
}

inline std::optional<AutoplayStyle> AutoplayStyleNamed(std::string_view name) {
    for (AutoplayStyle s : {AutoplayStyle::Skilled, AutoplayStyle::Hold, AutoplayStyle::Careless})
        if (NameOf(s) == name)
            return s;
    return std::nullopt;
}

}  // namespace velmora
