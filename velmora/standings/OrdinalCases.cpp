#include "velmora/standings/OrdinalCases.h"

namespace velmora {

std::string OrdinalCases::PlaceText(int place) {
    const int number = place + 1;
    std::string_view suffix = "th";
    if (place >= 0 && place < static_cast<int>(GetOrdinalCases.size())) {
        suffix = GetOrdinalCases[static_cast<std::size_t>(place)];
    } else if (number > 0 && (number % 100 < 11 || number % 100 > 13)) {
        // Past the table the English rule goes on: 21st, 22nd, 23rd, but 11th to 13th.
        switch (number % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(number) + std::string(suffix);
}

}  // namespace velmora
