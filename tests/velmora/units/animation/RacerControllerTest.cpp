/*
 * Plays short scripted stories against the racer's animator controller and checks the state after
 * each step. A Story is a list of Steps; the small builder functions make steps that write a
 * parameter, clear a trigger or let time pass, and Then joins a common opening to the steps of one
 * case. The fixture builds a bare figure with an Animator, and the parameterized test writes each
 * parameter, ticks the app for the step's time and compares the state. State carries over from
 * step to step, so the order within a story matters.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/anim/Animator.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "velmora/units/animation/RacerClips.h"
#include "velmora/units/animation/RacerParts.h"

namespace {

using engine::Animator;

// One step of a racer's life: a parameter write (or none), the time that then passes, and
// the state the machine must be in (or fading to) afterwards.
struct ResetIt {};
struct Step {
    std::string parameter;  // empty: only time passes
    // monostate sets a trigger, ResetIt clears it.
    std::variant<std::monostate, ResetIt, bool, int, float> value;
    // Zero is allowed and runs no frame, which lets several writes reach the machine in the same
    // tick.
    float seconds;
    std::string expected;
};

struct Story {
    std::string name;
    std::vector<Step> steps;
};

// The default of 0.3 seconds comes to 18 frames, time for a transition to begin before the state
// is compared.
const Step Trigger(const char* p, const char* expected, float s = 0.3f) {
    return {p, std::monostate{}, s, expected};
}
// T picks the setter, so the literal's type matters: 1 is written with SetInteger, 1.0f with
// SetFloat and true with SetBool.
template <class T>
const Step Set(const char* p, T v, const char* expected, float s = 0.3f) {
    return {p, v, s, expected};
}
// No time passes here, so the expected state is the one the racer was already in.
const Step Reset(const char* p, const char* expected) {
    return {p, ResetIt{}, 0.0f, expected};
}
// The false only fills the variant; an empty parameter name skips every write.
const Step Wait(float s, const char* expected) {
    return {"", false, s, expected};
}

// Steps that bring a racer to a running start.
std::vector<Step> Running() {
    // Prepare holds until the racer is both grounded and moving, so the speed comes last and is
    // what leads to Locomotion. IsGrounded stays true for the steps that follow.
    return {Trigger("PrepareForRunning", "Prepare"), Set("IsGrounded", true, "Prepare"),
            Set("Horizontal Speed", 1.0f, "Locomotion")};
}
// Takes the first list by value, so the caller's steps are left as they were and the longer copy
// is returned.
std::vector<Step> Then(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A bare figure with every racer part below the pivot, hips one unit up.
engine::Node* BuildFigure() {
    engine::Node* root = engine::CreateNode("Racer");
    engine::Node* pivot = root->CreateChild(std::string(velmora::RacerParts::kPivot));
    pivot->SetLocalPosition({0.0f, 1.0f, 0.0f});
    // Starts at 1 because the pivot was created above as the parent of the other parts.
    for (std::size_t p = 1; p < velmora::RacerParts::Count; ++p)
        pivot->CreateChild(std::string(velmora::RacerParts::kNames[p]));
    return root;
}

TEST(RacerControllerAssetTest, LoadsOnceOverTheRacerRig) {
    velmora::RacerClips::Register();
    auto c = engine::AnimatorController::Load(velmora::RacerParts::kController);
    EXPECT_GE(c->FindState("Locomotion"), 0);
    EXPECT_EQ(c->States()[c->DefaultState()].name, "Start Idle");
    EXPECT_EQ(c->PartRig(), velmora::RacerClips::PartRig().get());
    // Compares the controllers themselves, not their contents: a second Load has to hand back the
    // same object.
    EXPECT_EQ(engine::AnimatorController::Load(velmora::RacerParts::kController), c)
        << "loaded once";
}

class RacerControllerTest : public ::testing::TestWithParam<Story> {
  protected:
    // A fresh app, scene and figure for each story, so no parameter or trigger leaks from one to
    // the next. The clips are registered before the controller is loaded, and the animator sits on
    // the root, above the named parts.
    void SetUp() override {
        app.Scenes().SetBuildList({{"Empty", nullptr}});
        app.Scenes().LoadSceneImmediate(0);
        velmora::RacerClips::Register();
        model = BuildFigure();
        animator = model->AddComponent<Animator>();
        animator->SetController(engine::AnimatorController::Load(velmora::RacerParts::kController));
    }
    // The state the machine is in, or settling into.
    std::string Where() const {
        // During a fade the target state counts, so a step may expect Locomotion while the figure
        // is still blending out of Prepare.
        return animator->IsInTransition() ? animator->NextStateName()
                                          : animator->CurrentStateName();
    }

    engine::App app;
    engine::Node* model = nullptr;
    Animator* animator = nullptr;
};

TEST_P(RacerControllerTest, TakesTheExpectedTransitions) {
    const Story& story = GetParam();
    // Checked before the first tick, so it proves the default state and not a transition.
    EXPECT_EQ(animator->CurrentStateName(), "Start Idle");
    for (std::size_t i = 0; i < story.steps.size(); ++i) {
        const Step& s = story.steps[i];
        const int id = Animator::StringToHash(s.parameter);
        if (!s.parameter.empty()) {
            // The variant holds exactly one alternative, so just one of these five branches runs
            // for a step.
            if (std::holds_alternative<std::monostate>(s.value))
                animator->SetTrigger(id);
            if (std::holds_alternative<ResetIt>(s.value))
                animator->ResetTrigger(id);
            if (auto* b = std::get_if<bool>(&s.value))
                animator->SetBool(id, *b);
            if (auto* n = std::get_if<int>(&s.value))
                animator->SetInteger(id, *n);
            if (auto* f = std::get_if<float>(&s.value))
                animator->SetFloat(id, *f);
        }
        // Rounded and not cut off, so a product that lands a hair under a whole number does not
        // lose a frame; 0.05 seconds gives 3 frames.
        const int frames = static_cast<int>(std::lround(s.seconds * 60.0f));
        for (int f = 0; f < frames; ++f)
            app.Tick(app.FrameStep());
        // An EXPECT lets the story run on after a mismatch, so the first step reported is the one
        // to look at; later ones may only follow from it.
        EXPECT_EQ(Where(), s.expected) << "step " << i << " (" << s.parameter << ")";
    }
}

// Zero-second steps matter here: IsGrounded false and Jump written before the same tick lead to
// Jump A, while IsGrounded false with 0.3 seconds to itself leads to In Air. In
// LandingWaitsForHalfTheJump the racer stays grounded, yet is still in Jump A after 0.2 seconds
// and reaches Land A only within the next 0.25. The last argument turns story names into test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stories, RacerControllerTest,
    ::testing::Values(
        Story{"StartIdleVariants",
              {Wait(0.5f, "Start Idle"), Set("StartIdleAnimationIndex", 1, "Start Idle Alt"),
               Set("StartIdleSpeed", 1.0f, "Start Idle Alt"),
               Set("StartIdleAnimationIndex", 0, "Start Idle")}},
        Story{"ShopAndSkinChange",
              {Set("IsOnShop", true, "Shop Pose"),
               Trigger("SkinChangedTrigger", "Skin Changed", 0.1f), Wait(0.6f, "Shop Pose"),
               Set("IsOnShop", false, "Start Idle")}},
        Story{"PrepareWaitsForSpeed",
              {Trigger("PrepareForRunning", "Prepare", 1.0f),
               Set("Horizontal Speed", 0.005f, "Prepare"), Set("IsGrounded", true, "Prepare"),
               Set("Horizontal Speed", 0.5f, "Locomotion"),
               Set("Horizontal Speed", 0.0f, "Locomotion", 1.0f)}},
        Story{"JumpVariantsAndLandings",
              Then(Running(),
                   {Set("JumpType", 0, "Locomotion", 0.05f),
                    Set("IsGrounded", false, "Locomotion", 0.0f), Trigger("Jump", "Jump A", 0.2f),
                    Wait(0.6f, "In Air"), Set("EndJumpAnimStateIndex", 1, "In Air", 0.1f),
                    Set("IsGrounded", true, "Land B", 0.1f), Wait(0.6f, "Locomotion"),
                    Set("JumpType", 1, "Locomotion", 0.05f),
                    Set("IsGrounded", false, "Locomotion", 0.0f), Trigger("Jump", "Jump B", 0.4f),
                    Set("EndJumpAnimStateIndex", 0, "Jump B", 0.0f),
                    Set("IsGrounded", true, "Land A", 0.2f), Wait(0.4f, "Locomotion")})},
        Story{"LandingWaitsForHalfTheJump",
              Then(Running(),
                   {Trigger("Jump", "Jump A", 0.1f), Wait(0.1f, "Jump A"), Wait(0.25f, "Land A")})},
        Story{"JumpAgainInTheAir",
              Then(Running(), {Set("IsGrounded", false, "In Air"), Trigger("Jump", "Jump A", 0.1f),
                               Trigger("Jump", "Jump A", 0.1f), Wait(0.8f, "In Air")})},
        Story{"WallHitHoldsUntilRespawn",
              Then(Running(), {Trigger("HitWall", "Hit Wall", 0.3f), Wait(2.0f, "Hit Wall"),
                               Trigger("Jump", "Hit Wall", 0.3f),
                               // The racer clears its triggers before it respawns.
                               Reset("Jump", "Hit Wall"), Trigger("Respawn", "Respawn", 0.1f),
                               Wait(0.6f, "Locomotion")})},
        Story{"RespawnFromTheAir", Then(Running(), {Set("IsGrounded", false, "In Air", 1.0f),
                                                    Trigger("Respawn", "Respawn", 0.1f),
                                                    Set("IsGrounded", true, "Locomotion", 0.6f)})},
        Story{"FinishJumpThenIdleAndNoMoreJumps",
              Then(Running(),
                   {Set("FinishJump", true, "Locomotion", 0.0f),
                    Trigger("FinishJumpTrigger", "Finish Jump", 0.5f),
                    Set("IsGrounded", false, "Finish Jump", 0.3f), Wait(0.6f, "Finish Idle"),
                    Trigger("Jump", "Finish Idle", 0.3f), Set("IsGrounded", true, "Finish Idle")})},
        Story{"BotShownOnTheFinish",
              {Trigger("OnFinishState", "Finish Idle", 0.3f), Wait(2.0f, "Finish Idle")}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
