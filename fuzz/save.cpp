// The save file: whatever save.json holds, the store starts (from defaults when it cannot
// read the file), never throws, and what it writes next reads back after a restart.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/app/App.h"

namespace {

using corvane::SaveManager;

engine::App* app = nullptr;

struct Values {
    int level = 0;
    float balance = 0.0f;
    double time = 0.0;
    bool vibration = false;
    std::string name;
};

Values Read() {
    return {SaveManager::Load("CurrentLevelIndex", 1), SaveManager::Load("CV_CA", 0.0f),
            SaveManager::Load("CV_LTO", 0.0), SaveManager::Load("CV_V", true),
            SaveManager::Load("PlayerName", std::string("Player"))};
}

bool Same(const Values& a, const Values& b) {
    // Bit for bit, so a NaN balance counts as kept.
    return a.level == b.level && std::memcmp(&a.balance, &b.balance, sizeof a.balance) == 0 &&
           std::memcmp(&a.time, &b.time, sizeof a.time) == 0 && a.vibration == b.vibration &&
           a.name == b.name;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: save store: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    // The seeds are the game's saves.
    SaveManager::SetFormatName("velmora-save", "velmora save");
    engine::AppConfig config;
    config.saveDir = fuzz::ScratchDir() / "save";
    app = new engine::App(config);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::ScratchDir() / "save";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);  // files set aside by the last input
    fuzz::WriteFile(dir / SaveManager::FileName, data, size);
    SaveManager::Reset();

    const Values before = Read();
    (void)SaveManager::Exists("LC");
    SaveManager::Save("CurrentStage", 7);
    if (SaveManager::Load("CurrentStage", 0) != 7)
        Fail("a value just saved does not read back");
    SaveManager::Reset();  // a restart
    if (SaveManager::Load("CurrentStage", 0) != 7)
        Fail("a value saved does not survive a restart");
    if (!Same(before, Read()))
        Fail("a write changed values it did not touch");
    return 0;
}
