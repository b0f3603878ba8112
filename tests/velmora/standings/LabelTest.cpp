#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/render/TextLabel.h"
#include "velmora/course/spawning/SpawnUnitsManager.h"
#include "velmora/standings/CrownAnimations.h"
#include "velmora/standings/TraveledUnitInfoController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"

namespace velmora::test {
namespace {

TEST(Label, TwoLandingsInQuickSuccessionRestartThePopupAndCountBoth) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 50.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    auto* data = bot->GetNode().GetComponent<UnitTraveledDataController>();
    engine::Node* popup = data->traveledUnitInfoController->pointsTextTransform;
    f.Frames(2);
    bot->OnJumpPointsCollect();
    f.Seconds(0.3);
    // Taken before the second landing, so that the 0 read after it proves a restart and not a
    // popup that never grew.
    const float grown = popup->LocalScale().x;
    EXPECT_GT(grown, 0.3f);
    bot->OnJumpPointsCollect();
    EXPECT_FLOAT_EQ(popup->LocalScale().x, 0.0f) << "restarted from nothing";
    // The popup shows the points of the latest landing alone, while the running total is 2.
    EXPECT_EQ(data->traveledUnitInfoController->pointsText->GetText(), "1");
    EXPECT_FLOAT_EQ(data->AmountPointsCollected(), 2.0f);
    f.Seconds(0.8);
    EXPECT_NEAR(popup->LocalScale().x, 0.0f, 1e-4f) << "gone again after 0.7 s";
}

TEST(Label, BotNamePopsInHalfASecondAfterCreationThePlayersNeverShows) {
    RaceFixture f;
    f.Platform("Floor", -5.0f, 50.0f);
    EnemyController* bot = f.Bot(glm::vec3(0.0f));
    PlayerController* player = f.Player(glm::vec3(2.0f, 0.0f, 0.0f));
    auto nameOf = [](UnitController* u) {
        return u->GetNode()
            .GetComponent<UnitTraveledDataController>()
            ->traveledUnitInfoController->unitNameText;
    };
    f.Seconds(0.45);
    EXPECT_FLOAT_EQ(nameOf(bot)->GetNode().LocalScale().x, 0.0f);
    f.Seconds(0.6);
    EXPECT_FLOAT_EQ(nameOf(bot)->GetNode().LocalScale().x, 1.0f);
    EXPECT_FALSE(nameOf(bot)->GetText().empty());
    EXPECT_FLOAT_EQ(nameOf(player)->GetNode().LocalScale().x, 0.0f);
}

TEST(Label, ShowingTheCrownMidTurnSnapsItBackToRest) {
    RaceFixture f;
    engine::Node* crown = engine::CreateNode("Crown");
    engine::Node* model = crown->CreateChild("Model");
    model->SetLocalPosition(glm::vec3(0.0f, 5.0f, 0.0f));
    crown->SetActive(false);
    crown->AddComponent<CrownAnimations>(CrownAnimations::Refs{.modelTransform = model});
    crown->SetActive(true);
    EXPECT_EQ(model->LocalPosition(), glm::vec3(0.0f));
    f.Seconds(0.5);
    EXPECT_GT(model->LocalEulerAngles().y, 10.0f);
    EXPECT_NEAR(model->LocalPosition().y, 0.2f, 0.01f) << "hovers up to 0.2";
    crown->SetActive(false);
    crown->SetActive(true);
    EXPECT_NEAR(model->EulerAngles().y, 0.0f, 1e-3f);
    EXPECT_EQ(model->LocalPosition(), glm::vec3(0.0f));
    f.Seconds(2.0);
    EXPECT_NEAR(std::abs(std::remainder(model->LocalEulerAngles().y, 360.0f)), 180.0f, 0.5f)
        << "a half turn every 2 s";
}

TEST(Label, ThePlayersRacerRegistersItselfWithTheSpawnManager) {
    RaceFixture f;
    PlayerController* player = f.Player(glm::vec3(0.0f));
    // No frame has run yet, so the registration has to happen while the prefab is instantiated.
    EXPECT_EQ(SpawnUnitsManager::PlayerTransform.Get(), &player->GetNode());
}

}  // namespace
}  // namespace velmora::test
