#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <unistd.h>

#include "velmora/game/VelmoraMain.h"
#include "velmora/levels/LevelBuildList.h"

namespace velmora {
namespace {

nlohmann::json Race(int level, std::uint64_t seed, AutoplayStyle style = AutoplayStyle::Skilled) {
    LaunchOptions options;
    options.autoplayStyle = style;
    options.headless = true;
    options.level = level;
    options.seed = seed;
    options.race = true;
    options.autoplay = true;
    options.maxSeconds = 180.0;
    // One folder per process: other test runs on the machine race the same levels.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora_race_" + std::to_string(::getpid()) + "_" + std::to_string(level) +
                      "_" + std::to_string(seed) + "_" + std::string(NameOf(style)));
    std::filesystem::remove_all(dir);
    options.saveDir = dir.string();
    nlohmann::json report;
    EXPECT_EQ(RunGame(options, &report), 0);
    std::filesystem::remove_all(dir);
    return report;
}

// Counted from the build list, so a newly added level is raced without a change here.
int ShippedLevels() {
    return static_cast<int>(
        LevelBuildList::Load(std::filesystem::path(VELMORA_DEFAULT_ASSETS_DIR) / "levels").size());
}

// Every shipped level, driven by the bots and the built-in player, ends with the whole
// field through the hoops, each place given once.
TEST(LevelRaceScenario, EveryLevelIsFinishedByTheWholeField) {
    const int levels = ShippedLevels();
    ASSERT_GE(levels, 4);
    for (int level = 1; level <= levels; ++level) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            const nlohmann::json r = Race(level, seed);
            ASSERT_EQ(r["levels"].size(), 1u);
            const auto& l = r["levels"][0];
            EXPECT_EQ(l["level"], level);
            // Below the limit given to Race, so the run ended by itself and was not cut off.
            EXPECT_LT(r["simulated_seconds"].get<double>(), 180.0);
            const auto& racers = l["racers"];
            ASSERT_EQ(racers.size(), 6u);
            std::set<int> places;
            int players = 0;
            for (const auto& racer : racers) {
                EXPECT_TRUE(racer["finished"].get<bool>()) << racer.dump();
                EXPECT_GE(racer["multiplier"].get<int>(), 1) << racer.dump();
                EXPECT_GE(racer["points"].get<double>(), 1.0) << racer.dump();
                EXPECT_FALSE(racer["name"].get<std::string>().empty());
                places.insert(racer["place"].get<int>());
                players += racer["player"].get<bool>();
            }
            // A set drops duplicates. With six racers, a place given twice would leave fewer than
            // six entries.
            EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6}));
            EXPECT_EQ(players, 1);
            EXPECT_TRUE(l.contains("result"));
        }
    }
}

// What the leaderboard would rank the player's finish by: points × multiplier, less for a
// lower place.
double Score(const nlohmann::json& report) {
    for (const auto& r : report["levels"][0]["racers"])
        if (r["player"].get<bool>()) {
            EXPECT_TRUE(r["finished"].get<bool>()) << r.dump();
            return r["points"].get<double>() * r["multiplier"].get<double>() /
                   r["place"].get<double>();
        }
    ADD_FAILURE() << "no player in " << report.dump();
    return 0.0;
}

// From the third level on the straight line runs into obstacles and off shifted roofs:
// holding the finger still gets there, but steering along a planned line earns more.
TEST(LevelRaceScenario, SteeringPaysWhereHoldingDoesNot) {
    for (int level = 3; level <= ShippedLevels(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        double held = 0.0, steered = 0.0;
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            held += Score(Race(level, seed, AutoplayStyle::Hold));
            steered += Score(Race(level, seed, AutoplayStyle::Skilled));
        }
        EXPECT_GT(steered, 2.0 * held);
    }
}

// The built-in player's style has dice of its own: the race it plays in is drawn the same
// (names, skins), whatever the style.
TEST(LevelRaceScenario, TheStyleDoesNotDrawFromTheGamesStream) {
    const auto field = [](const nlohmann::json& report) {
        std::set<std::string> out;
        for (const auto& r : report["levels"][0]["racers"])
            out.insert(r["name"].get<std::string>() + "/" + r["skin"].get<std::string>());
        return out;
    };
    const auto hold = Race(4, 3, AutoplayStyle::Hold);
    EXPECT_EQ(field(hold), field(Race(4, 3, AutoplayStyle::Skilled)));
    EXPECT_EQ(field(hold), field(Race(4, 3, AutoplayStyle::Careless)));
}

TEST(LevelRaceScenario, SameSeedSameReport) {
    nlohmann::json a = Race(2, 7), b = Race(2, 7);
    a.erase("wall_seconds");
    b.erase("wall_seconds");
    EXPECT_EQ(a, b);
    // Another seed must change the report, or the equality above would also hold for a game that
    // ignores its seed.
    nlohmann::json c = Race(2, 8);
    c.erase("wall_seconds");
    EXPECT_NE(a, c);
}

TEST(LevelRaceScenario, ALevelOutsideTheBuildListStopsWithAMessage) {
    LaunchOptions options;
    options.headless = true;
    options.level = 99;
    options.saveDir = (std::filesystem::temp_directory_path() / "velmora_race_bad").string();
    try {
        RunGame(options, nullptr);
        ADD_FAILURE() << "ran";
    } catch (const std::exception& e) {
        // The message has to name both the option and the rejected value.
        EXPECT_NE(std::string(e.what()).find("--level 99"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace velmora
