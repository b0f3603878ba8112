// The determinism guard: a headless race of each shipped level with a given seed always
// writes the same report, down to the last digit. A change that moves the simulation (an
// engine optimisation that takes another path through Bullet, a tuning change) shows up
// here; re-pin the hashes in that same commit and say why in its message. Pinned for the
// gcc build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "velmora/game/VelmoraMain.h"

namespace velmora {
namespace {

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The same run as `velmora --headless --race --autoplay --level N --seed S --report -`;
// everything but the wall-clock time goes into the hash.
std::uint64_t ReportHash(int level, std::uint64_t seed, std::string* text) {
    LaunchOptions options;
    options.headless = true;
    options.level = level;
    options.seed = seed;
    options.race = true;
    options.autoplay = true;
    options.maxSeconds = 180.0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velmora_hash_" + std::to_string(::getpid()) + "_" + std::to_string(level) +
                      "_" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    options.saveDir = dir.string();
    nlohmann::json report;
    EXPECT_EQ(RunGame(options, &report), 0);
    std::filesystem::remove_all(dir);
    report.erase("wall_seconds");
    *text = report.dump();
    return Fnv1a(*text);
}

struct Pinned {
    int level;
    std::uint64_t seed;
    std::uint64_t hash;
};

// clang-format off
constexpr Pinned kPinned[] = {
    {1, 1, 0x63cc2c49edf9bad9ull},
    {2, 1, 0x132d2b7cf595d9b8ull},
    {3, 1, 0xf8564d5f6f1eea29ull},
    {4, 1, 0x420d80dca71d94b3ull},
    {5, 1, 0xe2ea9410ddb164a7ull},
    {6, 1, 0xaf2a5667eb2f62d0ull},
    {7, 1, 0xb0ec3854315869bdull},
    {8, 1, 0xcc6fb188ed1605fbull},
    {9, 1, 0x77cb1dbf86401d80ull},
    {10, 1, 0x9a6a52355cccc8cull},
    {2, 2, 0x6063d860ed777c40ull},
    {5, 2, 0x2d1cb4be2aad1edeull},
    {9, 2, 0x96bff7d2c9eb05ull},
};
// clang-format on

TEST(ReportHashScenario, EachLevelAndSeedWritesItsPinnedReport) {
#if defined(__clang__)
    // Another compiler orders some evaluations differently (the random draws among them),
    // so its runs are the same with themselves but not with these pins.
    GTEST_SKIP() << "the pins are of the gcc build";
#endif
    std::ostringstream table;
    bool changed = false;
    for (const Pinned& p : kPinned) {
        std::string text;
        const std::uint64_t h = ReportHash(p.level, p.seed, &text);
        table << "    {" << p.level << ", " << p.seed << ", 0x" << std::hex << h << std::dec
              << "ull},\n";
        if (h != p.hash) {
            changed = true;
            ADD_FAILURE() << "level " << p.level << " seed " << p.seed << ": report " << text;
        }
    }
    if (changed)
        ADD_FAILURE() << "the reports moved; if that is meant, the new pins are:\n" << table.str();
}

}  // namespace
}  // namespace velmora
