/*
 * Plays animator controllers on a small model and reads the results back from the parts'
 * positions. Probe clips write a known height or the clip's own time into the pivot, so a position
 * tells which state is playing, how far a fade has come or how fast a clock runs. The fixture
 * loads an empty scene, builds the model and attaches the controller; tests then set parameters or
 * jump to a state, advance whole frames and compare. A separate test runs the same controller in
 * an app without presentation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestModel.h"
#include "engine/anim/AnimationClips.h"
#include "engine/anim/Animator.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using animtest::Pivot;
using animtest::TestRig;
using engine::Animator;
using engine::AnimatorController;

// Clips whose poses are easy to read back: the pivot's height is the clip's own value.
void RegisterProbeClips() {
    // The clip registry outlives a single test, so the probe clips are registered once per
    // process.
    static bool done = false;
    if (done)
        return;
    done = true;
    for (auto [name, height] : {std::pair{"Probe Low", 0.0f}, std::pair{"Probe High", 1.0f}})
        engine::AnimationClips::Register(engine::AnimationClip(
            name, 1.0f, true,
            [h = height](float, float, engine::Pose& p) { p[Pivot].position.y = h; }, TestRig()));
    // Exposes the clip's time as the pivot's x, so a test can read the state clock from the model.
    engine::AnimationClips::Register(engine::AnimationClip(
        "Probe Clock", 1.0f, true, [](float t, float, engine::Pose& p) { p[Pivot].position.x = t; },
        TestRig()));
}

std::shared_ptr<const AnimatorController> Controller() {
    RegisterProbeClips();
    // Rest is the starting state, being listed first. Go leads to Fade over half a second, and
    // Fade moves on to Timed by itself after two plays of its one-second clip, so tests that look
    // at Fade must do so within two seconds. Again returns to Rest from any other state.
    return AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Blend", "type": "float"},
                     {"name": "Rate", "type": "float", "default": 1},
                     {"name": "Again", "type": "trigger"}],
      "states": [
        {"name": "Rest", "clip": "Probe Low"},
        {"name": "Fade", "clip": "Probe High"},
        {"name": "Timed", "clip": "Probe Clock", "speedParameter": "Rate"},
        {"name": "Mix", "blend": {"parameter": "Blend", "motions": [
            {"threshold": 0, "clip": "Probe Low"}, {"threshold": 2, "clip": "Probe High"}]}}],
      "transitions": [
        {"from": "Rest", "to": "Fade", "duration": 0.5,
         "conditions": [{"parameter": "Go", "mode": "if"}]},
        {"from": "Fade", "to": "Timed", "exitTime": 2.0},
        {"from": "Timed", "to": "Mix", "conditions": [{"parameter": "Go", "mode": "if"}]},
        {"from": "Any State", "to": "Rest", "conditions": [{"parameter": "Again", "mode": "if"}]}]
    })"),
                                        "probe.json");
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.Scenes().SetBuildList({{"Empty", nullptr}});
        app.Scenes().LoadSceneImmediate(0);
        model = animtest::BuildModel();
        animator = model->AddComponent<Animator>();
        animator->SetController(Controller());
        pivot = model->Find("Pivot");
    }
    // Converts seconds to frames of 1/60 s. Rounding matters: 1/60 times 60 may land just below 1
    // in floating point, and truncation would then run no frame.
    void Seconds(float s) {
        const int frames = static_cast<int>(std::lround(s * 60.0f));
        for (int i = 0; i < frames; ++i)
            app.Tick(app.FrameStep());
    }
    // Takes off the pivot's rest height of 1 set by BuildModel, so it fits only models whose pivot
    // still rests there.
    float Lift() const { return pivot->LocalPosition().y - 1.0f; }  // in hip heights (1 here)

    engine::App app;
    engine::Node* model = nullptr;
    engine::Node* pivot = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionItFires) {
    const int go = Animator::StringToHash("Go");
    animator->SetTrigger(go);
    Seconds(1.0f / 60.0f);
    EXPECT_TRUE(animator->IsInTransition());
    // The trigger is cleared when the transition starts, not when the fade ends; after one frame
    // the fade is still running.
    EXPECT_FALSE(animator->GetTrigger(go));
}

TEST_F(AnimatorTest, CrossFadeBlendsThePoseOverItsDuration) {
    Seconds(0.1f);
    EXPECT_NEAR(Lift(), 0.0f, 1e-5f);
    animator->SetTrigger("Go");
    // Fifteen frames are 0.25 s, a weight of 0.5. One frame is 1/30 of the fade, about 0.033,
    // which the tolerance of 0.04 below covers.
    Seconds(0.25f);  // half of the 0.5 s fade, give or take the frame it started in
    // During a fade the source remains the current state and the target is the next one; the names
    // change over when the fade is complete.
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
    EXPECT_EQ(animator->NextStateName(), "Fade");
    EXPECT_NEAR(Lift(), 0.5f, 0.04f);
    Seconds(0.3f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Fade");
    EXPECT_NEAR(Lift(), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateToPlayThatLong) {
    animator->Play("Fade");
    // 114 frames stop short of the two plays; the nine further frames below bring the total to
    // 2.05 s and past the exit time.
    Seconds(1.9f);
    EXPECT_EQ(animator->CurrentStateName(), "Fade");
    Seconds(0.15f);
    EXPECT_EQ(animator->CurrentStateName(), "Timed");
}

TEST_F(AnimatorTest, SpeedParameterScalesTheStateClock) {
    animator->Play("Timed");
    animator->SetFloat("Rate", 0.5f);
    // 0.6 s at half speed moves the clip time to 0.3.
    Seconds(0.6f);
    EXPECT_NEAR(pivot->LocalPosition().x, 0.3f, 0.02f);
    animator->SetFloat("Rate", 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(pivot->LocalPosition().x, 0.3f, 0.02f) << "a zero speed holds the pose";
}

TEST_F(AnimatorTest, BlendFollowsTheFloat) {
    animator->Play("Mix");
    // The motions sit at thresholds 0 and 2, so 0.5 gives a weight of 0.25 and 1.5 gives 0.75.
    // Values outside the range, such as 9 and -3, hold at the nearest end instead of
    // extrapolating.
    for (auto [value, lift] :
         {std::pair{0.0f, 0.0f}, {0.5f, 0.25f}, {1.5f, 0.75f}, {9.0f, 1.0f}, {-3.0f, 0.0f}}) {
        animator->SetFloat("Blend", value);
        Seconds(1.0f / 60.0f);
        EXPECT_NEAR(Lift(), lift, 1e-4f) << "blend " << value;
    }
}

TEST_F(AnimatorTest, AnyStateSkipsItsOwnTargetUnlessAllowed) {
    // Rest is already the current state and also the target of the Any State transition, so the
    // transition is passed over and the trigger stays set.
    animator->SetTrigger("Again");
    Seconds(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
    EXPECT_TRUE(animator->GetTrigger(Animator::StringToHash("Again")))
        << "not used up by a transition that did not fire";
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsOnceAndChangesNothing) {
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i)
        animator->SetFloat("Nope", 1.0f);
    // Blend exists but is a float, so the call is refused with its own warning and the stored
    // value keeps its default of 0.
    animator->SetBool("Blend", true);
    EXPECT_EQ(log.CountContaining("does not have"), 1u);
    EXPECT_EQ(log.CountContaining("\"Blend\", which is a float"), 1u);
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("Blend")), 0.0f);
}

TEST_F(AnimatorTest, PosesAreOffsetsFromTheRestPoseInHipHeights) {
    model->Find("Pivot")->SetLocalPosition({0.0f, 2.0f, 0.0f});  // a figure twice as tall
    // Rebind follows the move, so the pivot's new height of 2 is the rest pose it works from. The
    // clip's offset of 1 is scaled by that height: 2 + 1 * 2 = 4.
    animator->Rebind();
    animator->Play("Fade");
    Seconds(0.1f);
    EXPECT_NEAR(pivot->LocalPosition().y, 4.0f, 1e-5f);
    EXPECT_NEAR(model->Find("Pivot/Arm L")->LocalPosition().x, -0.3f, 1e-6f)
        << "untouched parts keep their rest pose";
}

TEST_F(AnimatorTest, RebuiltModelIsFoundAgain) {
    Seconds(0.1f);
    // The fixture's pivot pointer is dead from here on, so the rest of the test uses the new node
    // and must not call Lift.
    app.Scenes().DestroyImmediate(pivot);
    Seconds(0.1f);  // a lost part is noticed, nothing breaks
    auto* fresh = model->CreateChild("Pivot");
    fresh->SetLocalPosition({0.0f, 1.0f, 0.0f});
    // Parts are found by name, and Rebind makes the animator look again and pick up the
    // replacement. Fade then lifts it from 1 to 2.
    animator->Rebind();
    animator->Play("Fade");
    Seconds(0.1f);
    EXPECT_NEAR(fresh->LocalPosition().y, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, ControllerOverOtherPartsPosesThoseAndPutsTheOldOnesBackAtRest) {
    engine::Node* wheel = model->CreateChild("Wheel");
    wheel->SetLocalPosition({0.0f, 2.0f, 0.0f});
    animator->Play("Fade");
    Seconds(0.1f);
    // Confirms the pivot really is raised before the swap; otherwise finding it at rest afterwards
    // would prove nothing.
    ASSERT_NEAR(Lift(), 1.0f, 1e-5f);
    animtest::RegisterTestClips();
    animator->SetController(AnimatorController::FromJson(
        nlohmann::json::parse(
            R"({"parameters": [], "states": [{"name": "Roll", "clip": "Elsewhere"}]})"),
        "elsewhere.json"));
    Seconds(0.1f);
    EXPECT_NEAR(Lift(), 0.0f, 1e-6f) << "the pivot is no part of the new rig";
    // The clip's 0.5 is scaled by the wheel's rest height of 2, giving 2 + 0.5 * 2 = 3.
    EXPECT_NEAR(wheel->LocalPosition().y, 3.0f, 1e-5f) << "half of the wheel's own height up";
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesAndDisabledAnimatorsStandStill) {
    animator->Play("Timed");
    engine::Time::SetTimeScale(0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.0f, 1e-6f);
    // Time runs again, so the second half shows the effect of disabling alone.
    engine::Time::SetTimeScale(1.0f);
    animator->SetEnabled(false);
    Seconds(0.5f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.0f, 1e-6f);
}

// A run that presents nothing keeps the state machine (game code reads states and uses up
// triggers) but leaves the parts where they stand.
TEST(AnimatorWithoutPresentation, RunsItsStatesAndLeavesThePartsAlone) {
    engine::AppConfig config;
    config.presentation = false;
    engine::App app(config);
    app.Scenes().SetBuildList({{"Empty", nullptr}});
    app.Scenes().LoadSceneImmediate(0);
    engine::Node* model = animtest::BuildModel();
    auto* animator = model->AddComponent<Animator>();
    animator->SetController(Controller());
    engine::Node* pivot = model->Find("Pivot");
    const glm::vec3 rest = pivot->LocalPosition();
    animator->SetTrigger("Go");
    // One second is enough to finish the half-second fade, yet too short for Fade to reach its
    // exit time and move on.
    for (int i = 0; i < 60; ++i)
        app.Tick(app.FrameStep());
    EXPECT_EQ(animator->CurrentStateName(), "Fade");
    EXPECT_FALSE(animator->GetTrigger(Animator::StringToHash("Go")));
    // Exact comparison is intended: nothing may write to the part, not even a value that rounds
    // back to the same place.
    EXPECT_EQ(pivot->LocalPosition(), rest);
}

}  // namespace
