/*
 * Checks how tweens end and what ending them does: their target is destroyed, they are killed, or
 * they are completed, one at a time, by target or all at once. Each app test starts tweens, steps
 * the app in 1/60 s frames, ends them part way, then reads handles, values and completion
 * counters. Extra frames afterwards give a tween that should be gone the chance to write or fire
 * again. The last test runs without an app, where creation must fail harmlessly.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenHandle;

class TweenLifetime : public tween_test::TweenFixture {};

// A component whose tween writes into the component itself.
class Pulse : public engine::Component {
  public:
    void Start() override {
        // Getter, setter and update callback all reach through this, and the loop is endless, so
        // the tween must end with the component. SetTarget(this) makes that link; without it the
        // tween would go on calling into a destroyed object.
        tween = Tween::To([this] { return level; }, [this](float v) { level = v; }, 1.0f, 1.0f)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetTarget(this)
                    .OnUpdate([this] { ++updates; });
    }
    float level = 0.0f;
    int updates = 0;
    TweenHandle tween;
};

TEST_F(TweenLifetime, DestroyedNodeKillsItsTweensWithoutTouchingIt) {
    engine::Node* node = engine::CreateNode("ball");
    int completions = 0;
    TweenHandle scale = Tween::DoScale(*node, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    // Endless, so within this test only the node's destruction can end it.
    TweenHandle spin =
        Tween::DoLocalRotate(*node, {0, 180, 0}, 1.0f, engine::RotateMode::FastBeyond360)
            .SetRelative()
            .SetLoops(-1, LoopType::Incremental);
    TweenHandle punch = Tween::DoPunchScale(*node, {0, 1, 0}, 1.0f);
    // Five of sixty frames leave the tweens in mid-flight, so none can have ended by itself.
    Frames(5);
    engine::Destroy(node);  // freed at this frame's end
    Frames(3);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_FALSE(punch.IsActive());
    // Losing the target counts as a kill, not as a completion.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenLifetime, DestroyedComponentTargetKillsAGetterSetterTween) {
    engine::Node* node = engine::CreateNode("pad");
    Pulse* pulse = node->AddComponent<Pulse>();
    Frames(10);
    EXPECT_GT(pulse->updates, 0);
    // Copied out first, because the component that holds the handle is about to be destroyed.
    TweenHandle tween = pulse->tween;
    EXPECT_TRUE(tween.IsActive());
    engine::Destroy(pulse);
    Frames(2);
    EXPECT_FALSE(tween.IsActive());
    // Kill-all and complete-all skip what is gone as well.
    Tween::CompleteAll();
    Frames(1);
}

TEST_F(TweenLifetime, DestroyedItemOfASequenceIsDroppedAndTheRestPlays) {
    engine::Node* gone = engine::CreateNode("gone");
    engine::Node* kept = engine::CreateNode("kept");
    bool done = false;
    engine::Sequence s = Tween::NewSequence();
    // The two moves start together and the longer one sets the length: 0.4 s, or 24 frames. The
    // node is destroyed after 3, and the 30 that follow leave room for the rest to finish.
    s.Append(Tween::DoLocalMoveY(*gone, 1.0f, 0.2f))
        .Join(Tween::DoLocalMoveY(*kept, 2.0f, 0.4f).SetEase(Ease::Linear))
        .OnComplete([&] { done = true; });
    Frames(3);
    engine::Destroy(gone);
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(kept->LocalPosition().y, 2.0f);
}

TEST_F(TweenLifetime, TweensOfTheSameKindKilledBeforeTheNext) {
    engine::Node* node = engine::CreateNode("label");
    TweenHandle scaleTween = Tween::DoScale(*node, 2.0f, 1.0f);
    Frames(10);
    scaleTween.Kill();
    scaleTween = Tween::DoScale(*node, 0.5f, 0.2f);
    Frames(12);
    EXPECT_EQ(node->LocalScale(), glm::vec3(0.5f));
    // The killed tween had 50 of its 60 frames left, so 60 more would show it pulling the scale
    // back towards 2.
    Frames(60);
    EXPECT_EQ(node->LocalScale(), glm::vec3(0.5f));  // the killed one never writes again
}

TEST_F(TweenLifetime, KillLeavesTheValueCompleteLandsAndFiresOnce) {
    float value = 0.0f;
    int completions = 0;
    // Each call makes a new tween on the same value, starting from where the previous one left it:
    // the second runs from about 0.5, not from 0.
    auto make = [&] {
        return Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnComplete([&] { ++completions; });
    };
    TweenHandle killed = make();
    // 30 of 60 linear frames bring the value to 0.5, where the kill must leave it.
    Frames(30);
    killed.Kill();
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(completions, 0);

    TweenHandle completed = make();
    Frames(3);
    completed.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    // The handle's tween has already ended, so a second Complete must not fire the callback again.
    completed.Complete();
    Frames(60);
    EXPECT_EQ(completions, 1);

    // Kill(true) completes too, and works before the delay has run out.
    value = 0.0f;
    // Two frames into a 5 s delay the tween has written nothing, so the 1.0 read below can come
    // only from Kill(true).
    TweenHandle waiting = make().SetDelay(5.0f);
    Frames(2);
    waiting.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenLifetime, CompleteAllFinishesFiniteTweensAndStopsEndlessOnes) {
    float finite = 0.0f, endless = 0.0f, yoyo = 0.0f;
    int finiteDone = 0, endlessDone = 0, calls = 0, seqDone = 0;
    Tween::To([&] { return finite; }, [&](float v) { finite = v; }, 4.0f, 2.0f)
        .SetDelay(1.0f)
        .OnComplete([&] { ++finiteDone; });
    Tween::To([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1.0f, 0.5f)
        .SetLoops(2, LoopType::Yoyo);
    Tween::To([&] { return endless; }, [&](float v) { endless = v; }, 1.0f, 0.5f)
        .SetLoops(-1, LoopType::Restart)
        .OnComplete([&] { ++endlessDone; });
    Tween::DelayedCall(3.0f, [&] { ++calls; });
    engine::Sequence s = Tween::NewSequence();
    s.Append(Tween::Interval(1.0f)).OnComplete([&] { ++seqDone; });
    Frames(10);
    // An endless tween has no end value to land on, so CompleteAll must stop it where it stands.
    const float endlessNow = endless;
    // Three value tweens, the delayed call and the sequence; the interval inside the sequence does
    // not count separately.
    EXPECT_EQ(Tween::ActiveCount(), 5u);

    Tween::CompleteAll();
    EXPECT_EQ(finite, 4.0f);
    EXPECT_EQ(yoyo, 0.0f);  // two yoyo cycles end where they began
    EXPECT_EQ(endless, endlessNow);
    EXPECT_EQ(finiteDone, 1);
    EXPECT_EQ(endlessDone, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seqDone, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
    // 200 frames are over 3.3 s, past the 3 s at which both the delayed call and the delayed
    // finite tween would have ended by themselves, so a second firing would show.
    Frames(200);
    EXPECT_EQ(finiteDone, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenLifetime, KillAllStopsEverythingWithoutCompleting) {
    float value = 0.0f;
    int completions = 0;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completions; });
    Tween::DelayedCall(0.5f, [&] { ++completions; });
    // A quarter of the way from 0 to 4 gives 1.0, and the delayed call is still 15 frames off.
    Frames(15);
    Tween::KillAll();
    EXPECT_NEAR(value, 1.0f, 1e-3f);
    Frames(120);
    EXPECT_NEAR(value, 1.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenLifetime, TweensStartedByCompletionsDuringCompleteAllLiveOn) {
    float value = 0.0f;
    TweenHandle next;
    // This completion runs inside CompleteAll, so the tween it adds must not be swept up by the
    // same call. It then runs from the landed 1.0 back to 0.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).OnComplete([&] {
        next = Tween::To([&] { return value; }, [&](float v) { value = v; }, 0.0f, 0.5f);
    });
    Frames(2);
    Tween::CompleteAll();
    EXPECT_TRUE(next.IsActive());
    Frames(31);
    EXPECT_EQ(value, 0.0f);
}

// A kill-all from inside the tween update (a completion ending a level, say) must also
// reach tweens that another callback made earlier in that same update.
TEST_F(TweenLifetime, KillAllFromACallbackReachesTweensMadeEarlierInTheSameUpdate) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // The lambdas capture the caller's variable through the reference parameter, so a, b and c
    // must outlive their tweens' updates.
    auto tweenOf = [](float& v, float end, float duration) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    };
    TweenHandle made;
    // Zero duration makes both tweens land in the first update. The one on a completes first and
    // creates the tween on b, then the one on c kills everything, the newcomer included.
    tweenOf(a, 1.0f, 0.0f).OnComplete([&] { made = tweenOf(b, 1.0f, 1.0f); });
    tweenOf(c, 1.0f, 0.0f).OnComplete([] { Tween::KillAll(); });
    Frames(1);
    EXPECT_FALSE(made.IsActive());
    Frames(30);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// Completing a tween from one of its own callbacks (or completing everything from one)
// lands it once and fires its completion once.
TEST_F(TweenLifetime, CompletingFromItsOwnCallbacks) {
    enum class Hook { Start, Update, StepComplete, UpdateCompletesAll };
    for (Hook hook : {Hook::Start, Hook::Update, Hook::StepComplete, Hook::UpdateCompletesAll}) {
        float value = 0.0f;
        int completions = 0;
        // Three loops of 0.5 s need 90 frames but only 40 are run, so the tween can finish only
        // through the hook. The first step completes at frame 30, inside that window.
        TweenHandle h = Tween::To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.5f)
                            .SetLoops(3)
                            .OnComplete([&] { ++completions; });
        // Holds h by reference, so the callback acts on the handle of the tween it is attached to.
        const auto finish = [&h, hook] {
            if (hook == Hook::UpdateCompletesAll)
                Tween::CompleteAll();
            else
                h.Complete();
        };
        if (hook == Hook::Start)
            h.OnStart(finish);
        else if (hook == Hook::StepComplete)
            h.OnStepComplete(finish);
        else
            h.OnUpdate(finish);
        Frames(40);
        EXPECT_EQ(value, 5.0f) << static_cast<int>(hook);
        EXPECT_EQ(completions, 1) << static_cast<int>(hook);
        EXPECT_FALSE(h.IsActive()) << static_cast<int>(hook);
    }
}

TEST_F(TweenLifetime, KillByTarget) {
    engine::Node* a = engine::CreateNode("a");
    engine::Node* b = engine::CreateNode("b");
    Tween::DoScale(*a, 2.0f, 1.0f);
    Tween::DoLocalMoveY(*a, 2.0f, 1.0f);
    TweenHandle other = Tween::DoScale(*b, 2.0f, 1.0f);
    // Returns how many tweens it ended: the scale and the move on a, but not the one on b.
    EXPECT_EQ(Tween::Kill(a), 2);
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Tween::Kill(b, true), 1);
    EXPECT_EQ(b->LocalScale(), glm::vec3(2.0f));
}

TEST(TweenWithoutApp, CreationIsRefusedWithAMessage) {
    // Must exist before the tween is requested, or the message would not be captured.
    engine::LogCapture log;
    float v = 0.0f;
    TweenHandle h = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    EXPECT_FALSE(h.IsActive());
    // Setters and Kill on a refused tween's handle must still chain and do nothing.
    h.SetEase(Ease::InBack).Kill();
    EXPECT_TRUE(log.Contains("no tween system"));
}

}  // namespace
