#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "velmora/course/PieceRegistry.h"
#include "velmora/feedback/FallCauseBanner.h"
#include "velmora/feedback/FallFeedbackManager.h"
#include "velmora/feedback/HitLabelPop.h"
#include "velmora/feedback/ObstacleHitFlash.h"
#include "velmora/feedback/RoofEdgeMarker.h"
#include "velmora/feedback/RoofFootprint.h"
#include "velmora/feedback/UnitFallCauseTracker.h"
#include "velmora/levels/LevelData.h"
#include "velmora/prefabs/FallFeedbackPrefab.h"
#include "velmora/prefabs/course/CoursePrefabs.h"
#include "velmora/support/RaceFixture.h"
#include "velmora/units/enemy/EnemyController.h"
#include "velmora/units/player/PlayerController.h"

namespace velmora {
namespace {

const char* EdgeName(RoofEdge e) {
    switch (e) {
        case RoofEdge::Front:
            return "front";
        case RoofEdge::Back:
            return "back";
        case RoofEdge::Left:
            return "left";
        case RoofEdge::Right:
            return "right";
    }
    return "?";
}

// Where the way out of a roof crosses its edge, for straight and turned roofs.
TEST(RoofFootprint, TheWayOutCrossesTheEdgeItLeavesBy) {
    struct Case {
        const char* name;
        float yaw;  // degrees
        glm::vec3 inside, outside;
        RoofEdge edge;
        glm::vec3 point;
    };
    // A roof 8 wide and 20 long, its top at y 1, centred on z 10.
    const Case cases[] = {
        {"over the far end", 0.0f, {1, 1, 19}, {1, 0, 21}, RoofEdge::Front, {1, 1, 20}},
        {"off the right side, running on", 0.0f, {3, 1, 5}, {5, 1, 7}, RoofEdge::Right, {4, 1, 6}},
        {"off the left side", 0.0f, {-3, 1, 12}, {-6, 0, 12}, RoofEdge::Left, {-4, 1, 12}},
        {"back off the near end", 0.0f, {0, 1, 1}, {0, 1, -2}, RoofEdge::Back, {0, 1, 0}},
        // Through the corner's side first: x reaches 4 before z reaches 20.
        {"out past the corner", 0.0f, {3, 1, 19}, {5, 1, 20.5f}, RoofEdge::Right, {4, 1, 19.75f}},
        // Still over the rectangle (only fallen below it): the edge nearest its end.
        {"dropped inside, near the side",
         0.0f,
         {2, 1, 10},
         {3.5f, -3, 10},
         RoofEdge::Right,
         {4, 1, 10}},
        // Turned a quarter to the right, the roof's far end faces +x.
        {"turned roof, far end", 90.0f, {9, 1, 10}, {11, 1, 10}, RoofEdge::Front, {10, 1, 10}},
        {"turned roof, its left side", 90.0f, {0, 1, 13}, {0, 1, 15}, RoofEdge::Left, {0, 1, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoofFootprint roof({0, 1, 10}, {4, 10}, engine::EulerToQuat({0.0f, c.yaw, 0.0f}));
        const RoofExit exit = roof.ExitBetween(c.inside, c.outside);
        EXPECT_STREQ(EdgeName(exit.edge), EdgeName(c.edge));
        EXPECT_NEAR(exit.point.x, c.point.x, 1e-3f);
        EXPECT_NEAR(exit.point.y, c.point.y, 1e-3f);
        EXPECT_NEAR(exit.point.z, c.point.z, 1e-3f);
        // Off the roof is off the roof: the outward direction leads away from its centre.
        EXPECT_GT(glm::dot(exit.outward, exit.point - roof.TopCenter()), 0.0f);
    }
}

TEST(RoofFootprint, HoldsWhatIsOverTheRoofAndNotFarBelowItsTop) {
    const RoofFootprint roof({0, 1, 10}, {4, 10});
    struct Case {
        glm::vec3 p;
        bool held;
    };
    const Case cases[] = {
        {{0, 1, 10}, true},     {{3.9f, 1, 0.1f}, true},
        {{0, 6, 10}, true},     {{4.1f, 1, 10}, false},
        {{0, 1, 20.2f}, false}, {{0, 1.0f - RoofFootprint::kBelowTop - 0.05f, 10}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(roof.Holds(c.p), c.held) << c.p.x << " " << c.p.y << " " << c.p.z;
}

// A small course of real rooftops with the fall feedback of a level.
struct Course {
    test::RaceFixture race;
    FallFeedbackManager* manager = nullptr;
    int roofs = 0;

    engine::Node* Roof(float zStart, float zEnd, float width = 8.0f, float top = 0.0f,
                       std::vector<LevelPiece> pieces = {}) {
        LevelPlatform p;
        p.type = PlatformType::Building;
        p.prefab = "Building Platform";
        p.position = {0.0f, top, (zStart + zEnd) * 0.5f};
        p.size = {width, zEnd - zStart};
        p.respawnPoint = {0.0f, 1.0f, 0.0f};
        p.pieces = std::move(pieces);
        ++roofs;
        return engine::Instantiate([&](engine::Node& n) { CoursePrefabs::BuildPlatform(n, p); },
                                   p.prefab, nullptr, p.position);
    }
    // After the course: it reads the course on its first frame.
    void Feedback() {
        engine::Node* n = engine::CreateNode(FallFeedbackPrefab::kName);
        FallFeedbackPrefab::Build(*n);
        manager = n->GetComponent<FallFeedbackManager>();
        race.Frames(1);
    }
    const RoofEdgeMarker* ShownMarker() const {
        for (const RoofEdgeMarker* m : manager->markers)
            if (m->IsShowing())
                return m;
        return nullptr;
    }
    const HitLabelPop* ShownLabel() const {
        for (const HitLabelPop* l : manager->labels)
            if (l->IsShowing())
                return l;
        return nullptr;
    }
};

LevelPiece PieceAt(const char* prefab, const glm::vec3& at) {
    LevelPiece p = PieceRegistry::Find(prefab)->Defaults();
    p.position = at;
    return p;
}

// Racers sent off a roof: the edge they left lights up where they left it, and the
// player's banner names the cause.
TEST(FallCauseFeedback, ARacerOffARoofLightsTheEdgeItLeftAndThePlayerIsToldWhy) {
    struct Case {
        const char* name;
        bool player;
        glm::vec3 start, velocity;
        std::optional<LevelPiece> piece;
        RoofEdge edge;
        glm::vec3 crossing;  // where the straight slide crosses the edge
        FallCause cause;
        const char* banner;
    };
    // One roof 8 wide from z -5 to 25, nothing beyond it.
    const Case cases[] = {
        {"bot off the right side",
         false,
         {2.5f, 0, 5},
         {6, 0, 2},
         {},
         RoofEdge::Right,
         {4, 0, 5.5f},
         FallCause::OffTheEdge,
         nullptr},
        {"bot off the left side",
         false,
         {-2.0f, 0, 10},
         {-4, 0, 4},
         {},
         RoofEdge::Left,
         {-4, 0, 12},
         FallCause::OffTheEdge,
         nullptr},
        {"player off the side",
         true,
         {2.5f, 0, 5},
         {6, 0, 2},
         {},
         RoofEdge::Right,
         {4, 0, 5.5f},
         FallCause::OffTheEdge,
         "OFF THE EDGE"},
        {"player over the far end",
         true,
         {1, 0, 20},
         {0, 0, 8},
         {},
         RoofEdge::Front,
         {1, 0, 25},
         FallCause::MissedRoof,
         "MISSED THE ROOF"},
        // Broken on the way to the end: the billboard is what the player is told of.
        {"player through a billboard and over the end",
         true,
         {0, 0, 16},
         {0, 0, 10},
         PieceAt("Billboard", {0, 0, 7}),
         RoofEdge::Front,
         {0, 0, 25},
         FallCause::HitBillboard,
         "HIT A BILLBOARD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course course;
        std::vector<LevelPiece> pieces;
        if (c.piece)
            pieces.push_back(*c.piece);
        course.Roof(-5.0f, 25.0f, 8.0f, 0.0f, pieces);
        course.Feedback();
        ASSERT_EQ(course.manager->RoofCount(), 1);
        UnitController* unit = c.player ? static_cast<UnitController*>(course.race.Player(c.start))
                                        : course.race.Bot(c.start);
        auto* tracker = unit->GetNode().GetComponent<UnitFallCauseTracker>();
        ASSERT_NE(tracker, nullptr);
        course.race.Frames(2);
        // Slid off by hand, before any countdown: no sensor jumps it anywhere.
        unit->Body()->SetIsKinematic(false);
        unit->Body()->SetVelocity(c.velocity);
        ASSERT_TRUE(course.race.RunUntil([&] { return tracker->KnockOuts() > 0; }, 5.0));

        EXPECT_EQ(tracker->LastCause(), c.cause);
        EXPECT_STREQ(EdgeName(tracker->LastExit().edge), EdgeName(c.edge));
        const RoofEdgeMarker* marker = course.ShownMarker();
        ASSERT_NE(marker, nullptr) << "a marker on the edge";
        EXPECT_STREQ(EdgeName(marker->Exit().edge), EdgeName(c.edge));
        EXPECT_NEAR(marker->Exit().point.x, c.crossing.x, 0.35f);
        EXPECT_NEAR(marker->Exit().point.z, c.crossing.z, 0.35f);
        EXPECT_NEAR(marker->Exit().point.y, 0.0f, 1e-3f) << "at roof height";
        // Laid on the roof just inside the edge, not out over the drop.
        const glm::vec3 at = marker->GetNode().Position();
        EXPECT_NEAR(glm::dot(at - marker->Exit().point, marker->Exit().outward),
                    -RoofEdgeMarker::kInset, 1e-3f);

        FallCauseBanner* banner = FallCauseBanner::Current();
        ASSERT_NE(banner, nullptr);
        if (c.banner) {
            EXPECT_TRUE(banner->IsShowing());
            EXPECT_STREQ(banner->ShownText(), c.banner);
        } else {
            EXPECT_FALSE(banner->IsShowing()) << "a bot's fall is not the player's news";
        }

        // Gone again by the time the racer is back.
        course.race.Seconds(std::max(RoofEdgeMarker::kSeconds, FallCauseBanner::kSeconds) + 0.1);
        EXPECT_EQ(course.ShownMarker(), nullptr);
        EXPECT_FALSE(banner->IsShowing());
        EXPECT_FALSE(marker->GetNode().ActiveSelf());
    }
}

// A bot's fall is shown only where the camera looks; the player's always.
TEST(FallCauseFeedback, ABotsFallShowsOnlyOnScreenThePlayersAlways) {
    struct Case {
        const char* name;
        bool player;
        float cameraYaw;  // 0 looks down the course at the roof, 180 away from it
        bool shown;
    };
    const Case cases[] = {{"bot in view", false, 0.0f, true},
                          {"bot behind the camera", false, 180.0f, false},
                          {"player behind the camera", true, 180.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course course;
        course.Roof(-5.0f, 25.0f);
        engine::Node* eye = engine::CreateNode("Camera");
        eye->SetPosition({0.0f, 6.0f, -12.0f});
        eye->SetEulerAngles({20.0f, c.cameraYaw, 0.0f});
        eye->AddComponent<engine::Camera>();
        course.Feedback();
        const glm::vec3 start(2.5f, 0.0f, 5.0f);
        UnitController* unit = c.player ? static_cast<UnitController*>(course.race.Player(start))
                                        : course.race.Bot(start);
        auto* tracker = unit->GetNode().GetComponent<UnitFallCauseTracker>();
        course.race.Frames(2);
        unit->Body()->SetIsKinematic(false);
        unit->Body()->SetVelocity({6.0f, 0.0f, 2.0f});
        ASSERT_TRUE(course.race.RunUntil([&] { return tracker->KnockOuts() > 0; }, 5.0));
        EXPECT_EQ(course.ShownMarker() != nullptr, c.shown);
    }
}

// A bot coasting down the course, gravity off, into whatever stands at z 10.
EnemyController* Coasting(test::RaceFixture& race, const glm::vec3& at, float speed) {
    EnemyController* bot = race.Bot(at);
    bot->Body()->SetIsKinematic(false);
    bot->Body()->SetUseGravity(false);
    bot->Body()->SetVelocity({0.0f, 0.0f, speed});
    return bot;
}

TEST(FallCauseFeedback, AnObstacleARacerRunsIntoFlashesWithItsNameOverIt) {
    struct Case {
        const char* name;
        const char* prefab;
        HitKind hit;
        bool second;  // a second racer follows through the broken obstacle
    };
    const Case cases[] = {
        {"billboard", "Billboard", HitKind::Billboard, false},
        {"boxes", "Box Stack", HitKind::Boxes, false},
        {"vent", "Vent Single", HitKind::Vent, false},
        {"billboard, broken already", "Billboard", HitKind::Billboard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course course;
        // The obstacle on a roof, beside an untouched one of the same kind.
        engine::Node* roof =
            course.Roof(-5.0f, 40.0f, 10.0f, 0.0f,
                        {PieceAt(c.prefab, {0, 0, -7.5f}), PieceAt(c.prefab, {3.5f, 0, 10})});
        course.Feedback();
        const auto flashes = roof->GetComponentsInChildren<ObstacleHitFlash>();
        ObstacleHitFlash* hit = nullptr;
        ObstacleHitFlash* other = nullptr;
        ObstacleHitFlash* building = nullptr;
        for (ObstacleHitFlash* f : flashes) {
            if (f->kind == HitKind::Wall)
                building = f;
            else if (f->GetNode().Position().x < 1.0f)
                hit = f;
            else
                other = f;
        }
        ASSERT_NE(hit, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_NE(building, nullptr) << "the building's walls flash too";
        EXPECT_EQ(hit->kind, c.hit);
        // A piece of the obstacle, to see the tint come and go.
        engine::MeshRenderer* surface =
            hit->GetNode().GetComponentsInChildren<engine::MeshRenderer>()[0];
        const engine::Color before = surface->GetColor();

        Coasting(course.race, {0.0f, 0.0f, 5.0f}, 8.0f);
        ASSERT_TRUE(course.race.RunUntil([&] { return hit->Flashes() > 0; }, 1.5));
        course.race.Frames(3);
        EXPECT_EQ(hit->Flashes(), 1);
        EXPECT_EQ(other->Flashes(), 0);
        EXPECT_EQ(building->Flashes(), 0);
        EXPECT_TRUE(hit->IsFlashing());
        EXPECT_GT(surface->GetColor().r - surface->GetColor().b, before.r - before.b)
            << "redder while it flashes";
        const HitLabelPop* label = course.ShownLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetNode().GetComponent<engine::TextLabel>()->GetText(),
                  ObstacleHitFlash::LabelFor(c.hit));
        EXPECT_GT(label->At().y, hit->GetNode().Position().y + 1.5f) << "over the obstacle";
        EXPECT_NEAR(label->At().z, hit->GetNode().Position().z, 0.01f);

        if (c.second) {
            course.race.Seconds(ObstacleHitFlash::kSeconds + 0.1);
            EnemyController* next = Coasting(course.race, {0.0f, 0.0f, 5.0f}, 8.0f);
            ASSERT_TRUE(course.race.RunUntil(
                [&] { return next->GetNode().Position().z > hit->GetNode().Position().z + 1.0f; },
                1.5));
            EXPECT_EQ(hit->Flashes(), 1) << "the pieces of a broken billboard flash no more";
            EXPECT_EQ(course.ShownLabel(), nullptr);
        } else {
            course.race.Seconds(ObstacleHitFlash::kSeconds + 0.1);
        }
        EXPECT_FALSE(hit->IsFlashing());
        const engine::Color after = surface->GetColor();
        EXPECT_FLOAT_EQ(after.r, before.r) << "the colours come back as they were";
        EXPECT_FLOAT_EQ(after.g, before.g);
        EXPECT_FLOAT_EQ(after.b, before.b);
    }
}

// The player running for real, sensors and all, into a wall: a crash, named as one.
TEST(FallCauseFeedback, RunningIntoAWallIsACrashShownAtTheWall) {
    struct Case {
        const char* name;
        float nextRoofStart;  // a higher roof beyond a gap; 0 for a wall on the same roof
        FallCause cause;
        const char* banner;
    };
    const Case cases[] = {
        {"a wall across the roof", 0.0f, FallCause::Crashed, "CRASHED"},
        // A vent 5 before the roof's end: the jump over it carries the racer past the end
        // with no jump of its own there, and it comes down into the next roof's wall.
        {"short of a higher roof", 19.0f, FallCause::MissedRoof, "MISSED THE ROOF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course course;
        engine::Node* next = nullptr;
        if (c.nextRoofStart > 0.0f) {
            course.Roof(-5.0f, 14.0f, 8.0f, 0.0f, {PieceAt("Vent Single", {0, 0, 4.5f})});
            next = course.Roof(c.nextRoofStart, c.nextRoofStart + 30.0f, 8.0f, 1.0f);
        } else {
            course.Roof(-5.0f, 40.0f);
            course.race.Wall(12.0f, 3.0f, 8.0f);
        }
        course.Feedback();
        PlayerController* player = course.race.Player({0.0f, 0.0f, 0.0f});
        auto* tracker = player->GetNode().GetComponent<UnitFallCauseTracker>();
        course.race.Seconds(0.3);
        course.race.CountdownDone();
        course.race.Frames(2);
        engine::InputSystem::Current()->Script().Press(engine::Time::UnscaledTime(),
                                                       {270.0f, 480.0f});
        ASSERT_TRUE(course.race.RunUntil([&] { return tracker->KnockOuts() > 0; }, 6.0));
        course.race.Frames(1);
        EXPECT_FALSE(player->GetNode().Position().y <= -10.0f) << "knocked out, not fallen";
        EXPECT_EQ(tracker->LastCause(), c.cause);
        ASSERT_NE(FallCauseBanner::Current(), nullptr);
        EXPECT_STREQ(FallCauseBanner::Current()->ShownText(), c.banner);
        const HitLabelPop* label = course.ShownLabel();
        ASSERT_NE(label, nullptr) << "the crash is shown where it happened";
        EXPECT_EQ(label->GetNode().GetComponent<engine::TextLabel>()->GetText(),
                  ObstacleHitFlash::LabelFor(HitKind::Wall));
        if (next) {
            // The wall was the next roof's building, which flashes; the edge left lights up.
            ObstacleHitFlash* wall = next->GetComponentsInChildren<ObstacleHitFlash>()[0];
            EXPECT_EQ(wall->Flashes(), 1);
            ASSERT_NE(course.ShownMarker(), nullptr);
            EXPECT_STREQ(EdgeName(course.ShownMarker()->Exit().edge), "front");
            EXPECT_NEAR(course.ShownMarker()->Exit().point.z, 14.0f, 1e-3f);
            EXPECT_NEAR(label->At().z, c.nextRoofStart, 0.6f);
        } else {
            EXPECT_EQ(course.ShownMarker(), nullptr) << "it never left the roof";
            EXPECT_NEAR(label->At().z, 12.0f, 0.6f);
        }
    }
}

// Every cause's line reads on one line of its banner at phone size.
TEST(FallCauseBanner, EveryCauseNamesItselfInALineThatFits) {
    test::RaceFixture race;
    engine::Node* n = engine::CreateNode(FallFeedbackPrefab::kName);
    FallFeedbackPrefab::Build(*n);
    race.Frames(1);
    FallCauseBanner* banner = FallCauseBanner::Current();
    ASSERT_NE(banner, nullptr);
    const FallCause causes[] = {FallCause::None,    FallCause::MissedRoof,   FallCause::OffTheEdge,
                                FallCause::Crashed, FallCause::HitBillboard, FallCause::HitBoxes,
                                FallCause::HitVent};
    std::vector<std::string> seen;
    for (FallCause cause : causes) {
        banner->Show(cause);
        const std::string shown = banner->ShownText();
        SCOPED_TRACE(shown);
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), shown), 0) << "each cause its own words";
        seen.push_back(shown);
        const engine::TextLayout layout = banner->text->Layout();
        const float width =
            banner->text->GetNode().GetComponent<engine::RectTransform>()->LocalRect().Size().x;
        EXPECT_EQ(layout.lineCount, 1);
        EXPECT_LE(layout.boundsMax.x - layout.boundsMin.x, width);
    }
}

}  // namespace
}  // namespace velmora
