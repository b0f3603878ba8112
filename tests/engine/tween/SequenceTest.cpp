/*
 * Builds sequences out of short tweens and steps through their timelines, checking when items
 * start, in which order callbacks fire, and what looping, killing and completing do. In the
 * fixture, A and B drive the floats a and b linearly, so their values show how far an item has
 * got, and log records the callbacks. Once a tween is added, the sequence runs it and ends it. At
 * sixty frames per second, 0.2 s is 12 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tween.h"

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::TweenHandle;

class SequenceTest : public tween_test::TweenFixture {
  protected:
    TweenHandle A(float end, float duration) {
        return Tween::To([this] { return a; }, [this](float v) { a = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    TweenHandle B(float end, float duration) {
        return Tween::To([this] { return b; }, [this](float v) { b = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> log;
};

TEST_F(SequenceTest, LaysOutAppendJoinInsertAndIntervals) {
    Sequence s = Tween::NewSequence();
    s.Append(A(1.0f, 0.5f))           // 0.0 .. 0.5
        .Join(B(1.0f, 0.3f))          // 0.0 .. 0.3
        .AppendInterval(0.2f)         // .. 0.7
        .Append(A(2.0f, 0.4f))        // 0.7 .. 1.1
        .Insert(2.0f, B(3.0f, 0.5f))  // 2.0 .. 2.5
        .OnComplete([this] { log.push_back("done"); });
    // The length is the end of the latest item, here the inserted one, not the 1.1 s of the
    // appended chain.
    EXPECT_FLOAT_EQ(s.Length(), 2.5f);

    Frames(18);  // 0.3 s
    EXPECT_NEAR(a, 0.6f, 1e-3f);
    EXPECT_EQ(b, 1.0f);
    Frames(24);  // 0.7 s: the interval is over, the second A tween starts from 1
    EXPECT_EQ(a, 1.0f);
    Frames(12);  // 0.9 s
    // 0.2 s into a 0.4 s tween from 1 to 2.
    EXPECT_NEAR(a, 1.5f, 1e-3f);
    Frames(12);  // 1.1 s
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
    Frames(59);  // 2.083 s
    // 0.0833 s into the inserted tween. It starts from the 1 that b holds by then, so it reads
    // about 1.333.
    EXPECT_NEAR(b, 1.0f + 2.0f * (0.0833f / 0.5f), 2e-3f);
    EXPECT_TRUE(log.empty());
    Frames(24);  // 2.483 s
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(s.IsActive());
    Frames(1);  // 2.5 s
    EXPECT_EQ(b, 3.0f);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksAndCompletionsFireInTimeOrderEvenInOneLongFrame) {
    // The timeline is 0.3 s long, so the second frame length runs all of it in a single tick.
    for (float frame : {1.0f / 60.0f, 0.3333f}) {
        SCOPED_TRACE(frame);
        log.clear();
        a = b = 0.0f;
        Sequence s = Tween::NewSequence();
        s.AppendCallback([this] { log.push_back("start"); })
            .Append(A(1.0f, 0.2f).OnComplete([this] { log.push_back("a"); }))
            .AppendCallback([this] { log.push_back("after a"); })
            .Append(B(1.0f, 0.1f).OnComplete([this] { log.push_back("b"); }))
            .InsertCallback(0.05f, [this] { log.push_back("early"); })
            .OnComplete([this] { log.push_back("done"); });
        for (int i = 0; i < 30 && s.IsActive(); ++i)
            app.Tick(frame);
        // Time decides the order, not the order of adding: "early" was added late but sits at 0.05
        // s. Entries at the same time, such as "a" and "after a" at 0.2 s, keep their place in the
        // chain.
        EXPECT_EQ(log, (std::vector<std::string>{"start", "early", "a", "after a", "b", "done"}));
        EXPECT_EQ(a, 1.0f);
        EXPECT_EQ(b, 1.0f);
    }
}

TEST_F(SequenceTest, ItemsReadTheirStartValuesWhenTheyStart) {
    Sequence s = Tween::NewSequence();
    // From makes 0 the start value and the current value the end. That value has to be read when
    // the item starts, at 5; read while building, it would be 0 and nothing would move.
    s.Append(A(5.0f, 0.2f)).Append(A(0.0f, 0.2f).From());  // from 0 up to what the first left
    Frames(11);
    EXPECT_NEAR(a, 5.0f * 11.0f / 12.0f, 1e-3f);
    Frames(1);  // the second takes over at 0.2 s from its own start value
    EXPECT_EQ(a, 0.0f);
    Frames(6);
    EXPECT_NEAR(a, 2.5f, 1e-3f);
    Frames(6);
    EXPECT_EQ(a, 5.0f);
}

TEST_F(SequenceTest, DelayOfItsOwnAndOfItsItems) {
    Sequence s = Tween::NewSequence();
    s.Append(A(1.0f, 0.2f).SetDelay(0.1f)).SetDelay(0.5f);
    // The item's delay counts, 0.1 + 0.2, while the sequence's own 0.5 s delay does not.
    EXPECT_FLOAT_EQ(s.Length(), 0.3f);
    Frames(35);  // the item's own delay is running
    EXPECT_EQ(a, 0.0f);
    // Frame 36, 0.6 s: both delays are over and the item starts. Six more frames bring it to half.
    Frames(1);
    Frames(6);  // 0.7 s
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    Frames(6);
    EXPECT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimeline) {
    int calls = 0;
    Sequence s = Tween::NewSequence();
    s.Append(A(1.0f, 0.2f)).AppendCallback([&] { ++calls; }).SetLoops(3);
    Frames(12);
    EXPECT_EQ(calls, 1);
    Frames(6);
    EXPECT_NEAR(a, 0.5f, 1e-3f);  // second cycle: back from the start
    // 36 frames make three cycles of 12, so the callback has fired once per cycle.
    Frames(18);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartedLoopLeavesAValueToTheItemWhoseTimeHasCome) {
    // Up over 0.2 s, down from 0.2 s: the second cycle starts rising from 0 again.
    Sequence s = Tween::NewSequence();
    // Both items write a. After the restart the second must not write its start value before 0.2
    // s, or it would hide the rise of the first.
    s.Insert(0.0f, A(1.0f, 0.2f)).Insert(0.2f, A(0.0f, 0.2f)).SetLoops(-1);
    Frames(24);  // one full cycle
    Frames(6);   // half way up the second
    EXPECT_NEAR(a, 0.5f, 1e-3f);
}

TEST_F(SequenceTest, KillingASequenceKillsItsItemsAndCompletingItFinishesThem) {
    TweenHandle first = A(1.0f, 0.2f);
    TweenHandle second = B(1.0f, 0.2f);
    Sequence s = Tween::NewSequence();
    s.Append(first).Append(second);
    // Only the first item has started, so the kill below must also reach one that is still
    // waiting.
    Frames(3);
    s.Kill();
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    const float frozen = a;
    Frames(30);
    EXPECT_EQ(a, frozen);
    EXPECT_EQ(b, 0.0f);

    a = b = 0.0f;
    int done = 0;
    Sequence t = Tween::NewSequence();
    t.Append(A(1.0f, 0.2f).OnComplete([&] { ++done; }))
        .Append(B(2.0f, 0.2f).OnComplete([&] { ++done; }))
        .OnComplete([&] { ++done; });
    Frames(2);
    // Two frames in, the second item has not begun, yet completing must bring it to its end and
    // fire its callback. The count of 3 is both items and the sequence, and later frames add
    // nothing.
    t.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(done, 3);
    Frames(20);
    EXPECT_EQ(done, 3);
}

TEST_F(SequenceTest, PopupLayout) {
    // Scale in, a parallel scale at 0.2 s, then scale out after the first step.
    float scale = 0.0f;
    auto get = [&] { return scale; };
    auto set = [&](float v) { scale = v; };
    Sequence s = Tween::NewSequence();
    s.Append(Tween::To(get, set, 1.0f, 0.4f).SetEase(Ease::OutBounce))
        .Insert(0.2f, Tween::To(get, set, 1.0f, 0.3f).SetEase(Ease::OutBounce))
        .Append(Tween::To(get, set, 0.0f, 0.3f).SetEase(Ease::Flash));
    // The inserted scale runs from 0.2 to 0.5 s, past the end of the first at 0.4. The last Append
    // starts at that new end, so the whole lasts 0.5 + 0.3 s.
    EXPECT_FLOAT_EQ(s.Length(), 0.8f);
    Frames(30);
    EXPECT_EQ(scale, 1.0f);
    Frames(18);
    EXPECT_EQ(scale, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace

namespace {

class SequenceBuiltInACallback : public tween_test::TweenFixture {};

TEST_F(SequenceBuiltInACallback, TakingARunningTweenIntoASequenceMidUpdateSkipsNoOtherTween) {
    float trigger = 0.0f, moved = 0.0f;
    // The size is fixed here, so the references the tweens take to the elements stay valid.
    std::vector<float> others(4, 0.0f);
    TweenHandle taken = Tween::To([&] { return moved; }, [&](float v) { moved = v; }, 1.0f, 0.5f)
                            .SetEase(Ease::Linear);
    Sequence later;
    // With no duration this tween completes in its first update, so the callback takes a running
    // tween out of the list while that list is being updated.
    Tween::To([&] { return trigger; }, [&](float v) { trigger = v; }, 1.0f, 0.0f).OnComplete([&] {
        later = Tween::NewSequence();
        later.AppendInterval(0.25f).Append(taken);
    });
    for (float& o : others)
        Tween::To([&o] { return o; }, [&o](float v) { o = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // 15 frames are half of 0.5 s. A tween skipped for one update would lag by 1/30, far more than
    // the tolerance.
    for (float o : others)
        EXPECT_NEAR(o, 0.5f, 1e-4f);
    EXPECT_TRUE(later.IsActive());
    // The sequence lasts 0.25 + 0.5 s, which is 45 frames. Having started one frame late, it has
    // run 44 of them by frame 45 and ends on the next.
    Frames(30);  // the sequence started a frame after the callback: not quite over
    EXPECT_TRUE(later.IsActive());
    Frames(1);
    EXPECT_EQ(moved, 1.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

}  // namespace

namespace {

class NestedSequence : public tween_test::TweenFixture {};

TEST_F(NestedSequence, ASequenceInsideASequencePlaysAsOneItem) {
    float x = 0.0f;
    std::vector<std::string> order;
    auto get = [&] { return x; };
    auto set = [&](float v) { x = v; };
    Sequence inner = Tween::NewSequence();
    inner.Append(Tween::To(get, set, 1.0f, 0.2f).SetEase(Ease::Linear)).AppendCallback([&] {
        order.push_back("inner");
    });
    Sequence outer = Tween::NewSequence();
    outer.AppendInterval(0.1f)
        .Append(inner)
        .AppendCallback([&] { order.push_back("outer"); })
        .Append(Tween::To(get, set, 0.0f, 0.2f).SetEase(Ease::Linear));
    // The inner sequence counts with its full 0.2 s: 0.1 + 0.2 + 0.2.
    EXPECT_FLOAT_EQ(outer.Length(), 0.5f);
    Frames(12);  // 0.2 s
    // The inner sequence started at 0.1 s, so its tween is halfway.
    EXPECT_NEAR(x, 0.5f, 1e-3f);
    Frames(6);  // 0.3 s
    // Both callbacks fall at 0.3 s. The inner sequence must finish its own before the outer one
    // moves on.
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
    Frames(12);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

}  // namespace
