#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

TweenSystem* TweenSystem::current_ = nullptr;

namespace {
// Shared by every tween system, so that a handle kept from an earlier app never names a
// tween of a later one.
std::uint32_t NextGeneration() {
    static std::uint32_t next = 0;
    if (++next == 0)
        ++next;
    return next;
}

// Made with the system, so that a whole level (some 80 tweens alive at the busiest, a
// few sequences among them) never grows the pools while it plays.
constexpr std::size_t kPrewarmedRecords = 128;
constexpr std::size_t kPrewarmedItemLists = 16;
constexpr std::size_t kItemsPerList = 8;
}  // namespace

TweenSystem::TweenSystem() : previous_(current_) {
    current_ = this;
    slots_.reserve(256);
    active_.reserve(256);
    pending_.reserve(64);
    dead_.reserve(64);
    freeSlots_.reserve(256);
    slots_.resize(kPrewarmedRecords);
    // Taken lowest index first, as if each were appended when first needed.
    for (std::size_t i = kPrewarmedRecords; i-- > 0;) {
        slots_[i].record = std::make_unique<TweenRecord>();
        slots_[i].record->killed = true;
        freeSlots_.push_back(static_cast<std::uint32_t>(i));
    }
    pluginPool_.Prewarm(kPrewarmedRecords);
    spareItems_.resize(kPrewarmedItemLists);
    for (auto& items : spareItems_)
        items.reserve(kItemsPerList);
}

TweenSystem::~TweenSystem() {
    if (current_ == this)
        current_ = previous_;
}

void TweenSystem::AfterRoutines() {
    Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenSystem::ReportCallerError(const char* what) {
    Log::Warn("Tween: {}", what);
}

TweenRecord& TweenSystem::Create(TweenRecord::Kind kind, TweenHandle& handle) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        slots_.back().record = std::make_unique<TweenRecord>();
    }
    Slot& slot = slots_[index];
    slot.generation = NextGeneration();
    TweenRecord& record = *slot.record;
    record.killed = false;
    record.kind = kind;
    if (kind == TweenRecord::Kind::Sequence && !spareItems_.empty()) {
        record.items = std::move(spareItems_.back());
        spareItems_.pop_back();
    }
    if (updating_ > 0)
        pending_.push_back(index);
    else
        active_.push_back(index);
    handle = TweenHandle(index, slot.generation);
    return record;
}

TweenRecord* TweenSystem::Find(const TweenHandle& handle) const {
    if (handle.generation_ == 0 || handle.index_ >= slots_.size())
        return nullptr;
    const Slot& slot = slots_[handle.index_];
    if (slot.generation != handle.generation_ || slot.record->killed)
        return nullptr;
    return slot.record.get();
}

bool TweenSystem::Adopt(const TweenHandle& sequence, const TweenHandle& child) {
    TweenRecord* seq = Find(sequence);
    TweenRecord* rec = Find(child);
    if (!seq || !rec || rec == seq || rec->inSequence)
        return false;
    rec->inSequence = true;
    if (rec->Endless()) {
        ReportCallerError("an endless tween inside a sequence plays one cycle");
        rec->loops = 1;
    }
    // The sequence drives it from now on; it leaves the top-level list at the next
    // safe point (the list may be walked right now).
    listsDirty_ = true;
    Collect();
    return true;
}

void TweenSystem::Advance(float gameDelta, float realDelta) {
    ++updating_;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        TweenRecord* rec = slots_[index].record.get();
        if (!rec || rec->killed || rec->paused || rec->inSequence)
            continue;
        if (rec->TargetLost()) {
            KillRecord(index, false);
            continue;
        }
        const double dt = rec->realTime ? realDelta : gameDelta;
        const bool done = rec->GoTo(rec->elapsed + dt, *this);
        if (rec->killed || !done)
            continue;
        rec->completeFired = true;
        if (rec->onComplete)
            rec->onComplete();
        if (!rec->killed)
            KillRecord(index, false);
    }
    --updating_;
    Collect();
}

void TweenSystem::Kill(const TweenHandle& handle, bool complete) {
    if (!Find(handle))
        return;
    ++updating_;
    KillRecord(handle.index_, complete);
    --updating_;
    Collect();
}

void TweenSystem::KillRecord(std::uint32_t index, bool complete) {
    TweenRecord* rec = slots_[index].record.get();
    if (!rec || rec->killed)
        return;
    // A completion asked for by the tween's own callbacks while it completes: the outer
    // one lands it and fires OnComplete once.
    if (complete && rec->completing)
        return;
    if (complete && !rec->Endless() && !rec->TargetLost()) {
        rec->completing = true;
        const bool done = rec->GoTo(rec->elapsed, *this, true);
        rec->completing = false;
        if (rec->killed)
            return;
        if (done && !rec->completeFired && rec->onComplete) {
            rec->completeFired = true;
            rec->onComplete();
        }
        if (rec->killed)
            return;
    }
    rec->killed = true;
    slots_[index].generation = NextGeneration();
    dead_.push_back(index);
    if (rec->kind == TweenRecord::Kind::Sequence) {
        // Items go with their sequence; a completed sequence already finished them.
        for (auto& item : rec->items) {
            if (item.callback)
                continue;
            if (TweenRecord* child = Find(item.tween)) {
                (void)child;
                KillRecord(item.tween.index_, false);
            }
        }
    }
    if (rec->onKill)
        rec->onKill();
}

void TweenSystem::KillAll(bool complete) {
    ++updating_;
    // Callbacks may start new tweens; those live on. Tweens made earlier in a running
    // update still wait in pending_ and go too.
    const std::size_t count = active_.size();
    const std::size_t pendingCount = pending_.size();
    for (std::size_t i = 0; i < count + pendingCount; ++i) {
        const std::uint32_t index = i < count ? active_[i] : pending_[i - count];
        const auto& r = slots_[index].record;
        // Sequences finish or drop their own items.
        if (r && !r->inSequence)
            KillRecord(index, complete);
    }
    --updating_;
    Collect();
}

int TweenSystem::KillTarget(const Object* target, bool complete) {
    if (!target)
        return 0;
    int killed = 0;
    ++updating_;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        TweenRecord* rec = slots_[i].record.get();
        if (!rec || rec->killed || !rec->hasTarget || rec->targetPtr != target)
            continue;
        if (rec->TargetLost())
            continue;
        KillRecord(i, complete && !rec->inSequence);
        ++killed;
    }
    --updating_;
    Collect();
    return killed;
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t n = 0;
    const auto live = [&](std::uint32_t i) {
        const auto& r = slots_[i].record;
        return r && !r->killed && !r->inSequence;
    };
    for (std::uint32_t i : active_)
        n += live(i) ? 1 : 0;
    for (std::uint32_t i : pending_)
        n += live(i) ? 1 : 0;
    return n;
}

void TweenSystem::Release(std::uint32_t index) {
    TweenRecord& record = *slots_[index].record;
    std::vector<TweenRecord::Item> items = std::move(record.items);
    items.clear();
    record = TweenRecord{};
    // Waiting in the pool reads as killed, whatever else looks at the slot.
    record.killed = true;
    if (items.capacity() > 0)
        spareItems_.push_back(std::move(items));
    freeSlots_.push_back(index);
}

void TweenSystem::Collect() {
    if (updating_ > 0)
        return;
    if (!dead_.empty()) {
        active_.erase(std::remove_if(active_.begin(), active_.end(),
                                     [&](std::uint32_t i) {
                                         const auto& r = slots_[i].record;
                                         return !r || r->killed || r->inSequence;
                                     }),
                      active_.end());
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&](std::uint32_t i) {
                                          const auto& r = slots_[i].record;
                                          return !r || r->killed || r->inSequence;
                                      }),
                       pending_.end());
        // Releasing a record runs the destructors of its callbacks, which may own
        // handles but never start tweens; still, take the list first.
        std::vector<std::uint32_t> dead;
        dead.swap(dead_);
        for (std::uint32_t i : dead)
            Release(i);
        dead.clear();
        if (dead_.empty())
            dead_.swap(dead);  // keep the capacity
    }
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

}  // namespace engine
