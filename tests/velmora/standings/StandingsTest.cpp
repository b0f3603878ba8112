#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "velmora/events/PlayerOnFinishEvent.h"
#include "velmora/standings/OrdinalCases.h"
#include "velmora/standings/RaceModel.h"
#include "velmora/standings/TraveledUnitInfoController.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/support/TestRefs.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"

namespace velmora::test {
namespace {

using Hud = UIDistanceTraveledController;

// Bare standings entries: a node at a z with a traveled-data component.
struct Field {
    // Declared first, so the app is there before units are added and outlives the pointers in
    // units, which own nothing.
    RaceFixture f;
    std::vector<UnitTraveledDataController*> units;

    UnitTraveledDataController* Add(float z, bool player = false) {
        engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
        engine::Node* n = engine::CreateNode(player ? "Player" : "Bot");
        n->SetPosition(glm::vec3(0.0f, 0.0f, z));
        auto* t = test::AddTraveledData(*n);
        t->isPlayer = player;
        units.push_back(t);
        return t;
    }
};

TEST(Standings, OrdinalTexts) {
    const char* expected[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(OrdinalCases::PlaceText(i), expected[i]);
    EXPECT_EQ(OrdinalCases::PlaceText(9), "10th") << "past the table, never out of bounds";
    // Past the table the English rule goes on: the teens all end in "th".
    struct Case {
        int place;  // 0-based
        const char* text;
    };
    // Index 110 is place 111, whose last two digits are 11, hence th; index 121 is place 122,
    // which ends in 22 and takes nd.
    for (const Case c : {Case{10, "11th"}, Case{11, "12th"}, Case{12, "13th"}, Case{13, "14th"},
                         Case{19, "20th"}, Case{20, "21st"}, Case{21, "22nd"}, Case{22, "23rd"},
                         Case{23, "24th"}, Case{100, "101st"}, Case{110, "111th"},
                         Case{111, "112th"}, Case{112, "113th"}, Case{121, "122nd"}}) {
        EXPECT_EQ(OrdinalCases::PlaceText(c.place), c.text) << "place index " << c.place;
    }
}

TEST(Standings, DescendingSortAndPlaceOrder) {
    Field fld;
    auto* a = fld.Add(5.0f);
    auto* p = fld.Add(30.0f, true);
    auto* b = fld.Add(12.0f);
    auto* c = fld.Add(40.0f);
    ASSERT_EQ(Hud::GetUnitsSortedList().size(), 4u);
    EXPECT_EQ(Hud::PlayerTraveledData(), p);
    EXPECT_EQ(Hud::SortUnits(), 1) << "the player's 0-based place";
    const std::vector<UnitTraveledDataController*> order = {c, p, b, a};
    EXPECT_EQ(Hud::GetUnitsSortedList(), order);
    // PlaceOrder is 6 minus the place minus the number of finishers: 6 for the leader, 3 for the
    // last of four.
    EXPECT_EQ(c->PlaceOrder(), 6);
    EXPECT_EQ(p->PlaceOrder(), 5);
    EXPECT_EQ(b->PlaceOrder(), 4);
    EXPECT_EQ(a->PlaceOrder(), 3);

    // With two finishers the same places give 6 - 0 - 2 = 4 and 6 - 3 - 2 = 1, once a new sort has
    // picked up the count.
    RaceModel::Get().SetAmountOnFinishForTest(2);
    Hud::SortUnits();
    EXPECT_EQ(c->PlaceOrder(), 4);
    EXPECT_EQ(a->PlaceOrder(), 1);
}

TEST(Standings, CompareToIsANegatedThreeWayComparisonWithNanSmallest) {
    Field fld;
    auto* near = fld.Add(1.0f);
    auto* far = fld.Add(9.0f);
    auto* lost = fld.Add(std::numeric_limits<float>::quiet_NaN());
    // -1 means that the unit comes first, so the larger z yields -1. NaN compares false with
    // everything; without a rule of its own it would seem equal to each racer and have no fixed
    // place in the sort.
    EXPECT_EQ(far->CompareTo(*near), -1);
    EXPECT_EQ(near->CompareTo(*far), 1);
    EXPECT_EQ(near->CompareTo(*near), 0);
    EXPECT_EQ(lost->CompareTo(*near), 1);
    EXPECT_EQ(near->CompareTo(*lost), -1);
    Hud::SortUnits();
    EXPECT_EQ(Hud::GetUnitsSortedList().back(), lost);
}

// A frozen key is z + 20 + 10 × PlaceOrder, taken at the moment of freezing; later moves of the
// node leave it alone.
TEST(Standings, FrozenKeysKeepFinishersAheadInArrivalOrder) {
    Field fld;
    auto* first = fld.Add(100.0f);
    auto* second = fld.Add(99.0f);
    auto* runner = fld.Add(60.0f, true);
    Hud::SortUnits();
    first->BlockUpdateZPosition();  // PlaceOrder 6: key 100 + 20 + 60
    EXPECT_FLOAT_EQ(first->ZValuePosition(), 180.0f);
    EXPECT_EQ(Hud::AmountUnitsOnFinish(), 1);
    first->BlockUpdateZPosition();
    EXPECT_EQ(Hud::AmountUnitsOnFinish(), 1) << "frozen once, counted once";
    EXPECT_FLOAT_EQ(first->ZValuePosition(), 180.0f);

    Hud::SortUnits();
    second->BlockUpdateZPosition();  // PlaceOrder 6 - 1 - 1 = 4: key 99 + 20 + 40
    EXPECT_FLOAT_EQ(second->ZValuePosition(), 159.0f);

    // The runner overtakes both finish spots on z but stays behind the frozen keys.
    runner->GetNode().SetPosition(glm::vec3(0.0f, 0.0f, 150.0f));
    // A live z of 0 would put this unit last; its frozen 180 keeps it ahead of the second's 159
    // and the runner's 150.
    first->GetNode().SetPosition(glm::vec3(0.0f, -50.0f, 0.0f));
    Hud::SortUnits();
    const std::vector<UnitTraveledDataController*> order = {first, second, runner};
    EXPECT_EQ(Hud::GetUnitsSortedList(), order);

    auto* late = fld.Add(30.0f);
    // Set by hand after the last sort, since another SortUnits would overwrite it: 30 + 20 - 10 =
    // 40.
    late->SetPlaceOrder(-1);
    late->BlockUpdateZPosition();
    EXPECT_FLOAT_EQ(late->ZValuePosition(), 40.0f) << "place 7, no finishers: z + 10";
}

// With sixteen racers the late finishers' frozen keys fall below the finish roof: they
// must still stay ahead of everyone running, in the order they scored.
TEST(Standings, FinishersKeepArrivalOrderAheadOfRunnersInAFullField) {
    Field fld;
    constexpr float kHoopZ = 300.0f;
    for (int i = 0; i < 16; ++i)
        fld.Add(250.0f - static_cast<float>(i), i == 15);
    std::vector<UnitTraveledDataController*> arrivals;
    for (int i = 0; i < 15; ++i) {
        // The i finishers so far fill the first i entries, so entry i is the best runner. It is
        // moved after the sort, so its PlaceOrder is still 6 - i - i and its key becomes 300 + 20
        // + 10 × (6 - 2i): 380 for the first, 100 for the fifteenth.
        Hud::SortUnits();
        // The leader of those still running scores next.
        UnitTraveledDataController* next = Hud::GetUnitsSortedList()[static_cast<std::size_t>(i)];
        next->GetNode().SetPosition(glm::vec3(0.0f, 0.0f, kHoopZ));
        next->BlockUpdateZPosition();
        arrivals.push_back(next);
    }
    UnitTraveledDataController* runner = fld.units.back();
    ASSERT_FALSE(runner->UpdatePositionBlocked());
    // The fifth finisher's key is 380 - 80 = 300, so at 308 the runner beats it and the later
    // ones. Sorting by key alone would put the runner fifth.
    runner->GetNode().SetPosition(glm::vec3(0.0f, 0.0f, kHoopZ + 8.0f));
    EXPECT_LT(arrivals.back()->ZValuePosition(), runner->ZValuePosition())
        << "the fixture must put a frozen key below the runner";
    Hud::SortUnits();
    std::vector<UnitTraveledDataController*> expected = arrivals;
    expected.push_back(runner);
    EXPECT_EQ(Hud::GetUnitsSortedList(), expected);
    EXPECT_EQ(Hud::AmountUnitsOnFinish(), 15);
    EXPECT_FALSE(RaceModel::Get().AllFinished());
    runner->BlockUpdateZPosition();
    EXPECT_TRUE(RaceModel::Get().AllFinished());
}

TEST(Standings, PointsAndMultiplierAccumulate) {
    Field fld;
    auto* u = fld.Add(0.0f);
    u->PointsCollected(1.0f);
    u->PointsCollected(1.0f);
    EXPECT_FLOAT_EQ(u->AmountPointsCollected(), 2.0f);
    EXPECT_EQ(u->BonusType(), 0);
    u->SetBonusType(5);
    EXPECT_EQ(u->BonusType(), 5);
    EXPECT_EQ(TraveledUnitInfoController::PointsText(1.0f), "1");
    EXPECT_EQ(TraveledUnitInfoController::PointsText(2.5f), "2.5");
}

TEST(Standings, BotLabelShowsCrownWhileLeadingAndTheOrdinalOtherwise) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 50.0f);
    // No HUD runs here, so the test sorts by hand after each change of position.
    EnemyController* bot = f.Bot(glm::vec3(0.0f, 0.0f, 10.0f));
    f.Bot(glm::vec3(2.0f, 0.0f, 0.0f));
    f.Frames(2);
    auto* data = bot->GetNode().GetComponent<UnitTraveledDataController>();
    TraveledUnitInfoController* label = data->traveledUnitInfoController;
    EXPECT_EQ(label->CurrentTraveledPlace(), -1);
    data->ActivatePlaceText();
    Hud::SortUnits();
    f.Seconds(0.6);
    EXPECT_TRUE(label->TextActivated());
    EXPECT_EQ(label->CurrentTraveledPlace(), 0);
    EXPECT_TRUE(label->crownTransform->ActiveSelf());
    EXPECT_NEAR(label->crownTransform->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(label->traveledPlaceText->GetNode().LocalScale().x, 0.0f, 1e-4f)
        << "the leader shows the crown instead of 1st";

    // At -2 the bot is behind the other one at 0 but still on the floor, which begins at -5.
    bot->GetNode().SetPosition(glm::vec3(0.0f, 0.0f, -2.0f));
    Hud::SortUnits();
    f.Seconds(0.4);
    EXPECT_EQ(label->CurrentTraveledPlace(), 1);
    EXPECT_FALSE(label->crownTransform->ActiveSelf()) << "the crown shrinks away";
    EXPECT_EQ(label->traveledPlaceText->GetText(), "2nd");
    EXPECT_NEAR(label->traveledPlaceText->GetNode().LocalScale().x, 1.0f, 1e-4f);
}

TEST(Standings, HudShowsThePlayersPlaceAndProgressAndStopsAtTheFinish) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 200.0f);
    Hud::StartPlatformPosition = glm::vec3(3.0f, 1.0f, 0.0f);
    Hud::FinishPlatformPosition = glm::vec3(0.0f, 0.0f, 100.0f);
    engine::Node* hudNode = engine::CreateNode("Hud");
    engine::Node* bar = hudNode->CreateChild("Bar");
    engine::Node* place = hudNode->CreateChild("Place");
    auto* hud = hudNode->AddComponent<Hud>(Hud::Refs{
        .progressBarSlider = hudNode->CreateChild("Slider")->AddComponent<engine::Slider>(),
        .playerPlaceTransform = place,
        .distanceBarTransform = bar,
        .playerPlaceText = place->AddComponent<engine::Text>("")});
    PlayerController* player = f.Player(glm::vec3(0.0f, 0.0f, 0.0f));
    EnemyController* bot = f.Bot(glm::vec3(2.0f, 0.0f, 5.0f));
    f.Seconds(0.2);
    EXPECT_FLOAT_EQ(hud->MaxDistance(), 100.0f);
    EXPECT_EQ(hud->CurrentPlayerPlace(), 1) << "one sort 0.1 s after the first frame";
    EXPECT_EQ(hud->ShownPlayerPlace(), -1);

    f.CountdownDone();
    f.Seconds(1.05);
    EXPECT_NEAR(bar->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_TRUE(hud->IsUpdatingPlace());
    EXPECT_EQ(hud->PlayerPlaceString(), "2nd");

    // The player runs past the bot: the place text changes at the next 0.25 s pass.
    player->GetNode().SetPosition(glm::vec3(0.0f, 0.0f, 50.0f));
    f.Seconds(0.3);
    EXPECT_EQ(hud->PlayerPlaceString(), "1st");
    EXPECT_NEAR(Hud::PlayerDistanceTraveled(), 0.5f, 0.02f);
    player->GetNode().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    f.Seconds(0.1);
    EXPECT_NEAR(Hud::PlayerDistanceTraveled(), 0.5f, 0.02f) << "the bar never moves back";

    corvane::PubSubManager::Publish(PlayerOnFinishEvent{});
    bot->GetNode().SetPosition(glm::vec3(0.0f, 0.0f, 90.0f));
    f.Seconds(0.6);
    EXPECT_EQ(hud->PlayerPlaceString(), "1st") << "no more place updates after the finish";
    EXPECT_NEAR(bar->LocalScale().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace velmora::test
