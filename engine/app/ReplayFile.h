#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/input/InputSystem.h"

namespace engine {

// What makes a replay this app's: the name and version of its format, the app's name for
// messages and the version of the build, which alone plays its replays back.
struct ReplayFormat {
    std::string name;
    int version = 1;
    std::string appName;
    std::string appVersion;
};

// The engine's part of one recorded run, enough to feed it again to the frame: which
// build and which assets made it, the seed, the save it started from, the step of every
// frame and every input event from outside with the frame it reached the app in.
struct ReplayRecord {
    struct Event {
        std::int64_t frame = 0;  // 0-based index of the frame the event is fed before
        InputSystem::ExternalEvent event;
    };
    std::string appVersion;
    std::string assetsHash;
    std::uint64_t seed = 0;
    std::optional<nlohmann::json> startSave;
    std::vector<float> steps;
    std::vector<Event> events;
};

// The replay file: one JSON document whose "checksum" covers everything else in it. The
// app adds fields of its own at the top level and reads them back.
class ReplayFile {
  public:
    // A hash of every file of an asset folder, names and contents.
    static std::string AssetsHash(const std::filesystem::path& assetsDir);

    // Throws DataError naming the file when it cannot be written. appFields is an object
    // whose members join the document's own.
    static void Write(const std::filesystem::path& file, const ReplayFormat& format,
                      const ReplayRecord& record,
                      const nlohmann::json& appFields = nlohmann::json::object());
    // Empty when Write could put a replay at file; otherwise why not. Leaves nothing behind.
    static std::string CannotWrite(const std::filesystem::path& file);
    // Reads and checks a replay of this format made with these assets; readAppFields reads
    // the app's own fields from the whole document (throwing DataError through the reader
    // it is given). Throws DataError with one clear message: unreadable, damaged (checksum
    // or form), made by another version, or recorded with other assets.
    using AppFieldsReader = std::function<void(const nlohmann::json& doc, const JsonReader& r)>;
    static ReplayRecord Read(const std::filesystem::path& file, const ReplayFormat& format,
                             const std::string& assetsHash,
                             const AppFieldsReader& readAppFields = {});
};

}  // namespace engine
