/*
 * Turns the names in the level list into paths under the levels folder, in the order listed. A
 * name that is not a plain .json file name, or that has no file behind it, stops the load with a
 * DataError naming its entry.
 */
#include "velmora/levels/LevelBuildList.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"

namespace velmora {

std::vector<std::filesystem::path> LevelBuildList::Load(const std::filesystem::path& levelsDir) {
    const auto file = levelsDir / kFileName;
    if (!std::filesystem::is_regular_file(file))
        throw engine::DataError(file.string(), "", "is missing (the list of level files)");
    const nlohmann::json json = engine::Resources::ReadJsonFile(file);
    const engine::JsonReader r(json, file.string());
    const auto names = r.StringArray("levels");
    if (names.empty())
        r.Fail("levels", "is empty; the game needs at least one level");
    std::vector<std::filesystem::path> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A name such as "sub/a.json" is refused for its parent path, and "a.JSON" because the
        // extension must match exactly.
        const std::filesystem::path name(names[i]);
        // Counts from 0 as in the JSON array, so "levels[0]" in an error is scene 1.
        const std::string field = "levels[" + std::to_string(i) + "]";
        // Level names stay inside the levels folder.
        if (name.empty() || name.is_absolute() || name.has_parent_path() ||
            name.extension() != ".json")
            throw engine::DataError(
                file.string(), field,
                "must be a plain file name ending in .json (got \"" + names[i] + "\")");
        const auto path = levelsDir / name;
        if (!std::filesystem::is_regular_file(path))
            throw engine::DataError(file.string(), field,
                                    "names a file that does not exist: " + path.string());
        out.push_back(path);
    }
    return out;
}

}  // namespace velmora
