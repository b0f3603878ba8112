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
    {1, 1, 0x74a7da536c263cf9ull},
    {2, 1, 0x8fa58ef6a057e06dull},
    {3, 1, 0xf8564d5f6f1eea29ull},
    {4, 1, 0x4f2a3c9f38f0faaeull},
    {5, 1, 0xc8616a42552db711ull},
    {6, 1, 0xaf2a5667eb2f62d0ull},
    {7, 1, 0x2a3971d2e119a436ull},
    {8, 1, 0x76ba2dd2274cc3ddull},
    {9, 1, 0x4e121b042f972236ull},
    {10, 1, 0xebae239859e83533ull},
    {2, 2, 0xae0980008ec30026ull},
    {5, 2, 0x6cb49cd65c7296cull},
    {9, 2, 0xa26fc34d18fe8712ull},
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
