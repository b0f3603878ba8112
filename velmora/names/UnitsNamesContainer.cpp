/*
 * Reads a JSON list of names and rejects an empty list or a blank entry, so a container returned
 * by Load has at least one visible name.
 */
#include "velmora/names/UnitsNamesContainer.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"

namespace velmora {

UnitsNamesContainer UnitsNamesContainer::Load(const std::string& resourcePath) {
    const engine::JsonReader reader = engine::Resources::Reader(resourcePath);
    std::vector<std::string> names = reader.StringArray("names");
    if (names.empty())
        reader.Fail("names", "must hold at least one name");
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The index goes into the reported field, so a blank third entry is named names[2].
        if (names[i].find_first_not_of(" \t\r\n") == std::string::npos)
            reader.Fail("names[" + std::to_string(i) + "]", "must not be blank");
    }
    return UnitsNamesContainer(std::move(names));
}

const UnitsNamesContainer& UnitsNamesContainer::Default() {
    // If the load throws, the static stays uninitialised and the next call tries again.
    static const UnitsNamesContainer container = Load();
    return container;
}

}  // namespace velmora
