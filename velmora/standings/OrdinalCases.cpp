#include "velmora/standings/OrdinalCases.h"

namespace velmora {

std::string OrdinalCases::PlaceText(int place) {
    // The table covers nine racers; a larger field is outside the game's levels, but a
    // tenth racer must not read past the table.
    const std::string_view suffix = place >= 0 && place < static_cast<int>(GetOrdinalCases.size())
                                        ? GetOrdinalCases[place]
                                        : "th";
    return std::to_string(place + 1) + std::string(suffix);
}

}  // namespace velmora
