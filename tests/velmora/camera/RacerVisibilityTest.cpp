#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "velmora/ball/UnitBallController.h"
#include "velmora/camera/CameraFollowController.h"
#include "velmora/camera/RacerVisibilityController.h"
#include "velmora/course/finish/BasketballHoopController.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/prefabs/course/CoursePrefabs.h"
#include "velmora/standings/TraveledUnitInfoController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"

namespace velmora {
namespace {

using Box = RacerVisibilityController::RacerBox;

// The player stands at z = 10 with the camera rig on it, as when it follows.
struct Scene {
    test::RaceFixture race;
    PlayerController* player = nullptr;
    RacerVisibilityController* visibility = nullptr;

    Scene() {
        player = race.Player({0.0f, 0.0f, 10.0f});
        engine::Node* rig = engine::Instantiate(
            [](engine::Node& n) { CoursePrefabs::BuildCameraRig(n, LevelCamera{}); }, "Rig",
            nullptr);
        rig->SetPosition({0.0f, 0.0f, 10.0f});
        // A still camera: no breathing, the rig at its following scale.
        rig->GetComponent<CameraFollowController>()->SetEnabled(false);
        rig->SetLocalScale(glm::vec3(1.0f));
        visibility = rig->GetComponent<RacerVisibilityController>();
    }
};

float BodyAlpha(engine::Node& racer) {
    // Every renderer of the body, none of the label's.
    float alpha = -1.0f;
    engine::Node* label =
        racer.GetComponent<UnitTraveledDataController>()->traveledUnitInfoController->NodePtr();
    for (auto* r : racer.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (r->GetNode().IsChildOf(label))
            continue;
        if (alpha >= 0.0f) {
            EXPECT_FLOAT_EQ(r->Alpha(), alpha) << r->GetNode().Name();
        }
        alpha = r->Alpha();
    }
    return alpha;
}

TEST(RacerVisibility, ARacerBetweenTheCameraAndThePlayerFadesBodyAndLabel) {
    struct Case {
        std::string name;
        glm::vec3 at;
        float expected;  // the body's fade
    };
    const float faded = RacerVisibilityController::kFadedAlpha;
    for (const Case& c : {Case{"right behind the player", {0.0f, 0.0f, 7.0f}, faded},
                          // At the lens the ghost thins out further.
                          Case{"in front of the lens", {0.0f, 6.0f, 2.5f}, RacerFade::kLensBody},
                          Case{"beside the player", {1.6f, 0.0f, 10.0f}, 1.0f},
                          Case{"ahead of the player", {0.0f, 0.0f, 16.0f}, 1.0f},
                          Case{"behind, off to the side", {2.2f, 0.0f, 7.0f}, 1.0f}}) {
        SCOPED_TRACE(c.name);
        Scene scene;
        EnemyController* bot = scene.race.Bot(c.at);
        scene.race.Seconds(1.2);  // names popped in, fades done
        engine::Node& node = bot->GetNode();
        const float expected = c.expected;
        const bool fades = expected < 1.0f;
        EXPECT_NEAR(scene.visibility->BodyAlphaOf(node), expected, 0.01f);
        EXPECT_NEAR(BodyAlpha(node), expected, 0.01f);
        auto* info =
            node.GetComponent<UnitTraveledDataController>()->traveledUnitInfoController.Get();
        // A faded racer's label is gone; a racer in the clear keeps its label.
        if (fades) {
            EXPECT_LE(info->unitNameText->Alpha(), 0.01f);
        } else {
            EXPECT_NEAR(info->unitNameText->Alpha(), 1.0f, 0.01f);
        }
        // The player's racer itself never fades.
        EXPECT_FLOAT_EQ(BodyAlpha(scene.player->GetNode()), 1.0f);
    }
}

TEST(RacerVisibility, AFadedRacerComesBackWhenItLeavesTheWay) {
    Scene scene;
    EnemyController* bot = scene.race.Bot({0.0f, 0.0f, 7.0f});
    scene.race.Seconds(0.6);
    ASSERT_LT(BodyAlpha(bot->GetNode()), 0.5f);
    bot->GetNode().SetPosition({0.0f, 0.0f, 15.0f});
    scene.race.Seconds(0.6);
    EXPECT_FLOAT_EQ(BodyAlpha(bot->GetNode()), 1.0f);
}

TEST(RacerVisibility, NamesOfRacersBunchedTogetherDoNotStack) {
    Scene scene;
    // Three bots shoulder to shoulder ahead of the player: their labels would overlap.
    EnemyController* bots[] = {scene.race.Bot({-0.4f, 0.0f, 14.0f}),
                               scene.race.Bot({0.0f, 0.0f, 14.5f}),
                               scene.race.Bot({0.4f, 0.0f, 15.0f})};
    scene.race.Seconds(1.5);  // names pop in after 0.5 s, labels slide to their places
    std::vector<glm::vec3> seen;
    for (EnemyController* bot : bots) {
        auto* info = bot->GetNode()
                         .GetComponent<UnitTraveledDataController>()
                         ->traveledUnitInfoController.Get();
        ASSERT_FLOAT_EQ(info->unitNameText->GetNode().LossyScale().x, 1.0f);
        if (info->unitNameText->Alpha() < 0.5f)
            continue;  // gave way
        seen.push_back(info->GetNode().Position());
    }
    ASSERT_GE(seen.size(), 2u);
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_GT(glm::distance(seen[i], seen[j]), 0.5f) << i << " " << j;
}

TEST(RacerVisibility, AHoopLabelCutByTheScreensSideIsNudgedIn) {
    Scene scene;
    engine::Camera* camera = scene.visibility->childCamera;
    auto addLabel = [](const glm::vec3& at) {
        engine::Node* n = engine::CreateNode("Multiplier");
        n->SetPosition(at);
        auto* text = n->AddComponent<engine::TextLabel>();
        text->text = "x10";
        text->fontSize = 1.1f;
        return n;
    };
    // Centre on screen near the right side, and one with its centre off the screen.
    engine::Node* cut = addLabel({4.3f, 2.0f, 16.0f});
    engine::Node* gone = addLabel({12.0f, 2.0f, 16.0f});
    const glm::vec3 cutStart = camera->WorldToScreenPoint(cut->Position());
    ASSERT_GT(cutStart.x, 440.0f);
    ASSERT_LT(cutStart.x, 540.0f);
    scene.race.Seconds(1.0);
    const glm::vec3 cutNow = camera->WorldToScreenPoint(cut->Position());
    EXPECT_LT(cutNow.x, cutStart.x - 10.0f) << "moved in";
    EXPECT_NEAR(cutNow.y, cutStart.y, 1.0f) << "along the side only";
    EXPECT_EQ(gone->Position(), glm::vec3(12.0f, 2.0f, 16.0f))
        << "a hoop out of view keeps its label";
    // Gone with the camera, the label stands where the course put it.
    engine::Destroy(&scene.visibility->GetNode());
    scene.race.Frames(1);
    EXPECT_EQ(cut->Position(), glm::vec3(4.3f, 2.0f, 16.0f));
}

TraveledUnitInfoController* InfoOf(EnemyController* bot) {
    return bot->GetNode()
        .GetComponent<UnitTraveledDataController>()
        ->traveledUnitInfoController.Get();
}

glm::vec2 OnScreen(engine::Camera* camera, const engine::Node& n) {
    return glm::vec2(camera->WorldToScreenPoint(n.Position()));
}

TEST(RacerVisibility, ANearBotsLabelIsGoneBeforeItsBodyFades) {
    struct Case {
        std::string name;
        glm::vec3 from;
        glm::vec3 to;
    };
    for (const Case& c :
         {Case{"walking into the lens", {2.0f, 0.0f, 16.0f}, {0.0f, 6.0f, 2.5f}},
          Case{"dropping in behind the player", {2.2f, 0.0f, 16.0f}, {0.0f, 0.0f, 7.0f}}}) {
        SCOPED_TRACE(c.name);
        Scene scene;
        EnemyController* bot = scene.race.Bot(c.from);
        scene.race.Seconds(1.2);
        auto* name = InfoOf(bot)->unitNameText.Get();
        ASSERT_NEAR(name->Alpha(), 1.0f, 0.01f);
        bot->GetNode().SetPosition(c.to);
        float lowestBody = 1.0f;
        for (int frame = 0; frame < 90; ++frame) {
            scene.race.Frames(1);
            const float body = scene.visibility->BodyAlphaOf(bot->GetNode());
            lowestBody = std::min(lowestBody, body);
            if (body < 0.99f) {
                EXPECT_LE(name->Alpha(), RacerFade::kGoneAlpha + 0.01f) << "frame " << frame;
            }
        }
        EXPECT_LT(lowestBody, 0.3f) << "the body did fade";
        // Back in the clear: the body first, then the label.
        bot->GetNode().SetPosition(c.from);
        for (int frame = 0; frame < 90; ++frame) {
            scene.race.Frames(1);
            if (name->Alpha() > RacerFade::kGoneAlpha + 0.01f) {
                EXPECT_GE(scene.visibility->BodyAlphaOf(bot->GetNode()), RacerFade::kWholeAlpha)
                    << "frame " << frame;
            }
        }
        EXPECT_NEAR(name->Alpha(), 1.0f, 0.01f);
    }
}

TEST(RacerVisibility, ABotsLabelLandingOnThePlayerIsHiddenAtOnce) {
    Scene scene;
    engine::Camera* camera = scene.visibility->childCamera;
    EnemyController* bot = scene.race.Bot({2.0f, 0.0f, 16.0f});
    scene.race.Seconds(1.2);
    auto* name = InfoOf(bot)->unitNameText.Get();
    ASSERT_NEAR(name->Alpha(), 1.0f, 0.01f);
    // Just behind the player and lower: its label's own place is the player's chest.
    bot->GetNode().SetPosition({0.0f, -1.2f, 10.6f});
    const glm::vec2 feet = OnScreen(camera, scene.player->GetNode());
    const glm::vec3 head = camera->WorldToScreenPoint(scene.player->GetNode().Position() +
                                                      glm::vec3(0.0f, 1.8f, 0.0f));
    const float halfWidth = 0.5f * 0.55f * (head.y - feet.y);
    const engine::ScreenRect player{{feet.x - halfWidth, feet.y}, {feet.x + halfWidth, head.y}};
    for (int frame = 0; frame < 60; ++frame) {
        scene.race.Frames(1);
        const glm::vec2 at = OnScreen(camera, name->GetNode());
        const bool over = at.x > player.min.x && at.x < player.max.x && at.y > player.min.y &&
                          at.y < player.max.y;
        if (over) {
            EXPECT_LE(name->Alpha(), 0.01f) << "frame " << frame;
        }
    }
}

TEST(RacerVisibility, BotLabelsGiveWayToMenuControlsAndHideWhileTheShopIsOpen) {
    Scene scene;
    engine::Camera* camera = scene.visibility->childCamera;
    EnemyController* bot = scene.race.Bot({1.6f, 0.0f, 14.0f});
    scene.race.Seconds(1.2);
    auto* name = InfoOf(bot)->unitNameText.Get();
    ASSERT_NEAR(name->Alpha(), 1.0f, 0.01f);
    const glm::vec2 home = OnScreen(camera, name->GetNode());

    // A button right where the name stands.
    engine::Node* ui = engine::CreateNode("UI");
    auto* canvas = ui->AddComponent<engine::Canvas>();
    engine::Node* buttonNode = ui->CreateChild("Start Button");
    auto* rt = buttonNode->AddComponent<engine::RectTransform>();
    const float k = canvas->ScaleFactor();
    rt->Place({0.0f, 0.0f}, glm::vec2(220.0f, 90.0f) / k, home / k);
    buttonNode->AddComponent<engine::Button>();
    scene.race.Seconds(1.0);
    const auto corners = rt->ScreenCorners();
    const engine::ScreenRect button{corners[0], corners[2]};
    const glm::vec2 moved = OnScreen(camera, name->GetNode());
    const bool under = moved.x > button.min.x && moved.x < button.max.x && moved.y > button.min.y &&
                       moved.y < button.max.y;
    EXPECT_TRUE(!under || name->Alpha() < 0.01f)
        << "at " << moved.x << "," << moved.y << " alpha " << name->Alpha();

    // The button gone, the name comes home.
    buttonNode->SetActive(false);
    scene.race.Seconds(1.5);
    EXPECT_LT(glm::distance(OnScreen(camera, name->GetNode()), home), 2.0f);
    EXPECT_NEAR(name->Alpha(), 1.0f, 0.01f);

    engine::TextLabel* youTag = nullptr;
    for (auto* t : scene.player->GetNode().GetComponentsInChildren<engine::TextLabel>())
        if (t->text == "YOU")
            youTag = t;
    ASSERT_NE(youTag, nullptr);
    ASSERT_NEAR(youTag->Alpha(), 1.0f, 0.01f);
    corvane::PubSubManager::Publish(ShopPanelStateChangedEvent{true});
    scene.race.Seconds(0.5);
    EXPECT_LE(name->Alpha(), 0.01f) << "hidden over the shop";
    EXPECT_LE(youTag->Alpha(), 0.01f) << "nor over the outfit being tried on";
    EXPECT_NEAR(BodyAlpha(bot->GetNode()), 1.0f, 0.01f) << "the racer itself stays";
    corvane::PubSubManager::Publish(ShopPanelStateChangedEvent{false});
    scene.race.Seconds(0.5);
    EXPECT_NEAR(name->Alpha(), 1.0f, 0.01f);
    EXPECT_NEAR(youTag->Alpha(), 1.0f, 0.01f);
}

TEST(RacerVisibility, ThePlayersRacerWearsAMarkerNoBotHas) {
    Scene scene;
    EnemyController* bot = scene.race.Bot({1.6f, 0.0f, 14.0f});
    scene.race.Seconds(1.2);
    auto tagsOf = [](engine::Node& racer) {
        std::vector<std::string> texts;
        for (auto* t : racer.GetComponentsInChildren<engine::TextLabel>())
            if (!t->text.empty() && t->GetNode().LossyScale().x > 0.5f && t->Alpha() > 0.5f)
                texts.push_back(t->text);
        return texts;
    };
    const auto mine = tagsOf(scene.player->GetNode());
    EXPECT_NE(std::find(mine.begin(), mine.end(), "YOU"), mine.end());
    const auto theirs = tagsOf(bot->GetNode());
    EXPECT_EQ(std::find(theirs.begin(), theirs.end(), "YOU"), theirs.end());
    engine::Node* ring =
        scene.player->GetNode().FindChild(RacerVisibilityController::kPlayerRingName);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(bot->GetNode().FindChild(RacerVisibilityController::kPlayerRingName), nullptr);
    EXPECT_FLOAT_EQ(ring->LossyScale().x, 1.0f);
    // Up in the finish flight it would read as one more hoop.
    scene.visibility->GetNode().GetComponent<CameraFollowController>()->RunFinishJumpAnimation(
        {0.0f, 3.0f, 20.0f});
    scene.race.Frames(1);
    EXPECT_FLOAT_EQ(ring->LossyScale().x, 0.0f);
}

TEST(RacerVisibility, AHoopLabelOverThePlayersRacerThinsOut) {
    Scene scene;
    engine::Camera* camera = scene.visibility->childCamera;
    // Between the lens and the player's chest, as a hoop's label is when the racer flies at it.
    engine::Node* n = engine::CreateNode("Multiplier");
    n->SetPosition({0.0f, 1.6f, 8.0f});
    auto* text = n->AddComponent<engine::TextLabel>();
    text->text = "x8";
    text->fontSize = 1.1f;
    text->alwaysOnTop = true;
    engine::Node* clear = engine::CreateNode("Multiplier");
    clear->SetPosition({3.5f, 4.0f, 16.0f});
    auto* clearText = clear->AddComponent<engine::TextLabel>();
    clearText->text = "x3";
    clearText->fontSize = 1.1f;
    ASSERT_GT(camera->WorldToScreenPoint(clear->Position()).x, 300.0f);
    scene.race.Seconds(0.5);
    EXPECT_NEAR(text->Alpha(), RacerVisibilityController::kFixedOverPlayerAlpha, 0.02f);
    EXPECT_NEAR(clearText->Alpha(), 1.0f, 0.01f);
    // The racer gone from under it, it is whole again.
    scene.player->GetNode().SetPosition({-3.0f, 0.0f, 10.0f});
    scene.race.Seconds(0.5);
    EXPECT_NEAR(text->Alpha(), 1.0f, 0.01f);
}

TEST(RacerVisibility, InTheFinishFlightThePlayersHoopIsKeptClear) {
    Scene scene;
    engine::Camera* camera = scene.visibility->childCamera;
    engine::Node* trampoline = engine::Instantiate(
        [](engine::Node& n) {
            CoursePrefabs::BuildFinishTrampoline(n, LevelFinishTrampoline{}, 3.4f, 12.0f);
        },
        "Finish Trampoline", nullptr, {0.0f, 0.0f, 14.0f});
    auto* hoop = trampoline->GetComponentInChildren<BasketballHoopController>();
    ASSERT_NE(hoop, nullptr);
    const glm::vec3 ring = hoop->GetNode().Position();
    // A bot on the line from the lens to the hoop, nearer than the hoop, clear of the racer.
    const glm::vec3 lens = camera->GetNode().Position();
    const glm::vec3 mid = lens + (ring - lens) * 0.6f;
    EnemyController* bot = scene.race.Bot(mid - glm::vec3(0.0f, 0.9f, 0.0f));
    scene.race.Seconds(0.6);
    ASSERT_NEAR(scene.visibility->BodyAlphaOf(bot->GetNode()), 1.0f, 0.01f)
        << "in the race the hoop is nobody's";

    CameraFollowController* follow =
        scene.visibility->GetNode().GetComponent<CameraFollowController>();
    follow->RunFinishJumpAnimation(ring);
    scene.race.Seconds(0.6);
    EXPECT_NEAR(scene.visibility->BodyAlphaOf(bot->GetNode()), RacerFade::kLensBody, 0.02f)
        << "in the flight a racer over the player's hoop all but goes";

    // Another racer scoring there throws its burst over the hoop: it is cleared at once.
    hoop->hitBallVfx->Play(true);
    scene.race.Frames(2);
    EXPECT_FALSE(hoop->hitBallVfx->IsAlive());
    // Once the player's own ball is in, the hoop's bursts are its own and stay.
    auto* ball = scene.player->GetNode().GetComponentInChildren<UnitBallController>();
    ball->OnBallHoopHit({0.0f, -1.0f, 0.0f});
    hoop->hitBallVfx->Play(true);
    scene.race.Frames(2);
    EXPECT_TRUE(hoop->hitBallVfx->IsAlive());
}

TEST(RacerVisibility, OcclusionNeedsTheRacerNearerAndReallyInTheWay) {
    const Box player{{{250.0f, 400.0f}, {290.0f, 480.0f}}, 12.0f};
    struct Case {
        const char* name;
        Box racer;
        bool occludes;
    };
    for (const Case& c : {
             Case{"over the player, nearer", {{{240.0f, 380.0f}, {300.0f, 500.0f}}, 8.0f}, true},
             Case{"over the player, farther", {{{255.0f, 420.0f}, {285.0f, 470.0f}}, 15.0f}, false},
             Case{"brushing its edge", {{{286.0f, 400.0f}, {330.0f, 480.0f}}, 8.0f}, false},
             Case{"below it in its column", {{{230.0f, 150.0f}, {320.0f, 380.0f}}, 6.0f}, true},
             Case{"below it, off to the side", {{{420.0f, 150.0f}, {510.0f, 380.0f}}, 6.0f}, false},
             Case{"behind the camera", {{{240.0f, 380.0f}, {300.0f, 500.0f}}, -2.0f}, false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RacerVisibilityController::Occludes(c.racer, player), c.occludes);
    }
}

}  // namespace
}  // namespace velmora
