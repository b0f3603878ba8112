// The determinism guard: a headless race of each shipped level with a given seed always
// writes the same report, down to the last digit. A change that moves the simulation (an
// engine optimisation that takes another path through Bullet, a tuning change) shows up
// here; re-pin the hashes in that same commit and say why in its message. The pins hold
// for every build: gcc and clang, glibc and the browser's libc (the elementary functions
// are our own, engine/core/PortableMath.h).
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
    {1, 1, 0xcda55681e3d73ca7ull},
    {2, 1, 0x2fa3100490eb043full},
    {3, 1, 0x308546205f8ebfc1ull},
    {4, 1, 0x4d8353f4ff9e2122ull},
    {5, 1, 0x8767a8a418a69d9cull},
    {6, 1, 0xe447836455cb92ull},
    {7, 1, 0xf6355639e51f56edull},
    {8, 1, 0x4eae96b3b9a0ceb5ull},
    {9, 1, 0xd11e996de7ad692bull},
    {10, 1, 0x10e180ad7f95f0baull},
    {2, 2, 0x1f0a8b88ea17a3beull},
    {5, 2, 0x7bcfad7f7a99f8ecull},
    {9, 2, 0xbb9889b28126c67ull},
};
// clang-format on

TEST(ReportHashScenario, EachLevelAndSeedWritesItsPinnedReport) {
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
