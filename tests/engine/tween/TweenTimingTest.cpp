/*
 * Checks when tweens start, step and finish, and the exact values they hold at those moments.
 * Tests run the app in 1/60 s frames, so durations turn into frame counts: 0.5 s is 30 frames.
 * Values on the way are compared with a tolerance, end values mostly exactly, since a tween must
 * land on its end and not merely near it. Delays, loops, time scale, pausing, chaining and stale
 * handles are covered, the last also across two apps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenHandle;

class TweenTiming : public tween_test::TweenFixture {
  protected:
    // Animates the fixture's value from whatever it holds when the tween starts, so tests set
    // value first and chain settings on the returned handle.
    TweenHandle FloatTween(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0.0f;
    int completions = 0;
};

TEST_F(TweenTiming, EveryEaseLandsExactlyOnTheEndValue) {
    // Walks the enum by number up to InOutFlash, so an ease added after that one would go
    // untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(engine::Easing::Name(e));
        value = 0.3f;
        completions = 0;
        FloatTween(0.7f, 0.25f).SetEase(e).OnComplete([this] { ++completions; });
        // 0.25 s is 15 frames; the sixteenth is slack.
        Frames(16);
        EXPECT_EQ(value, 0.7f);
        EXPECT_EQ(completions, 1);
        // With a parameter too (InOutBounce 1.3, OutQuad 0.95, three flashes).
        FloatTween(0.1f, 0.25f).SetEase(e, 3.0f);
        // This tween sets out from the 0.7 just reached, so landing on 0.1 shows the parameter
        // does not shift the end.
        Frames(16);
        EXPECT_EQ(value, 0.1f);
    }
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTiming, CompletesOnTheFrameItsDurationIsReached) {
    TweenHandle h =
        FloatTween(1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
    Frames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_TRUE(h.IsActive());
    // 29 frames in total, one short of the 30 that make 0.5 s.
    Frames(14);
    EXPECT_EQ(completions, 0);
    // The thirtieth step must finish the tween even though summed float steps of 1/60 s may not
    // add up to exactly 0.5.
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(h.IsActive());
    Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, DelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
    value = 0.0f;
    TweenHandle h = FloatTween(10.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(10);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(h.IsStarted());
    value = 4.0f;  // changed during the delay: the tween starts from here
    // Frame 30 uses up the delay exactly: the tween has started but not yet moved.
    Frames(20);
    EXPECT_TRUE(h.IsStarted());
    EXPECT_NEAR(value, 4.0f, 1e-4f);
    // Half of the way from 4 to 10 is 7; a start value read at creation would give 5.
    Frames(15);
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTiming, RelativeAndFrom) {
    value = 2.0f;
    // Relative makes the end an offset: 2 + 3 = 5.
    FloatTween(3.0f, 0.1f).SetRelative();
    Frames(6);
    EXPECT_EQ(value, 5.0f);

    value = 5.0f;
    FloatTween(0.0f, 0.2f).From().SetEase(Ease::Linear);
    // 0.2 s is 12 frames, so one linear frame covers a twelfth of the way.
    Frames(1);
    EXPECT_NEAR(value, 5.0f / 12.0f, 1e-4f);  // from 0 towards the 5 found at start
    Frames(11);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTiming, DurationZeroLandsAtOnceAndBadArgumentsAreLoggedOnce) {
    value = 1.0f;
    FloatTween(3.0f, 0.0f).OnComplete([this] { ++completions; });
    Frames(1);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);

    engine::LogCapture log;
    // A negative duration is reported and then acts like zero: the value lands on the next frame.
    FloatTween(8.0f, -2.0f);
    Frames(1);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(log.CountContaining("negative duration"), 1u);

    // A count below -1 is reported and then treated as endless. The 120 frames below are 20
    // cycles, so a finite reading of 5 loops would have ended.
    TweenHandle endless = FloatTween(1.0f, 0.1f).SetLoops(-5, LoopType::Yoyo);
    EXPECT_EQ(log.CountContaining("loop count below -1"), 1u);
    Frames(120);
    EXPECT_TRUE(endless.IsActive());
    Frames(3);
    EXPECT_EQ(log.CountContaining("Tween:"), 2u);  // nothing more while it runs
}

TEST_F(TweenTiming, YoyoReturnsToStartRestartJumpsBackIncrementalAdds) {
    struct Case {
        LoopType type;
        int loops;
        float expectedEnd;
    };
    // All run from 1 to 3. An even yoyo count ends back at 1 and an odd one at 3; incremental adds
    // the distance of 2 each cycle, so three cycles reach 1 + 3 * 2 = 7.
    const Case cases[] = {
        {LoopType::Yoyo, 2, 1.0f},        {LoopType::Yoyo, 3, 3.0f},
        {LoopType::Restart, 3, 3.0f},     {LoopType::Incremental, 3, 7.0f},
        {LoopType::Incremental, 1, 3.0f},
    };
    for (const Case& c : cases) {
        // Packs type and loop count into one number for the failure message.
        SCOPED_TRACE(static_cast<int>(c.type) * 100 + c.loops);
        value = 1.0f;
        int steps = 0;
        completions = 0;
        FloatTween(3.0f, 0.25f)
            .SetEase(Ease::InOutQuad)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([this] { ++completions; });
        // A cycle is 15 frames, so this stops one frame before the end: 44 of 45 for three loops.
        Frames(15 * c.loops - 1);
        EXPECT_EQ(completions, 0);
        Frames(2);
        EXPECT_EQ(value, c.expectedEnd);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTiming, EndlessLoopsKeepGoing) {
    value = 0.0f;
    // Yoyo: back down half way through the second cycle.
    TweenHandle yoyo = FloatTween(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // 45 frames are one and a half cycles: up to 1, then half way down.
    Frames(45);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(value, 0.0f, 1e-3f);
    // Endless, so it would run on beside the next tween if not killed.
    yoyo.Kill();

    float offset = 0.0f;
    Tween::To([&] { return offset; }, [&](float v) { offset = v; }, -1.0f, 1.5f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Seconds(3.75f);  // two and a half cycles: the texture slid by 2.5 heights
    EXPECT_NEAR(offset, -2.5f, 1e-3f);
}

TEST_F(TweenTiming, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    float game = 0.0f, real = 0.0f, delayed = 0.0f;
    Tween::To([&] { return game; }, [&](float v) { game = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.1f);
    // SetUpdate(true) puts the tween on unscaled time, so a time scale of 0 does not hold it.
    Tween::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Tween::To([&] { return delayed; }, [&](float v) { delayed = v; }, 1.0f, 0.5f).SetDelay(0.2f);
    int realCalls = 0, gameCalls = 0;
    // A delayed call runs on real time by default; passing false, as below, puts it on game time.
    Tween::DelayedCall(0.3f, [&] { ++realCalls; });
    Tween::DelayedCall(
        0.3f, [&] { ++gameCalls; }, false);

    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(delayed, 0.0f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);

    engine::Time::SetTimeScale(0.5f);  // half speed: 0.1 s delay + 0.25 s in 0.7 s of frames
    // 42 frames at half speed are 0.35 s of game time. Less the 0.1 s delay, 0.25 s of the 0.5 s
    // tween has played, and the 0.3 s call is due.
    Frames(42);
    EXPECT_NEAR(game, 0.5f, 1e-3f);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTiming, DelayedCallFiresOnceAfterItsDelayAndCanBeCancelled) {
    int calls = 0;
    TweenHandle call = Tween::DelayedCall(0.5f, [&] { ++calls; });
    Frames(29);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(call.IsActive());
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(call.IsActive());

    TweenHandle cancelled = Tween::DelayedCall(0.2f, [&] { ++calls; });
    Frames(5);
    cancelled.Kill();
    // Well past the 12 frames at which the cancelled call would have fired.
    Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTiming, ChainedTweensStartedFromCompletions) {
    // A countdown-style chain: each completion starts the next step.
    std::vector<std::string> order;
    // A std::function, because the lambda calls itself by name through the reference capture.
    std::function<void(int)> step = [&](int n) {
        order.push_back("step" + std::to_string(n));
        if (n == 3)
            return;
        // n is captured by value, as the parameter is gone by the time the completion runs.
        FloatTween(static_cast<float>(n), 0.2f).SetDelay(0.1f).OnComplete([&, n] { step(n + 1); });
    };
    step(0);
    // Each step waits 0.3 s; a tween started inside the tween update moves from the next frame.
    Seconds(1.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"step0", "step1", "step2", "step3"}));
    // The last tween belongs to step 2, since step 3 returns before starting one.
    EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenTiming, ValueTypes) {
    int count = 0;
    Tween::To([&] { return count; }, [&](int v) { count = v; }, 10, 0.5f).SetEase(Ease::Linear);
    // 9 of 30 linear frames from 0 to 10 give 3.
    Frames(9);
    EXPECT_EQ(count, 3);
    Frames(21);
    EXPECT_EQ(count, 10);

    glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.0f);
    Tween::To([&] { return colour; }, [&](glm::vec4 c) { colour = c; },
              glm::vec4(1.0f, 0.5f, 0.0f, 1.0f), 0.3f);
    glm::vec2 anchored(0.0f);
    Tween::To([&] { return anchored; }, [&](glm::vec2 p) { anchored = p; }, glm::vec2(-20, 40),
              0.3f);
    Frames(18);
    EXPECT_EQ(colour, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(anchored, glm::vec2(-20.0f, 40.0f));
}

TEST_F(TweenTiming, StaleHandlesNeverReachANewTween) {
    TweenHandle old = FloatTween(1.0f, 0.1f);
    Frames(7);
    EXPECT_FALSE(old.IsActive());
    TweenHandle fresh = FloatTween(5.0f, 0.5f);  // may reuse the slot
    // Even if fresh now sits in the slot old once used, neither call may reach it.
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(TweenHandle{}.IsActive());
}

TEST_F(TweenTiming, PauseHoldsAndPlayResumes) {
    TweenHandle h = FloatTween(1.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    h.Pause();
    // As long as the whole tween, so a pause that let time through would finish it.
    Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    Frames(15);
    EXPECT_EQ(value, 1.0f);
}

}  // namespace

namespace {

// Both tweens are the first of their app, the case in which handles from two apps are likeliest to
// look alike.
TEST(TweenHandles, AHandleFromAnEarlierAppNamesNothingInTheNext) {
    engine::TweenHandle old;
    {
        engine::App first;
        float v = 0.0f;
        old = engine::Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        EXPECT_TRUE(old.IsActive());
    }
    engine::App second;
    float w = 0.0f;
    engine::TweenHandle fresh =
        engine::Tween::To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
