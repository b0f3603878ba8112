#include "velmora/levels/LevelFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

#include <fmt/format.h>

#include "engine/core/JsonReader.h"
#include "engine/core/Resources.h"
#include "velmora/course/PieceRegistry.h"
#include "velmora/levels/LevelChecker.h"

namespace velmora {

namespace {

using engine::JsonReader;

// The position of a name is the number stored in LevelData::startGameState, so "PreGame" gives 2.
// LevelSceneBuilder casts that number straight to corvane::GameState, so the order here must stay
// the same as that enum's.
constexpr std::array<const char*, 6> kGameStates = {"None", "Menu",          "PreGame",
                                                    "Game", "LevelComplete", "LevelFailed"};

template <class Names>
std::string Join(const Names& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty())
            out += ", ";
        out += "\"" + std::string(n) + "\"";
    }
    return out;
}

std::string Join(std::initializer_list<const char*> names) {
    return Join<std::initializer_list<const char*>>(names);
}

// Checks each component on its own, with the limit itself allowed: with limit 100, [0, 7, -100]
// passes and [0, 7, -101] fails. The error names the whole field, not the component.
glm::vec3 Vec3In(const JsonReader& r, const std::string& key, float limit) {
    const glm::vec3 v = r.Vec3(key);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(v[i]) > limit)
            r.Fail(key, "must hold numbers between " + std::to_string(-limit) + " and " +
                            std::to_string(limit));
    return v;
}

glm::vec3 Vec3In(const JsonReader& r, const std::string& key, const glm::vec3& fallback,
                 float limit) {
    // The fallback is returned as it is, without the limit check, so the caller must pass one that
    // is already in range.
    return r.Has(key) ? Vec3In(r, key, limit) : fallback;
}

// Reads the points by hand from the raw JSON so that an error can name the exact entry, such as
// "spawnPoints[2]". An empty list is accepted here; how many points are needed is left to
// ReadPlatform.
std::vector<glm::vec3> PointList(const JsonReader& r, const std::string& key) {
    const auto& raw = r.Raw();
    // Tested before at(), which would otherwise throw the JSON library's own exception without the
    // level's file and field.
    if (!r.Has(key))
        r.Fail(key, "is missing");
    const auto& list = raw.at(key);
    if (!list.is_array())
        r.Fail(key, "must be a list of [x, y, z] points");
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = key + "[" + std::to_string(i) + "]";
        const auto& p = list[i];
        // The loop below runs only while ok holds, so an entry that is not a list, or has the
        // wrong length, is never indexed.
        bool ok = p.is_array() && p.size() == 3;
        for (std::size_t k = 0; ok && k < 3; ++k)
            ok = p[k].is_number();
        if (!ok)
            r.Fail(field, "must be a list of 3 numbers");
        glm::vec3 v(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        // A number such as 1e39 is valid JSON but too large for a float, so finiteness is tested
        // after the narrowing, not before.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            r.Fail(field, "must hold finite numbers");
        out.push_back(v);
    }
    return out;
}

// Points and pieces must stand on their platform's top.
void CheckOnTop(const JsonReader& r, const std::string& field, const glm::vec3& local,
                const glm::vec2& size) {
    // The size is the full extent and the point is relative to the centre, hence the halves: a 10
    // by 20 platform takes x from -5 to 5 and z from -10 to 10, edges included. size.y is the
    // length along z, and the height local.y is not tested here.
    if (std::fabs(local.x) > size.x * 0.5f || std::fabs(local.z) > size.y * 0.5f)
        r.Fail(field, "lies outside its platform (x within ±" + std::to_string(size.x * 0.5f) +
                          ", z within ±" + std::to_string(size.y * 0.5f) + ")");
}

LevelPiece ReadPiece(const JsonReader& r, const glm::vec2& platformSize) {
    const std::string prefab = r.String("prefab");
    const PieceRecord* record = PieceRegistry::Find(prefab);
    if (!record) {
        std::vector<std::string> names;
        for (const PieceRecord* known : PieceRegistry::All())
            names.push_back(known->prefab);
        r.Fail("prefab",
               "names no course piece (\"" + prefab + "\"); expected one of " + Join(names));
    }
    r.OnlyKeys([&](const std::string& key) { return record->Accepts(key); });
    LevelPiece piece;
    piece.record = record;
    piece.prefab = prefab;
    record->ReadValues(r, piece);
    piece.position = r.Vec3("position");
    CheckOnTop(r, "position", piece.position, platformSize);
    piece.yaw = r.Has("yaw") ? r.FloatIn("yaw", -360.0f, 360.0f) : 0.0f;
    return piece;
}

LevelPlatform ReadPlatform(const JsonReader& r, int amountEnemies) {
    LevelPlatform platform;
    platform.prefab = r.String("prefab");
    const std::string& p = platform.prefab;
    if (p == LevelFile::kStartPlatform) {
        platform.type = PlatformType::Start;
        r.OnlyKeys({"prefab", "position", "size", "depth", "respawnPoint", "pieces", "spawnPoints",
                    "backdropAlpha"});
    } else if (p == LevelFile::kFinishPlatform) {
        platform.type = PlatformType::Finish;
        r.OnlyKeys({"prefab", "position", "size", "depth", "respawnPoint", "pieces", "minDistance",
                    "trampolines", "trampolineSpacing", "trampolineZ", "landingDistance",
                    "finishSpawnPoints"});
    } else if (p == LevelFile::kBuildingPlatform) {
        platform.type = PlatformType::Building;
        r.OnlyKeys({"prefab", "position", "size", "depth", "respawnPoint", "pieces"});
    } else {
        r.Fail("prefab", "names no platform (\"" + p + "\"); expected one of " +
                             Join({LevelFile::kStartPlatform, LevelFile::kBuildingPlatform,
                                   LevelFile::kFinishPlatform}));
    }

    platform.position = Vec3In(r, "position", 10000.0f);
    platform.size = r.Vec2("size");
    if (platform.size.x < 2.0f || platform.size.y < 2.0f || platform.size.x > 200.0f ||
        platform.size.y > 1000.0f)
        r.Fail("size", "must be [width, length] with width 2 to 200 and length 2 to 1000");
    platform.depth = r.Has("depth") ? r.FloatIn("depth", 1.0f, 200.0f) : 30.0f;
    platform.respawnPoint = r.Vec3("respawnPoint");
    CheckOnTop(r, "respawnPoint", platform.respawnPoint, platform.size);
    // A racer comes back around this point and must drop onto the roof, not stand in it.
    if (platform.respawnPoint.y < LevelFile::kMinRespawnHeight)
        r.Fail("respawnPoint", fmt::format("must lie at least {} above its platform's top, for "
                                           "a racer brought back there to clear it (y is {})",
                                           LevelFile::kMinRespawnHeight, platform.respawnPoint.y) +
                                   " (rule: " + LevelChecker::kRespawnClear + ")");
    if (r.Has("pieces"))
        for (const auto& piece : r.Array("pieces"))
            platform.pieces.push_back(ReadPiece(piece, platform.size));

    if (platform.type == PlatformType::Start) {
        platform.spawnPoints = PointList(r, "spawnPoints");
        const std::size_t needed = static_cast<std::size_t>(amountEnemies) + 1;
        if (platform.spawnPoints.size() < needed)
            r.Fail("spawnPoints", "holds " + std::to_string(platform.spawnPoints.size()) +
                                      " points but amountEnemies " + std::to_string(amountEnemies) +
                                      " needs at least " + std::to_string(needed) +
                                      " (one for the player) (rule: " + LevelChecker::kSpawnPoints +
                                      ")");
        for (std::size_t i = 0; i < platform.spawnPoints.size(); ++i)
            CheckOnTop(r, "spawnPoints[" + std::to_string(i) + "]", platform.spawnPoints[i],
                       platform.size);
        platform.backdropAlpha =
            r.Has("backdropAlpha") ? r.FloatIn("backdropAlpha", 0.0f, 1.0f) : 0.85f;
    }
    if (platform.type == PlatformType::Finish) {
        platform.minDistance = r.FloatIn("minDistance", 0.0f, 1.0f);
        const auto trampolines = r.Array("trampolines");
        if (trampolines.empty())
            r.Fail("trampolines", "is empty; a finish needs at least one trampoline");
        for (const auto& t : trampolines) {
            t.OnlyKeys({"winMultiplier", "hoopHeight"});
            LevelFinishTrampoline ft;
            ft.winMultiplier = t.IntIn("winMultiplier", 1, 99);
            ft.hoopHeight = t.FloatIn("hoopHeight", 0.5f, 20.0f);
            platform.trampolines.push_back(ft);
        }
        platform.trampolineSpacing =
            r.Has("trampolineSpacing") ? r.FloatIn("trampolineSpacing", 1.5f, 20.0f) : 3.2f;
        platform.trampolineZ = r.Has("trampolineZ") ? r.FloatIn("trampolineZ", 1.0f, 100.0f) : 6.0f;
        platform.landingDistance =
            r.Has("landingDistance") ? r.FloatIn("landingDistance", 2.0f, 100.0f) : 9.0f;
        const float rowWidth =
            platform.trampolineSpacing * static_cast<float>(platform.trampolines.size());
        if (rowWidth > platform.size.x)
            r.Fail("trampolines",
                   std::to_string(platform.trampolines.size()) + " trampolines at spacing " +
                       std::to_string(platform.trampolineSpacing) +
                       " do not fit the platform's width " + std::to_string(platform.size.x));
        if (platform.trampolineZ + platform.landingDistance > platform.size.y)
            r.Fail("landingDistance", "puts the landing targets beyond the platform's far end");
        platform.finishSpawnPoints = PointList(r, "finishSpawnPoints");
        if (platform.finishSpawnPoints.empty())
            r.Fail("finishSpawnPoints", "is empty; a finish needs at least one spawn point");
        for (std::size_t i = 0; i < platform.finishSpawnPoints.size(); ++i)
            CheckOnTop(r, "finishSpawnPoints[" + std::to_string(i) + "]",
                       platform.finishSpawnPoints[i], platform.size);
    }
    return platform;
}

}  // namespace

LevelData LevelFile::Load(const std::filesystem::path& file) {
    const nlohmann::json json = engine::Resources::ReadJsonFile(file);
    return Parse(json, file.string());
}

LevelData LevelFile::Parse(const nlohmann::json& json, const std::string& file) {
    const JsonReader r(json, file);
    r.OnlyKeys({"name", "startGameState", "fadePrefab", "amountEnemies", "camera", "city", "bots",
                "theme", "platforms"});
    LevelData level;
    level.file = file;
    level.name = r.String("name");
    if (level.name.empty())
        r.Fail("name", "must not be empty");

    const std::string state = r.String("startGameState");
    const auto it = std::find_if(kGameStates.begin(), kGameStates.end(),
                                 [&](const char* s) { return state == s; });
    if (it == kGameStates.end())
        r.Fail("startGameState",
               "must be one of \"None\", \"Menu\", \"PreGame\", \"Game\", "
               "\"LevelComplete\", \"LevelFailed\" (got \"" +
                   state + "\")");
    level.startGameState = static_cast<int>(it - kGameStates.begin());

    level.fadePrefab = r.String("fadePrefab");
    static const std::array<std::string, 3> kFades = {"AlphaFade", "CircleFade", "DiagonalFade"};
    if (std::find(kFades.begin(), kFades.end(), level.fadePrefab) == kFades.end())
        r.Fail("fadePrefab",
               "must be one of \"AlphaFade\", \"CircleFade\", \"DiagonalFade\" (got \"" +
                   level.fadePrefab + "\")");
    level.amountEnemies = r.IntIn("amountEnemies", 0, 15);

    const JsonReader cam = r.Object("camera");
    cam.OnlyKeys(
        {"offset", "pitch", "fieldOfView", "xFollowSpeed", "yFollowSpeed", "zFollowSpeed"});
    level.camera.offset = Vec3In(cam, "offset", level.camera.offset, 100.0f);
    level.camera.pitch = cam.Has("pitch") ? cam.FloatIn("pitch", -89.0f, 89.0f) : 25.0f;
    level.camera.fieldOfView = cam.FloatIn("fieldOfView", 20.0f, 100.0f);
    level.camera.xFollowSpeed = cam.FloatIn("xFollowSpeed", 0.0f, 1000.0f);
    level.camera.yFollowSpeed = cam.FloatIn("yFollowSpeed", 0.0f, 1000.0f);
    level.camera.zFollowSpeed = cam.FloatIn("zFollowSpeed", 0.0f, 1000.0f);

    if (r.Has("city")) {
        const JsonReader city = r.Object("city");
        city.OnlyKeys({"rows", "spacing", "baseHeight"});
        level.city.rows = city.Has("rows") ? city.IntIn("rows", 0, 6) : level.city.rows;
        level.city.spacing =
            city.Has("spacing") ? city.FloatIn("spacing", 3.0f, 50.0f) : level.city.spacing;
        level.city.baseHeight = city.Has("baseHeight") ? city.FloatIn("baseHeight", 1.0f, 100.0f)
                                                       : level.city.baseHeight;
    }

    if (r.Has("bots")) {
        const JsonReader bots = r.Object("bots");
        bots.OnlyKeys({"speed", "mistakeChance", "mistakeSwerve", "mistakeSeconds"});
        LevelBots& b = level.bots;
        if (bots.Has("speed")) {
            const glm::vec2 speed = bots.Vec2("speed");
            if (!(speed.x >= 0.3f && speed.x <= speed.y && speed.y <= 2.0f))
                bots.Fail("speed",
                          "must be [least, most] shares of the bots' move force, "
                          "0.3 to 2.0 with least <= most");
            b.speedMin = speed.x;
            b.speedMax = speed.y;
        }
        b.mistakeChance =
            bots.Has("mistakeChance") ? bots.FloatIn("mistakeChance", 0.0f, 1.0f) : b.mistakeChance;
        b.mistakeSwerve = bots.Has("mistakeSwerve") ? bots.FloatIn("mistakeSwerve", 0.0f, 30.0f)
                                                    : b.mistakeSwerve;
        b.mistakeSeconds = bots.Has("mistakeSeconds") ? bots.FloatIn("mistakeSeconds", 0.0f, 5.0f)
                                                      : b.mistakeSeconds;
    }

    if (r.Has("theme"))
        level.theme = LevelTheme::Read(r.Object("theme"));

    const auto platforms = r.Array("platforms");
    if (platforms.size() < 2)
        r.Fail("platforms", "needs at least a start platform and a finish platform");
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        LevelPlatform p = ReadPlatform(platforms[i], level.amountEnemies);
        const std::string field = "platforms[" + std::to_string(i) + "].prefab";
        const bool first = i == 0, last = i + 1 == platforms.size();
        if (first && p.type != PlatformType::Start)
            throw engine::DataError(file, field, "the course must begin with a \"Start Platform\"");
        if (last && p.type != PlatformType::Finish)
            throw engine::DataError(file, field, "the course must end with a \"Finish Platform\"");
        if (!first && !last && p.type != PlatformType::Building)
            throw engine::DataError(file, field,
                                    "only the first platform may be a start and only the last "
                                    "a finish");
        // The course runs along +z: each platform begins after the ones before it end, or
        // stands beside them with open air between (a fork whose branches meet again).
        const float begin = p.position.z - p.size.y * 0.5f, end = p.position.z + p.size.y * 0.5f;
        for (std::size_t j = 0; j < level.platforms.size(); ++j) {
            const LevelPlatform& q = level.platforms[j];
            const float qBegin = q.position.z - q.size.y * 0.5f;
            const float qEnd = q.position.z + q.size.y * 0.5f;
            const std::string field = "platforms[" + std::to_string(i) + "].position";
            if (begin < qBegin)
                throw engine::DataError(
                    file, field,
                    fmt::format("begins at z {} before platforms[{}] (at z {}); platforms are "
                                "listed in course order",
                                begin, j, qBegin));
            const bool sideBySide =
                std::fabs(p.position.x - q.position.x) - 0.5f * (p.size.x + q.size.x) >= kForkGap;
            if (begin < qEnd && end > qBegin && !sideBySide)
                throw engine::DataError(
                    file, field,
                    fmt::format("overlaps platforms[{}]; the course runs along +z, so this one "
                                "must begin at z {} or later, or stand at least {} beside it",
                                j, qEnd, kForkGap));
            if (sideBySide && begin < qEnd && end > qBegin && (first || last))
                throw engine::DataError(file, field,
                                        "stands beside another platform; forks are for building "
                                        "roofs between the start and the finish");
        }
        level.platforms.push_back(std::move(p));
    }
    return level;
}

}  // namespace velmora
