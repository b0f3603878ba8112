/*
 * Shuffles a copy of the name list in Awake and walks it with a class-level index, so a later
 * Awake replaces the order for all callers.
 */
#include "velmora/names/UnitsNamesManager.h"

#include "corvane/utilities/Shuffle.h"
#include "velmora/names/UnitsNamesContainer.h"

namespace velmora {

std::vector<std::string> UnitsNamesManager::names;
int UnitsNamesManager::currentNameIndex = 0;

void UnitsNamesManager::Awake() {
    const UnitsNamesContainer& container =
        unitsNamesContainer ? *unitsNamesContainer : UnitsNamesContainer::Default();
    std::vector<std::string> copy = container.GetUnitsNames();
    corvane::Shuffle(copy);
    names = std::move(copy);
    currentNameIndex = 0;
}

std::string UnitsNamesManager::GetUnitName() {
    if (names.empty())
        return {};
    // With 3 names, index 3 wraps to 0 and the fourth caller gets the first name again.
    const std::string& name = names[static_cast<std::size_t>(currentNameIndex) % names.size()];
    ++currentNameIndex;
    return name;
}

}  // namespace velmora
