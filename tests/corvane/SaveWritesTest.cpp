// How often the save file is written: a burst of saves is one write, and what was saved is on
// disk before the player could lose it (the app going to the background or quitting).
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/currency/GameCurrencyManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "corvane/utilities/CorvaneSaveKeys.h"
#include "support/FrameworkTest.h"

namespace corvane {
namespace {

class SaveWritesTest : public testing::FrameworkTest {
  protected:
    // The entries as the file on disk holds them now, not as the store remembers them.
    nlohmann::json OnDisk() const {
        std::ifstream in(dir.Path() / SaveManager::FileName, std::ios::binary);
        if (!in)
            return nlohmann::json::object();
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str())["entries"];
    }
};

TEST_F(SaveWritesTest, TheLaunchWritesTheSaveOnceWithEveryManagersState) {
    CorvaneCore::Initialize();
    EXPECT_EQ(SaveManager::WriteCount(), 1u);
    const auto entries = OnDisk();
    for (const char* key : {CorvaneSaveKeys::IsMuted, CorvaneSaveKeys::CurrentRankIndex,
                            CorvaneSaveKeys::CurrentRankPoints, "CV_IFL"})
        EXPECT_TRUE(entries.contains(key)) << key << " is not on disk after the launch";
}

TEST_F(SaveWritesTest, GoingToTheBackgroundOrQuittingWritesOnceBeforeTheAppIsLeft) {
    struct Case {
        const char* label;
        void (*leave)(engine::App&);
    };
    const Case cases[] = {
        {"pause", [](engine::App& a) { a.applicationPause.Invoke(true); }},
        {"focus lost", [](engine::App& a) { a.applicationFocus.Invoke(false); }},
        {"quit", [](engine::App& a) { a.NotifyQuit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Restart();
        CorvaneCore::Initialize();
        GameCurrencyManager::SetCurrencyAmount(40.0f);
        const std::size_t before = SaveManager::WriteCount();
        c.leave(*app);
        EXPECT_EQ(SaveManager::WriteCount(), before + 1);
        const auto entries = OnDisk();
        EXPECT_TRUE(entries.contains(CorvaneSaveKeys::LastTimeOnline));
        ASSERT_TRUE(entries.contains(CorvaneSaveKeys::CurrencyAmount));
        EXPECT_EQ(entries[CorvaneSaveKeys::CurrencyAmount]["value"], 40);
    }
}

TEST_F(SaveWritesTest, ABatchWritesOnceWhenTheOutermostEndsAndSavesOutsideOneAtOnce) {
    SaveManager::Save("alone", 1);
    EXPECT_EQ(SaveManager::WriteCount(), 1u);
    EXPECT_EQ(OnDisk()["alone"]["value"], 1) << "a save outside a batch is on disk at once";
    {
        SaveManager::Batch outer;
        SaveManager::Save("a", 1);
        {
            SaveManager::Batch inner;
            SaveManager::Save("b", 2);
            SaveManager::Delete("alone");
        }
        SaveManager::Save("c", 3);
        EXPECT_EQ(SaveManager::WriteCount(), 1u);
        EXPECT_FALSE(OnDisk().contains("a"));
        EXPECT_EQ(SaveManager::Load("c", 0), 3) << "the store reads what was saved";
    }
    EXPECT_EQ(SaveManager::WriteCount(), 2u);
    const auto entries = OnDisk();
    EXPECT_EQ(entries["a"]["value"], 1);
    EXPECT_EQ(entries["b"]["value"], 2);
    EXPECT_EQ(entries["c"]["value"], 3);
    EXPECT_FALSE(entries.contains("alone"));

    // A batch with nothing saved writes nothing; one left by an error still writes.
    { SaveManager::Batch empty; }
    EXPECT_EQ(SaveManager::WriteCount(), 2u);
    try {
        SaveManager::Batch failing;
        SaveManager::Save("d", 4);
        throw std::runtime_error("a manager failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(OnDisk()["d"]["value"], 4);

    // The next run reads it all back.
    Restart();
    EXPECT_EQ(SaveManager::Load("b", 0), 2);
    EXPECT_EQ(SaveManager::Load("d", 0), 4);
}

}  // namespace
}  // namespace corvane
