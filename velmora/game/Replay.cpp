#include "velmora/game/Replay.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

#ifndef VELMORA_VERSION
// Used when the build defines no version. Read compares this string for equality, so builds that
// both carry the fallback accept each other's replays.
#define VELMORA_VERSION "dev"
#endif

namespace velmora {

namespace {

engine::ReplayFormat Format() {
    return {ReplayFile::kFormat, ReplayFile::kFormatVersion, "Velmora", ReplayFile::GameVersion()};
}

// The game's own fields: the run's options and the levels it played.
nlohmann::json GameFields(const Replay& r) {
    nlohmann::json options = {{"race", r.race}, {"autoplay", r.autoplay}};
    // Older replays have no style and played the skilled way.
    if (r.autoplayStyle != AutoplayStyle::Skilled)
        options["autoplay_style"] = std::string(NameOf(r.autoplayStyle));
    if (r.level)
        options["level"] = *r.level;
    if (r.levels)
        options["levels"] = *r.levels;
    if (r.maxSeconds)
        options["max_seconds"] = *r.maxSeconds;
    return {{"options", options}, {"levels", r.levelsPlayed}};
}

}  // namespace

std::string ReplayFile::GameVersion() {
    return VELMORA_VERSION;
}

std::string ReplayFile::AssetsHash(const std::filesystem::path& assetsDir) {
    return engine::ReplayFile::AssetsHash(assetsDir);
}

void ReplayFile::Write(const std::filesystem::path& file, const Replay& replay) {
    engine::ReplayFile::Write(file, Format(), replay, GameFields(replay));
}

std::string ReplayFile::CannotWrite(const std::filesystem::path& file) {
    return engine::ReplayFile::CannotWrite(file);
}

Replay ReplayFile::Read(const std::filesystem::path& path, const std::string& assetsHash) {
    Replay out;
    const auto readGameFields = [&out](const nlohmann::json& doc, const engine::JsonReader& r) {
        const engine::JsonReader options = r.Object("options");
        out.race = options.Bool("race");
        out.autoplay = options.Bool("autoplay");
        if (options.Has("autoplay_style")) {
            const auto style = AutoplayStyleNamed(options.String("autoplay_style"));
            if (!style)
                options.Fail("autoplay_style", "must be \"skilled\", \"hold\" or \"careless\"");
            out.autoplayStyle = *style;
        }
        if (options.Has("level"))
            out.level = options.IntIn("level", 1, 1000);
        if (options.Has("levels"))
            out.levels = options.IntIn("levels", 1, 1000000);
        if (options.Has("max_seconds"))
            out.maxSeconds = options.Double("max_seconds");
        if (!doc.contains("levels") || !doc["levels"].is_array())
            r.Fail("levels", "expected a list of level numbers");
        const nlohmann::json& levels = doc["levels"];
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const auto level = engine::IntValue(levels[i]);
            if (!level)
                r.Fail(fmt::format("levels[{}]", i), levels[i].is_number_integer()
                                                         ? "is out of range"
                                                         : "expected a level number");
            out.levelsPlayed.push_back(*level);
        }
    };
    // The game's fields were read into out above; the engine's part is the rest.
    static_cast<engine::ReplayRecord&>(out) =
        engine::ReplayFile::Read(path, Format(), assetsHash, readGameFields);
    return out;
}

}  // namespace velmora
