// The whole level loop, headless, as the built-in player plays it: menu, countdown, race,
// stage panel, leaderboard, continue, interstitial, next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "velmora/game/VelmoraMain.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct Loop {
    fs::path dir;
    explicit Loop(const std::string& name)
        : dir(fs::temp_directory_path() /
              ("velmora_loop_" + std::to_string(::getpid()) + "_" + name)) {
        fs::remove_all(dir);
    }
    ~Loop() { fs::remove_all(dir); }

    nlohmann::json Play(int levels, std::uint64_t seed, std::optional<int> level = {}) const {
        LaunchOptions options;
        options.level = level;
        options.headless = true;
        options.autoplay = true;
        options.levels = levels;
        options.seed = seed;
        options.saveDir = dir.string();
        nlohmann::json report;
        EXPECT_EQ(RunGame(options, &report), 0);
        return report;
    }
    nlohmann::json Save() const {
        std::ifstream in(dir / "save.json");
        return nlohmann::json::parse(in);
    }
    // Kept in the order the sink wrote the keys.
    std::vector<nlohmann::ordered_json> Analytics(const std::string& event) const {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(dir / "analytics" / "appmetrica.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::ordered_json::parse(line);
            if (j["event"] == event)
                lines.push_back(j["parameters"]);
        }
        return lines;
    }
};

// Skin asset names and their identifiers, from the shipped catalogue.
std::map<std::string, int> SkinIds() {
    std::map<std::string, int> ids;
    for (const auto& f :
         fs::directory_iterator(fs::path(VELMORA_DEFAULT_ASSETS_DIR) / "Resources" / "SkinsData"))
        if (f.path().extension() == ".json")
            ids[f.path().stem().string()] =
                nlohmann::json::parse(std::ifstream(f.path()))["skinId"].get<int>();
    return ids;
}

// First place pays five times, fourth twice, fifth and sixth once. The range check comes before
// the lookup, so a place outside 1 to 6 gives 1 instead of reading past the table.
float PlaceFactor(int place) {
    static const float kFactors[] = {5, 4, 3, 2, 1, 1};
    return place >= 1 && place <= 6 ? kFactors[place - 1] : 1.0f;
}

std::vector<std::string> Keys(const nlohmann::ordered_json& parameters) {
    std::vector<std::string> keys;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

TEST(LevelLoopScenario, FiveLevelsFromAnEmptySavePayProgressAndReport) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Loop loop("five_" + std::to_string(seed));
        const nlohmann::json r = loop.Play(5, seed);
        const auto& levels = r["levels"];
        ASSERT_EQ(levels.size(), 5u) << r.dump();
        double paid = 0.0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const auto& l = levels[i];
            SCOPED_TRACE("level entry " + std::to_string(i));
            EXPECT_EQ(l["stage"], static_cast<int>(i) + 1);
            const int place = l["player_place"];
            EXPECT_EQ(l["result"], place <= 3 ? "win" : "lose");
            nlohmann::json player;
            std::set<std::string> botSkins;
            for (const auto& racer : l["racers"]) {
                if (racer["player"])
                    player = racer;
                else
                    botSkins.insert(racer["skin"].get<std::string>());
            }
            ASSERT_FALSE(player.is_null());
            // Six racers, six skins: the bots' differ from each other and from the player's.
            EXPECT_EQ(botSkins.size(), 5u);
            EXPECT_EQ(botSkins.count(player["skin"].get<std::string>()), 0u);
            EXPECT_NE(player["skin"], "");
            const int multiplier = player["multiplier"];
            const double expected = player["points"].get<double>() *
                                    (multiplier == 0 ? 1 : multiplier) * PlaceFactor(place);
            EXPECT_DOUBLE_EQ(l["coins"].get<double>(), expected);
            paid += l["coins"].get<double>();
            EXPECT_GE(l["time"].get<int>(), 1);
            // The loop's own steps; a shop visit comes between the menu and the start.
            std::vector<std::string> steps;
            for (const auto& s : l["timeline"])
                if (s["step"] != "shop_opened" && s["step"] != "skin_bought" &&
                    s["step"] != "shop_closed")
                    steps.push_back(s["step"]);
            const std::vector<std::string> core = {
                "uncovered",          "menu",          "start",
                "countdown_done",     "player_scored", "stage_panel_closed",
                "leaderboard_opened", "continue"};
            ASSERT_GE(steps.size(), core.size());
            EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 8), core);
            if (i + 1 < levels.size()) {
                EXPECT_EQ(steps.back(), "next_level_loaded");
            }
        }
        // Purchases: one per shop visit, the cheapest skin the balance could buy, in the
        // level whose timeline shows it; the balance is what was paid minus their prices.
        const auto& purchases = r["purchases"];
        double spent = 0.0;
        std::size_t visits = 0;
        for (const auto& l : levels)
            for (const auto& s : l["timeline"])
                visits += s["step"] == "skin_bought" ? 1 : 0;
        ASSERT_EQ(purchases.size(), visits);
        EXPECT_GE(purchases.size(), 1u) << "a good player can buy a skin within five levels";
        std::set<std::string> bought;
        for (std::size_t i = 0; i < purchases.size(); ++i) {
            const auto& p = purchases[i];
            spent += p["price"].get<double>();
            bought.insert(p["skin"].get<std::string>());
            // Worn from the level it was bought in.
            const auto& level = levels[static_cast<std::size_t>(p["stage"].get<int>() - 1)];
            for (const auto& racer : level["racers"])
                if (racer["player"]) {
                    EXPECT_EQ(racer["skin"], p["skin"]);
                }
        }
        EXPECT_EQ(bought.size(), purchases.size()) << "no skin bought twice";
        EXPECT_DOUBLE_EQ(r["currency"].get<double>(), paid - spent);

        const auto save = loop.Save()["entries"];
        EXPECT_EQ(save["CurrentStage"]["value"], 6);
        EXPECT_EQ(save["LC"]["value"], 5);
        // Exactly one selected skin, the last bought; every bought skin owned.
        const auto catalogue = SkinIds();
        int selected = 0;
        for (const auto& [name, id] : catalogue) {
            const auto key = save.find("SkinSelected" + std::to_string(id));
            if (key != save.end() && key.value()["value"] == true) {
                ++selected;
                EXPECT_EQ(name, purchases.back()["skin"].get<std::string>());
            }
        }
        EXPECT_EQ(selected, 1);
        for (const auto& p : purchases) {
            const auto key = "SkinBought_" + std::to_string(catalogue.at(p["skin"]));
            ASSERT_TRUE(save.contains(key)) << key;
            EXPECT_EQ(save[key]["value"], true) << key;
        }
        const auto unlocks = loop.Analytics("skin_unlock");
        ASSERT_EQ(unlocks.size(), purchases.size());
        for (std::size_t i = 0; i < unlocks.size(); ++i) {
            EXPECT_EQ(Keys(unlocks[i]), (std::vector<std::string>{"skin_type", "skin_name",
                                                                  "skin_rarity", "unlock_type"}));
            EXPECT_EQ(unlocks[i]["skin_type"], "hero");
            EXPECT_EQ(unlocks[i]["skin_name"].get<std::string>(),
                      purchases[i]["skin"].get<std::string>());
            EXPECT_EQ(unlocks[i]["skin_rarity"], "common");
            EXPECT_EQ(unlocks[i]["unlock_type"], "currency");
        }

        const auto starts = loop.Analytics("level_start");
        const auto finishes = loop.Analytics("level_finish");
        ASSERT_EQ(starts.size(), 5u);
        ASSERT_EQ(finishes.size(), 5u);
        const std::vector<std::string> startKeys = {"level_number", "level_name",   "level_count",
                                                    "level_diff",   "level_random", "level_type"};
        std::vector<std::string> finishKeys = startKeys;
        for (const char* k : {"result", "time", "progress", "continue"})
            finishKeys.push_back(k);
        for (std::size_t i = 0; i < 5; ++i) {
            const auto& s = starts[i];
            const auto& f = finishes[i];
            EXPECT_EQ(Keys(s), startKeys);
            EXPECT_EQ(Keys(f), finishKeys);
            EXPECT_EQ(s["level_count"], static_cast<int>(i) + 1);
            EXPECT_EQ(s["level_number"].get<int>(), levels[i]["level"].get<int>());
            EXPECT_EQ(s["level_name"], "scene" + std::to_string(levels[i]["level"].get<int>()));
            for (const char* k : {"level_number", "level_name", "level_count"})
                EXPECT_EQ(f[k], s[k]) << k;
            EXPECT_EQ(s["level_diff"], "normal");
            EXPECT_EQ(s["level_random"], true);
            EXPECT_EQ(f["result"].get<std::string>(), levels[i]["result"].get<std::string>());
            EXPECT_EQ(f["time"].get<int>(), levels[i]["time"].get<int>());
            EXPECT_GE(f["time"].get<int>(), 1);
            EXPECT_EQ(f["progress"], 100);
            EXPECT_EQ(f["continue"], 0);
        }
        // Interstitials: on a first launch none before the first delay and two cooldowns,
        // later ones a cooldown after the last one closed; one availability event for each
        // request past the cooldown.
        const auto settings =
            nlohmann::json::parse(std::ifstream(fs::path(VELMORA_DEFAULT_ASSETS_DIR) / "Resources" /
                                                "Advertising System" / "Settings.json"));
        const double cooldown = settings["interstitialShowCooldown"];
        const double skipDelay = nlohmann::json::parse(
            std::ifstream(fs::path(VELMORA_DEFAULT_ASSETS_DIR) / "Resources" /
                          "Advertising System" / "Simulation.json"))["skipDelay"];
        double shownAt = -1.0;
        double lastShow = settings["firstInterstitialShowDelay"].get<double>() + cooldown;
        std::size_t pastCooldown = 0, shown = 0, failed = 0;
        for (const auto& l : levels) {
            double continued = -1.0;
            for (const auto& s : l["timeline"]) {
                const double t = s["t"];
                if (s["step"] == "continue") {
                    continued = t;
                    pastCooldown += lastShow + cooldown < t ? 1 : 0;
                }
                if (s["step"] == "interstitial_shown") {
                    ++shown;
                    EXPECT_GT(t, lastShow + cooldown);
                    // The fade starts from the payout's delayed call, after the report's
                    // look at the ad in that frame: the ad is seen a frame later at most.
                    EXPECT_NEAR(t, continued, 1.5 / 60.0) << "shown at the continue that asked";
                    EXPECT_GE(t, continued);
                }
                if (s["step"] == "interstitial_shown")
                    shownAt = t;
                if (s["step"] == "interstitial_closed") {
                    lastShow = t;
                    // The built-in player closes it as soon as it may: the close button
                    // takes its tap even while the level's covering fade waits below.
                    EXPECT_LT(t - shownAt, skipDelay + 0.5);
                }
                // A display failure restarts the cooldown as if one had been shown.
                if (s["step"] == "interstitial_failed") {
                    ++failed;
                    lastShow = t;
                }
            }
        }
        EXPECT_EQ(loop.Analytics("video_ads_available").size(), pastCooldown);
        std::size_t started = 0, failedStarts = 0;
        for (const auto& e : loop.Analytics("video_ads_started"))
            (e["result"] == "failed" ? failedStarts : started) += 1;
        EXPECT_EQ(started, shown);
        EXPECT_EQ(failedStarts, failed);
        EXPECT_EQ(r["interstitials"].get<std::size_t>(), shown);
    }
}

// The pace of interstitials over two launches: none in the first one's first minutes, and
// in the next one the first continue may show one, each later one a cooldown after the
// last closed.
TEST(LevelLoopScenario, InterstitialsKeepTheirPaceOverAFirstAndALaterLaunch) {
    const auto settings =
        nlohmann::json::parse(std::ifstream(fs::path(VELMORA_DEFAULT_ASSETS_DIR) / "Resources" /
                                            "Advertising System" / "Settings.json"));
    const double firstDelay = settings["firstInterstitialShowDelay"];
    const double cooldown = settings["interstitialShowCooldown"];
    Loop loop("pace");
    const nlohmann::json first = loop.Play(4, 5);
    const double firstEnd = first["levels"].back()["timeline"].back()["t"];
    ASSERT_LT(firstEnd, firstDelay + 2 * cooldown) << "four levels should end inside the wait";
    EXPECT_EQ(first["interstitials"], 0);
    EXPECT_TRUE(loop.Analytics("video_ads_available").empty());

    const nlohmann::json later = loop.Play(6, 6);
    double lastClose = -cooldown;
    std::vector<double> shownAt;
    bool firstContinue = true;
    for (const auto& l : later["levels"])
        for (const auto& s : l["timeline"]) {
            const double t = s["t"];
            if (s["step"] == "continue" && firstContinue) {
                firstContinue = false;
                EXPECT_TRUE(std::any_of(l["timeline"].begin(), l["timeline"].end(),
                                        [](const auto& x) {
                                            return x["step"] == "interstitial_shown" ||
                                                   x["step"] == "interstitial_failed";
                                        }))
                    << "a later launch may show one at its first continue";
            }
            if (s["step"] == "interstitial_shown") {
                EXPECT_GT(t, lastClose + cooldown);
                shownAt.push_back(t);
            }
            if (s["step"] == "interstitial_closed" || s["step"] == "interstitial_failed")
                lastClose = t;
        }
    EXPECT_GE(shownAt.size(), 2u) << "six levels are long enough for a second one";
    EXPECT_EQ(later["interstitials"].get<std::size_t>(), shownAt.size());
}

TEST(LevelLoopScenario, SameSeedSameReportAndASecondRunGoesOn) {
    Loop a("same_a"), b("same_b");
    nlohmann::json ra = a.Play(3, 9), rb = b.Play(3, 9);
    ra.erase("wall_seconds");
    rb.erase("wall_seconds");
    EXPECT_EQ(ra, rb);

    const nlohmann::json again = a.Play(2, 10);
    ASSERT_EQ(again["levels"].size(), 2u);
    EXPECT_EQ(again["levels"][0]["stage"], 4);
    double spent = 0.0;
    for (const auto& p : again["purchases"])
        spent += p["price"].get<double>();
    EXPECT_DOUBLE_EQ(again["currency"].get<double>(),
                     ra["currency"].get<double>() + again["levels"][0]["coins"].get<double>() +
                         again["levels"][1]["coins"].get<double>() - spent);
    EXPECT_EQ(a.Save()["entries"]["LC"]["value"], 5);
}

// The player's racer of a new run wears the skin the last run selected.
TEST(LevelLoopScenario, ASecondRunStartsInTheLastSelectedSkin) {
    Loop loop("skin");
    const nlohmann::json first = loop.Play(5, 1);
    ASSERT_FALSE(first["purchases"].empty());
    LaunchOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 2;
    options.maxSeconds = 1.0;  // still on the menu, before any shopping
    options.saveDir = loop.dir.string();
    nlohmann::json early;
    ASSERT_EQ(RunGame(options, &early), 0);
    ASSERT_EQ(early["levels"].size(), 1u);
    for (const auto& racer : early["levels"][0]["racers"])
        if (racer["player"]) {
            EXPECT_EQ(racer["skin"], first["purchases"].back()["skin"]);
        } else {
            EXPECT_NE(racer["skin"], first["purchases"].back()["skin"]);
        }
}

// A level started from the command line is the saved level, so the next pick moves on
// from it instead of maybe repeating it.
TEST(LevelLoopScenario, ALevelFromTheCommandLineIsTheSavedLevelAndIsNotPickedNext) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Loop loop("cli_" + std::to_string(seed));
        LaunchOptions options;
        options.headless = true;
        options.level = 3;
        options.seed = seed;
        options.maxSeconds = 1.0;
        options.saveDir = loop.dir.string();
        nlohmann::json early;
        ASSERT_EQ(RunGame(options, &early), 0);
        EXPECT_EQ(early["levels"][0]["level"], 3);
        EXPECT_EQ(loop.Save()["entries"]["CurrentLevelIndex"]["value"], 3) << "saved as played";

        const nlohmann::json r = loop.Play(1, seed, 3);
        ASSERT_EQ(r["levels"].size(), 1u);
        EXPECT_EQ(r["levels"][0]["level"], 3);
        EXPECT_NE(loop.Save()["entries"]["CurrentLevelIndex"]["value"], 3);
    }
}

}  // namespace
}  // namespace velmora
