#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace engine {

// Configuration assets: assets/Resources/<resource path>.json, loaded once and cached.
// A missing or malformed file throws DataError naming the file.
class Resources {
  public:
    // Where the installed AppIdentity's assets are when nobody says: next to the executable
    // when it is installed (<prefix>/bin/<binary> finds <prefix>/share/<shareDirName>), else
    // the tree it was built from.
    static std::filesystem::path DefaultAssetsDir();
    // The rule itself, for a given executable; `builtFrom` is the source tree's assets.
    static std::filesystem::path AssetsDirFor(const std::filesystem::path& executable,
                                              const std::string& shareDirName,
                                              const std::filesystem::path& builtFrom);

    static void SetAssetsRoot(const std::filesystem::path& assetsDir);
    // Until one is set, the default for the identity installed now.
    static std::filesystem::path AssetsRoot();
    static std::filesystem::path FileFor(const std::string& resourcePath);

    static bool Exists(const std::string& resourcePath);
    static const nlohmann::json& Load(const std::string& resourcePath);
    static JsonReader Reader(const std::string& resourcePath);
    // Every asset directly inside a resource folder, sorted by file name.
    static std::vector<std::string> LoadAll(const std::string& folder);
    static void ClearCache() { cache_.clear(); }

    // Reads any JSON file, with the same error reporting.
    static nlohmann::json ReadJsonFile(const std::filesystem::path& file);

  private:
    static std::filesystem::path root_;
    static bool rootSet_;
    static std::map<std::string, nlohmann::json> cache_;
};

}  // namespace engine
