#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "velmora/course/boosts/SpeedBoostPiece.h"
#include "velmora/course/obstacles/BillboardPiece.h"
#include "velmora/course/obstacles/BoxStackPiece.h"
#include "velmora/course/obstacles/VentPiece.h"
#include "velmora/course/trampolines/TrampolinePiece.h"
#include "velmora/prefabs/course/CoursePrefabs.h"
#include "velmora/support/RaceFixture.h"

namespace velmora {
namespace {

using Builder = std::function<void(engine::Node&)>;

struct Look {
    const char* name;
    Builder build;
};

Builder Piece(const PieceRecord& record) {
    return [&record](engine::Node& n) { record.build(n, record.Defaults()); };
}

// What a piece shows it is: helpful ones carry chevrons, obstacles a warning band. Both
// are drawn only, with nothing a racer or a loose piece could touch.
void ExpectDrawnOnly(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    EXPECT_NE(n->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_TRUE(n->GetComponentsInChildren<engine::Collider>(true).empty());
    EXPECT_EQ(n->GetComponentInParent<engine::Rigidbody>(), nullptr);
}

engine::Node* Find(engine::Node* root, const std::string& name) {
    engine::Node* found = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (!found && n->Name() == name)
            found = n;
        for (std::size_t i = 0; i < n->ChildCount(); ++i)
            walk(n->Child(i));
    };
    walk(root);
    return found;
}

TEST(PieceLooks, HelpfulPiecesCarryChevronsSlidingOnDownTheCourse) {
    const Look helpful[] = {
        {"trampoline", Piece(TrampolinePiece::Record())},
        {"speed boost", Piece(SpeedBoostPiece::Record())},
        {"finish trampoline",
         [](engine::Node& n) {
             CoursePrefabs::BuildFinishTrampoline(n, LevelFinishTrampoline{}, 3.2f, 12.0f);
         }},
    };
    for (const auto& look : helpful) {
        SCOPED_TRACE(look.name);
        test::RaceFixture f;
        engine::Node* piece = engine::Instantiate(look.build, "Piece");
        engine::Node* chevrons = Find(piece, "Chevrons");
        ExpectDrawnOnly(chevrons);
        auto* renderer = chevrons->GetComponent<engine::MeshRenderer>();
        const float start = renderer->TextureOffset().y;
        f.Seconds(0.2);
        // The texture slides back along v, so the marks move on along +z.
        EXPECT_LT(renderer->TextureOffset().y, start - 0.05f);
        EXPECT_FLOAT_EQ(renderer->TextureOffset().x, 0.0f);
    }
}

TEST(PieceLooks, ObstaclesStandOnAWarningBand) {
    const Look obstacles[] = {
        {"billboard", Piece(BillboardPiece::Record())},
        {"box stack", Piece(BoxStackPiece::Record())},
        {"vent double", Piece(VentPiece::DoubleRecord())},
        {"vent single", Piece(VentPiece::SingleRecord())},
    };
    for (const auto& look : obstacles) {
        SCOPED_TRACE(look.name);
        test::RaceFixture f;
        engine::Node* piece = engine::Instantiate(look.build, "Piece");
        ExpectDrawnOnly(Find(piece, "Warning Band"));
        EXPECT_EQ(Find(piece, "Chevrons"), nullptr);
    }
}

// A run that draws nothing (the game's headless races) slides no chevrons and draws
// nothing from the game's random stream for them.
TEST(PieceLooks, ChevronsStayStillWithoutPresentation) {
    engine::AppConfig config;
    config.presentation = false;
    engine::App app(config);
    app.Scenes().SetBuildList({{"Empty", nullptr}});
    app.Scenes().LoadSceneImmediate(0);
    engine::Random::InitState(7);
    const float expected = engine::Random::Value();
    engine::Random::InitState(7);
    for (const PieceRecord* record : {&TrampolinePiece::Record(), &SpeedBoostPiece::Record()}) {
        SCOPED_TRACE(record->prefab);
        engine::Node* piece = engine::Instantiate(Piece(*record), record->prefab);
        auto* renderer = Find(piece, "Chevrons")->GetComponent<engine::MeshRenderer>();
        for (int i = 0; i < 30; ++i)
            app.Tick(app.FrameStep());
        EXPECT_FLOAT_EQ(renderer->TextureOffset().y, 0.0f);
    }
    EXPECT_EQ(engine::Random::Value(), expected);
}

}  // namespace
}  // namespace velmora
