#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/AppSystem.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

struct TweenRecord;

// Owns and advances every tween of the app. Game-time tweens move by Time::DeltaTime(),
// real-time ones by Time::UnscaledDeltaTime(). Records are pooled: a running tween costs
// no allocation per frame.
class TweenSystem : public AppSystem {
  public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem* Current() { return current_; }

    void AfterRoutines() override;
    // Advances every live top-level tween; the app calls this through AfterRoutines.
    void Advance(float gameDelta, float realDelta);

    // Internals shared with Tween, TweenHandle and Sequence.
    TweenHandle Create(std::unique_ptr<TweenRecord> record);
    TweenRecord* Find(const TweenHandle& handle) const;
    void Kill(const TweenHandle& handle, bool complete);
    void KillAll(bool complete);
    int KillTarget(const Object* target, bool complete);
    std::size_t ActiveCount() const;
    // Takes a tween out of the top-level list so that a sequence drives it.
    bool Adopt(const TweenHandle& sequence, const TweenHandle& child);
    static void ReportCallerError(const char* what);

  private:
    struct Slot {
        std::unique_ptr<TweenRecord> record;
        std::uint32_t generation = 1;
    };

    void KillRecord(std::uint32_t index, bool complete);
    void Release(std::uint32_t index);
    void Collect();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> active_;   // top-level tweens, in creation order
    std::vector<std::uint32_t> pending_;  // created during an update; join after it
    std::vector<std::uint32_t> dead_;     // killed; slots return to the pool at a safe point
    int updating_ = 0;
    bool listsDirty_ = false;  // items were adopted by sequences
    TweenSystem* previous_ = nullptr;
    static TweenSystem* current_;
};

}  // namespace engine
