/*
 * Runs coroutines on components and checks when they advance, wait and end. StartRoutine runs a
 * body up to its first wait; each app tick then resumes those whose wait is over. The Steps
 * component counts its progress in a field, so a test can tell how far a body got after a given
 * number of frames. Routines belong to their component and end with its deactivation or
 * destruction, which the runner's Count confirms.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Steps : public Component {
  public:
    Routine Frames() {
        ++step;
        co_await NextFrame();
        ++step;
        co_await NextFrame();
        ++step;
    }
    Routine Wait(double s, bool real) {
        if (real)
            co_await RealSeconds(s);
        else
            co_await Seconds(s);
        // Stays at -1 until the wait ends, so -1 means still waiting.
        doneAtFrame = Time::FrameCount();
    }
    Routine WaitFlag() {
        // The condition is asked again as frames pass, so setting the flag from outside is enough
        // to let the routine go on.
        co_await Until([this] { return flag; });
        ++step;
    }
    Routine Child() {
        co_await NextFrame();
        step += 10;
    }
    Routine Parent() {
        co_await Child();
        step += 100;
    }
    // Notes where its frame lives, waits a frame, ends.
    Routine Located(void** at) {
        // An awaiter that looks at the coroutine without pausing it. await_ready answers false so
        // that await_suspend is called and given the handle; returning false there resumes the
        // body at once, so no frame is lost.
        struct Where {
            void** at;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(Routine::Handle h) noexcept {
                *at = h.address();
                return false;  // goes straight on
            }
            void await_resume() const noexcept {}
        };
        co_await Where{at};
        co_await NextFrame();
        ++step;
    }
    Routine Forever() {
        for (;;) {
            ++step;
            co_await NextFrame();
        }
    }
    int step = 0;
    bool flag = false;
    std::int64_t doneAtFrame = -1;
};

class RoutineTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.Tick(app.FrameStep());
    }
    // The order of these members matters: they are built from top to bottom, so the app exists
    // before CreateNode runs and is destroyed after the pointers are gone.
    App app;
    Node* node = CreateNode("r");
    Steps* s = node->AddComponent<Steps>();
};

TEST_F(RoutineTest, RunsToFirstWaitThenOnceAFrame) {
    s->StartRoutine(s->Frames());
    // No frame has run yet: this first step was taken inside StartRoutine.
    EXPECT_EQ(s->step, 1);
    Frames(1);
    EXPECT_EQ(s->step, 2);
    Frames(1);
    EXPECT_EQ(s->step, 3);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AFrameThatEndedIsReusedAndLiveFramesAreNotShared) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "frames are not pooled under AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "frames are not pooled under AddressSanitizer";
#endif
#endif
    void* first = nullptr;
    void* second = nullptr;
    void* third = nullptr;
    s->StartRoutine(s->Located(&first));
    s->StartRoutine(s->Located(&second));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "two live routines in one frame";
    Frames(2);
    // Each of the two routines adds one after its wait, then ends and gives its frame back.
    EXPECT_EQ(s->step, 2);
    EXPECT_EQ(app.Routines().Count(), 0u);
    // Other allocations of every small size would take freed heap blocks first.
    std::vector<std::unique_ptr<char[]>> others;
    // Two blocks of each size from 16 to 2048 bytes, 256 in all, stay alive in the vector, so a
    // match below comes from the pool and not from the heap handing back the same address.
    for (std::size_t size = 16; size <= 2048; size += 16)
        for (int k = 0; k < 2; ++k)
            others.push_back(std::make_unique<char[]>(size));
    s->StartRoutine(s->Located(&third));
    // Either address will do, as the order in which ended frames are handed out is not fixed.
    EXPECT_TRUE(third == first || third == second) << "the ended frames were not reused";
    Frames(2);
    EXPECT_EQ(s->step, 3);
}

TEST_F(RoutineTest, GameSecondsStopWithTheTimeScaleRealSecondsDoNot) {
    Time::SetTimeScale(0.0f);
    s->StartRoutine(s->Wait(0.5, false));
    // A full second at 1/60 s a frame, twice the wait, yet game time has not moved.
    Frames(60);
    EXPECT_EQ(s->doneAtFrame, -1);
    auto* other = node->AddComponent<Steps>();
    other->StartRoutine(other->Wait(0.5, true));
    Frames(30);
    EXPECT_EQ(other->doneAtFrame, 90);  // 30 frames of 1/60 s after frame 60
    Time::SetTimeScale(1.0f);
    // The 0.5 game seconds start to count only now, so they take 30 frames after frame 90; the
    // frozen frames counted for nothing.
    Frames(30);
    EXPECT_EQ(s->doneAtFrame, 120);
}

TEST_F(RoutineTest, UntilAndNestedRoutines) {
    s->StartRoutine(s->WaitFlag());
    Frames(3);
    EXPECT_EQ(s->step, 0);
    s->flag = true;
    Frames(1);
    EXPECT_EQ(s->step, 1);

    s->step = 0;
    s->StartRoutine(s->Parent());
    // Parent entered Child at once, but Child stopped at its own wait before adding its 10.
    EXPECT_EQ(s->step, 0);
    Frames(1);
    EXPECT_EQ(s->step, 110);  // the child ends and the parent goes on in the same frame
}

TEST_F(RoutineTest, DeactivationEndsRoutinesForGood) {
    s->StartRoutine(s->Forever());
    Frames(2);
    // One step at the start and one for each of the two frames.
    EXPECT_EQ(s->step, 3);
    node->SetActive(false);
    Frames(3);
    node->SetActive(true);
    Frames(3);
    EXPECT_EQ(s->step, 3);
    EXPECT_EQ(app.Routines().Count(), 0u);
    s->StartRoutine(s->Forever());  // only an explicit start brings one back
    EXPECT_EQ(s->step, 4);
}

TEST_F(RoutineTest, DestroyAndStopEndRoutines) {
    const RoutineId id = s->StartRoutine(s->Forever());
    s->StopRoutine(id);
    Frames(2);
    EXPECT_EQ(s->step, 1);

    s->StartRoutine(s->Forever());
    Destroy(node);
    // Destroy takes effect at the end of a frame, so the routine is gone only after ticking.
    Frames(2);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveNodeCannotStartARoutine) {
    node->SetActive(false);
    // An id of 0 means not started. Calling Frames() only creates the coroutine; its body has not
    // run, so step stays 0.
    EXPECT_EQ(s->StartRoutine(s->Frames()), 0u);
    EXPECT_EQ(s->step, 0);
}

TEST_F(RoutineTest, RoutineDeactivatingItsOwnNodeIsSafe) {
    class SelfStop : public Component {
      public:
        Routine Run() {
            co_await NextFrame();
            // The routine ends itself while its own frame is executing. The body still runs on to
            // the next wait, so its frame has to last until then, and it is never resumed from
            // there.
            GetNode().SetActive(false);
            co_await NextFrame();
            reachedAfter = true;
        }
        bool reachedAfter = false;
    };
    auto* c = node->AddComponent<SelfStop>();
    c->StartRoutine(c->Run());
    Frames(3);
    EXPECT_FALSE(c->reachedAfter);
    EXPECT_EQ(app.Routines().Count(), 0u);
}

}  // namespace

namespace {

// A routine started while its component is torn down must not outlive it: the runner
// would resume a frame whose component has been freed.
TEST(RoutineTeardownTest, RoutineStartedInOnDestroyEndsWithItsComponent) {
    class StartsOnDestroy : public Component {
      public:
        Routine Tick() {
            for (;;) {
                ++ticks;
                co_await NextFrame();
            }
        }
        void OnDestroy() override { StartRoutine(Tick()); }
        int ticks = 0;
    };
    App app;
    // Both ways of destroying run OnDestroy, but at different moments: within the call, or at the
    // end of the next tick.
    for (bool immediate : {false, true}) {
        Node* node = CreateNode("n");
        node->AddComponent<StartsOnDestroy>();
        if (immediate)
            app.Scenes().DestroyImmediate(node);
        else
            Destroy(node);
        app.Tick(app.FrameStep());
        app.Tick(app.FrameStep());
        EXPECT_EQ(app.Routines().Count(), 0u) << (immediate ? "immediate" : "deferred");
    }
}

}  // namespace
