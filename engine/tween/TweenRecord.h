#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

class Object;
class TweenSystem;

// The state of one tween, sequence or delayed call, owned by the tween system. Records
// are reused: a released one is reset to these defaults and waits for the next tween.
struct TweenRecord {
    enum class Kind { Tween, Sequence, Callback };

    struct Item {
        TweenHandle tween;                // inactive for callbacks
        InlineFunction<void()> callback;  // callbacks only
        float start = 0.0f;
    };

    Kind kind = Kind::Tween;
    TweenPluginPtr plugin;  // null: a tween of time only

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // -1 endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    EaseParams easeParams;
    bool relative = false;
    bool from = false;
    bool realTime = false;
    bool paused = false;
    bool hasTarget = false;
    const Object* targetPtr = nullptr;
    std::weak_ptr<char> targetToken;
    InlineFunction<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    double elapsed = 0.0;  // since creation, delay included
    bool started = false;
    bool completed = false;
    bool completeFired = false;  // inside a sequence: completion already reported this cycle
    bool killed = false;
    bool completing = false;  // inside Kill(complete): its callbacks may ask for it again
    bool inSequence = false;
    int completedLoops = 0;

    // Sequences.
    std::vector<Item> items;
    float length = 0.0f;  // end of the last item
    float lastItemStart = 0.0f;
    bool itemsSorted = false;
    double lastSeqTime = -1.0;  // sequence-local time of the previous drive
    int seqCycle = 0;

    bool Endless() const { return loops < 0; }
    double FullLength() const {
        return Endless() ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(delay) + static_cast<double>(duration) * loops;
    }
    bool TargetLost() const { return hasTarget && targetToken.expired(); }

    // Builds the plugin in a block of the pool.
    template <class P, class... A>
    P& EmplacePlugin(TweenPluginPool& pool, A&&... args) {
        static_assert(std::is_base_of_v<TweenPlugin, P>);
        static_assert(
            sizeof(P) <= TweenPluginPool::kBlockSize && alignof(P) <= alignof(std::max_align_t),
            "a tween plugin must fit a pool block");
        void* block = pool.Take();
        P* made = nullptr;
        try {
            made = ::new (block) P(std::forward<A>(args)...);
        } catch (...) {
            pool.Give(block);
            throw;
        }
        plugin = TweenPluginPtr(made, TweenPluginDeleter{&pool});
        return *made;
    }

    // Moves to `to` seconds since creation (delay included); with toEnd a finite tween
    // goes straight to its end state. Returns true once it is at its end. Completion
    // callbacks are the caller's (the system's, or the owning sequence's).
    bool GoTo(double to, TweenSystem& system, bool toEnd = false);

  private:
    void ApplyAt(int cycle, double fraction, TweenSystem& system);
    void ApplyEnd(TweenSystem& system);
    void DriveSequence(double time, TweenSystem& system);
    void DriveSequenceTo(double time, TweenSystem& system);
    void RewindSequence(TweenSystem& system);
    void SortItems();
};

}  // namespace engine
