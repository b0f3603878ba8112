#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmora {

// English ordinal suffixes by 0-based place, for places 1 to 9.
class OrdinalCases {
  public:
    static constexpr std::array<std::string_view, 9> GetOrdinalCases = {
        "st", "nd", "rd", "th", "th", "th", "th", "th", "th"};

    // "1st", "2nd", ... for a 0-based place; past the table the English rule goes on
    // (10th to 20th, 21st, 22nd, 23rd, 111th, ...).
    static std::string PlaceText(int place);
};

}  // namespace velmora
