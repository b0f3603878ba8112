#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

std::filesystem::path Resources::root_ = VELMORA_DEFAULT_ASSETS_DIR;
std::map<std::string, nlohmann::json> Resources::cache_;

void Resources::SetAssetsRoot(const std::filesystem::path& assetsDir) {
    root_ = assetsDir;
    cache_.clear();
}

std::filesystem::path Resources::FileFor(const std::string& resourcePath) {
    return root_ / "Resources" / (resourcePath + ".json");
}

bool Resources::Exists(const std::string& resourcePath) {
    return std::filesystem::is_regular_file(FileFor(resourcePath));
}

nlohmann::json Resources::ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataError(file.string(), "", "cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        std::string why = e.what();
        // nlohmann prefixes "[json.exception.parse_error.101] parse error at line ..."
        if (auto p = why.find("] "); p != std::string::npos)
            why = why.substr(p + 2);
        throw DataError(file.string(), "", "is not valid JSON (" + why + ")");
    }
}

const nlohmann::json& Resources::Load(const std::string& resourcePath) {
    auto it = cache_.find(resourcePath);
    if (it != cache_.end())
        return it->second;
    const auto file = FileFor(resourcePath);
    if (!std::filesystem::is_regular_file(file))
        throw DataError(file.string(), "", "is missing (resource \"" + resourcePath + "\")");
    return cache_.emplace(resourcePath, ReadJsonFile(file)).first->second;
}

JsonReader Resources::Reader(const std::string& resourcePath) {
    return JsonReader(Load(resourcePath), FileFor(resourcePath).string());
}

std::vector<std::string> Resources::LoadAll(const std::string& folder) {
    std::vector<std::string> paths;
    const auto dir = root_ / "Resources" / folder;
    if (!std::filesystem::is_directory(dir))
        return paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        paths.push_back(folder + "/" + entry.path().stem().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths)
        Load(p);
    return paths;
}

}  // namespace engine
