#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/AppSystem.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

// Owns and advances every tween of the app. Game-time tweens move by Time::DeltaTime(),
// real-time ones by Time::UnscaledDeltaTime(). Records, plugins and sequence item lists
// are pooled: a running tween costs no allocation per frame, and once the pools have
// grown to the most tweens alive at once, neither does starting one.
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
    // A fresh record from the pool (sequences get a kept item list); handle names it.
    TweenRecord& Create(TweenRecord::Kind kind, TweenHandle& handle);
    TweenPluginPool& PluginPool() { return pluginPool_; }
    // Records made so far, live or waiting for reuse.
    std::size_t RecordCount() const { return slots_.size(); }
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

    // Before the slots: records give their plugin blocks back while they are destroyed.
    TweenPluginPool pluginPool_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> active_;   // top-level tweens, in creation order
    std::vector<std::uint32_t> pending_;  // created during an update; join after it
    std::vector<std::uint32_t> dead_;     // killed; slots return to the pool at a safe point
    std::vector<std::vector<TweenRecord::Item>> spareItems_;  // emptied, capacity kept
    int updating_ = 0;
    bool listsDirty_ = false;  // items were adopted by sequences
    TweenSystem* previous_ = nullptr;
    static TweenSystem* current_;
};

}  // namespace engine
