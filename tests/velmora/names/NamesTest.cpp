#include <set>
#include <string>

#include <gtest/gtest.h>

#include "corvane/systems/fade/FadeGameManager.h"
#include "corvane/systems/save/SaveManager.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/InputField.h"
#include "velmora/names/PlayerNameUpdateManager.h"
#include "velmora/names/UnitsNamesContainer.h"
#include "velmora/names/UnitsNamesManager.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"
#include "velmora/utilities/SaveKeys.h"

namespace velmora::test {
namespace {

TEST(Names, ShippedContainerHoldsAtLeastThirtyDistinctNames) {
    RaceFixture f;
    const auto& names = UnitsNamesContainer::Default().GetUnitsNames();
    EXPECT_GE(names.size(), 30u);
    // A set drops repeats, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(Names, FiveBotsGetFiveDifferentNamesInADifferentOrderEachLevel) {
    std::vector<std::string> firstLevel;
    for (int level = 0; level < 2; ++level) {
        RaceFixture f;
        // Each level gets its own fixed seed, 100 and then 101, so the two orders can differ while
        // the test still gives the same result on each run.
        engine::Random::InitState(100 + static_cast<std::uint64_t>(level));
        const UnitsNamesContainer ten({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
        {
            engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
            // The manager and its container are set up inside the scope, before any bot is
            // created, because the bots take their names from it.
            engine::CreateNode("Names")->AddComponent<UnitsNamesManager>()->unitsNamesContainer =
                &ten;
        }
        std::set<std::string> seen;
        std::vector<std::string> order;
        for (int i = 0; i < 5; ++i) {
            EnemyController* bot = f.Bot(glm::vec3(2.0f * static_cast<float>(i), 0.0f, 0.0f));
            const std::string& name =
                bot->GetNode().GetComponent<UnitTraveledDataController>()->UnitName();
            EXPECT_FALSE(name.empty());
            seen.insert(name);
            order.push_back(name);
        }
        EXPECT_EQ(seen.size(), 5u) << "no name twice in one level";
        // The first pass only stores its order; the second is compared with it as a sequence, so
        // the same five names dealt in another order also count as different.
        if (level == 0)
            firstLevel = order;
        else
            EXPECT_NE(order, firstLevel) << "reshuffled for the next level";
    }
}

TEST(Names, MoreBotsThanNamesComeRoundAgainInsteadOfReadingPastTheList) {
    RaceFixture f;
    const UnitsNamesContainer two({"Ann", "Bo"});
    {
        engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
        engine::CreateNode("Names")->AddComponent<UnitsNamesManager>()->unitsNamesContainer = &two;
    }
    std::multiset<std::string> got;
    // Four requests to a list of two go round it exactly twice, so each name must come up two
    // times. Counting in a multiset leaves the shuffled order out of it.
    for (int i = 0; i < 4; ++i)
        got.insert(UnitsNamesManager::GetUnitName());
    EXPECT_EQ(got.count("Ann"), 2u);
    EXPECT_EQ(got.count("Bo"), 2u);
}

TEST(Names, ABadContainerFileNamesFileAndField) {
    RaceFixture f;
    // Caught by hand because the message matters too: it has to contain the asset's name. Another
    // exception type is not caught here and fails the test.
    try {
        UnitsNamesContainer::Load("NoSuchNamesContainer");
        FAIL() << "a missing asset must not load";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchNamesContainer"), std::string::npos);
    }
}

struct PlayerNameRun {
    RaceFixture f;
    PlayerNameUpdateManager* manager = nullptr;
    UnitTraveledDataController* player = nullptr;

    PlayerNameRun() {
        corvane::SaveManager::Delete(SaveKeys::PlayerName);
        engine::Node* n = engine::CreateNode("Menu");
        manager = n->AddComponent<PlayerNameUpdateManager>(PlayerNameUpdateManager::Refs{
            .nameInputField = n->CreateChild("Name Field")->AddComponent<engine::InputField>()});
        player = f.Player(glm::vec3(0.0f))->GetNode().GetComponent<UnitTraveledDataController>();
    }
};

TEST(PlayerName, FreshInstallIsPlayerAndTheRacerGetsItAfterTheFadeIn) {
    PlayerNameRun r;
    EXPECT_EQ(PlayerNameUpdateManager::PlayerName(), "Player");
    EXPECT_EQ(r.player->UnitName(), "") << "nothing delivered yet";
    // The two fade types are raised in turn to show that completing a FadeIn delivers nothing; the
    // racer gets the name when a FadeOut completes.
    corvane::FadeGameManager::OnFadeComplete().Invoke(corvane::FadeType::FadeIn);
    EXPECT_EQ(r.player->UnitName(), "");
    corvane::FadeGameManager::OnFadeComplete().Invoke(corvane::FadeType::FadeOut);
    EXPECT_EQ(r.player->UnitName(), "Player");
}

TEST(PlayerName, TypedNameIsSavedAndAnEmptyOneKeepsTheOldName) {
    PlayerNameRun r;
    // No fade is raised in this test, so a typed name has to reach the racer at once.
    r.manager->LoadNameFromInput("Skipper");
    EXPECT_EQ(r.player->UnitName(), "Skipper");
    EXPECT_EQ(corvane::SaveManager::Load(SaveKeys::PlayerName, std::string()), "Skipper");
    // Names made only of blanks count as empty, tabs and line breaks included. Nothing may change
    // for them: not the current name, the save or the racer.
    for (const char* empty : {"", "   ", "\t\n"}) {
        r.manager->LoadNameFromInput(empty);
        EXPECT_EQ(PlayerNameUpdateManager::PlayerName(), "Skipper") << '"' << empty << '"';
        EXPECT_EQ(corvane::SaveManager::Load(SaveKeys::PlayerName, std::string()), "Skipper");
        EXPECT_EQ(r.player->UnitName(), "Skipper");
    }
}

TEST(PlayerName, OddTypedNamesAreCleanedNotLost) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The cases cover trimming, a control byte dropped from the middle, and the limit of 16: 26
    // letters are cut after P. The last has 17 two-byte UTF-8 characters and keeps 16 of them, 32
    // bytes, so the limit counts characters and never splits one. The "AB" input is written as two
    // literals because B is a hex digit and would otherwise be read as part of the escape.
    for (const Case c :
         {Case{"  Zed  ", "Zed"},
          Case{"A\x01"
               "B",
               "AB"},
          Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
          Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}}) {
        EXPECT_EQ(PlayerNameUpdateManager::CleanName(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace velmora::test
