#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenHandle;

class TweenPool : public tween_test::TweenFixture {
  protected:
    TweenHandle Value(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0.0f;
};

// Whatever the tween before it was set to, a tween made in its record plays with the
// defaults: OutQuad, no delay, one cycle, absolute, forwards, running, on game time.
TEST_F(TweenPool, AReusedRecordStartsFromTheDefaults) {
    struct Case {
        const char* name;
        std::function<void(TweenHandle&)> leftover;
    };
    const std::vector<Case> cases = {
        {"delay", [](TweenHandle& h) { h.SetDelay(0.4f); }},
        {"loops", [](TweenHandle& h) { h.SetLoops(3, LoopType::Yoyo); }},
        {"ease", [](TweenHandle& h) { h.SetEase(Ease::InBack, 3.0f); }},
        {"relative", [](TweenHandle& h) { h.SetRelative(); }},
        {"from", [](TweenHandle& h) { h.From(); }},
        {"paused", [](TweenHandle& h) { h.Pause(); }},
        {"callbacks", [this](TweenHandle& h) { h.OnUpdate([this] { value = -100.0f; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenHandle old = Value(9.0f, 2.0f);
        c.leftover(old);
        Frames(3);
        old.Kill();

        value = 2.0f;
        TweenHandle reused = Value(4.0f, 1.0f);
        ASSERT_EQ(reused.Index(), old.Index());  // the same record, handed out again
        EXPECT_FALSE(old.IsActive());
        EXPECT_TRUE(reused.IsActive());
        Frames(30);
        // OutQuad at half time covers three quarters of the way from 2 to 4.
        EXPECT_NEAR(value, 3.5f, 1e-3f);
        Frames(30);
        EXPECT_EQ(value, 4.0f);
        EXPECT_FALSE(reused.IsActive());
    }
}

// A sequence taking over a list kept from an earlier one starts with no items of it, and
// still plays items of equal time in the order they were added.
TEST_F(TweenPool, ASequenceOnAKeptItemListPlaysOnlyItsOwnItemsInOrder) {
    std::vector<std::string> log;
    Sequence first = Tween::NewSequence();
    for (int i = 0; i < 6; ++i)
        first.InsertCallback(0.1f * static_cast<float>(i), [&log] { log.push_back("old"); });
    first.Kill();

    Sequence s = Tween::NewSequence();
    const auto note = [&log](const char* what) { return [&log, what] { log.push_back(what); }; };
    s.InsertCallback(0.2f, note("c1"))
        .InsertCallback(0.1f, note("b1"))
        .InsertCallback(0.2f, note("c2"))
        .InsertCallback(0.0f, note("a"))
        .InsertCallback(0.1f, note("b2"))
        .JoinCallback(note("b3"));
    EXPECT_FLOAT_EQ(s.Length(), 0.2f);
    app.Tick(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b1", "b2", "b3", "c1", "c2"}));
    EXPECT_FALSE(s.IsActive());
}

// What a tween's callbacks hold is let go when the tween ends, not later when its record
// happens to be reused.
TEST_F(TweenPool, CallbacksAreReleasedWhenTheTweenEnds) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    Value(1.0f, 0.1f).OnComplete([held] { (void)held; });
    TweenHandle killed = Value(1.0f, 5.0f).OnKill([held] { (void)held; });
    Sequence s = Tween::NewSequence();
    s.AppendCallback([held] { (void)held; }).AppendInterval(0.1f);
    held.reset();
    Frames(12);
    EXPECT_FALSE(watch.expired());  // the long tween still holds it
    killed.Kill();
    EXPECT_TRUE(watch.expired());
}

// Tweens started and ended over and over, of every kind the game makes during play,
// run on the records and blocks made before: the pools stop at what is alive at once.
TEST_F(TweenPool, StartingAndEndingTweensReusesRecordsAndPluginBlocks) {
    engine::TweenSystem* system = engine::TweenSystem::Current();
    ASSERT_NE(system, nullptr);
    engine::Node* node = engine::CreateNode("Popup");
    const std::size_t records = system->RecordCount();
    const std::size_t blocks = system->PluginPool().BlockCount();
    TweenHandle scale, punch, shake, move, popup, call;
    for (int round = 0; round < 400; ++round) {
        scale.Kill();
        scale = Tween::DoScale(*node, 1.5f, 0.05f).SetEase(Ease::OutBack);
        punch.Kill();
        punch = Tween::DoPunchScale(*node, glm::vec3(0.1f), 0.1f);
        shake.Kill();
        shake = Tween::DoShakeRotation(*node, 0.2f, glm::vec3(0.0f, 0.0f, 10.0f));
        move.Kill();
        move = Tween::DoLocalMoveY(*node, 1.0f, 0.1f).SetLoops(2, LoopType::Yoyo);
        popup.Kill();
        Sequence s = Tween::NewSequence();
        s.Append(Tween::DoScale(*node, 1.0f, 0.1f))
            .Insert(0.05f, Tween::DoScale(*node, 1.2f, 0.1f))
            .Insert(0.1f, Tween::DoScale(*node, 0.0f, 0.1f).SetEase(Ease::Flash))
            .AppendCallback([this] { value += 1.0f; });
        popup = s;
        call = Tween::DelayedCall(0.05f, [this] { value += 1.0f; });
        Frames(round % 7);
    }
    EXPECT_EQ(system->RecordCount(), records);
    EXPECT_EQ(system->PluginPool().BlockCount(), blocks);
}

}  // namespace
