#include "engine/physics/RayGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

int RayGrid::SliceOf(float z) const {
    return static_cast<int>(std::floor((z - origin_) / kSlice));
}

bool RayGrid::Contains(const btCollisionObject* o) const {
    const int slot = o->getUserIndex2();
    return slot >= 0 && slot < static_cast<int>(entries_.size()) && entries_[slot].object == o;
}

bool RayGrid::Wide(const Entry& e) {
    // Bounds out past any course (a ground plane) make one wide entry, not many slices.
    return !std::isfinite(e.lo.z()) || !std::isfinite(e.hi.z()) ||
           e.hi.z() - e.lo.z() > kSlice * static_cast<float>(kWideSlices);
}

void RayGrid::Cover(float zLo, float zHi) {
    // Slices cover the objects' z range with room to spare, so a course built piece by
    // piece along z does not re-list everything each time.
    const float end = origin_ + kSlice * static_cast<float>(slices_.size());
    const float lo0 = slices_.empty() ? zLo : std::min(zLo, origin_);
    const float hi0 = slices_.empty() ? zHi : std::max(zHi, end);
    const float room = (hi0 - lo0) * 0.5f + kSlice;
    origin_ = std::floor((lo0 - room) / kSlice) * kSlice;
    const auto count = static_cast<std::size_t>(std::ceil((hi0 + room - origin_) / kSlice)) + 1;
    for (auto& s : slices_)
        s.clear();
    slices_.resize(count);
    // Everything listed again at its new place, in slot order.
    wide_.clear();
    for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot)
        if (entries_[slot].object)
            List(slot);
}

void RayGrid::List(int slot) {
    Entry& e = entries_[slot];
    if (Wide(e)) {
        e.first = 0;
        e.last = -1;
        wide_.push_back(slot);
        return;
    }
    e.first = SliceOf(e.lo.z());
    e.last = SliceOf(e.hi.z());
    for (int s = e.first; s <= e.last; ++s)
        slices_[s].push_back({e.lo, e.hi, slot});
}

void RayGrid::Place(int slot) {
    Entry& e = entries_[slot];
    const float end = origin_ + kSlice * static_cast<float>(slices_.size());
    if (!Wide(e) && (slices_.empty() || e.lo.z() < origin_ || e.hi.z() >= end)) {
        Cover(e.lo.z(), e.hi.z());  // lists this one too
        return;
    }
    List(slot);
}

void RayGrid::Unlist(int slot) {
    Entry& e = entries_[slot];
    if (e.last < e.first) {
        std::erase(wide_, slot);
        return;
    }
    for (int s = e.first; s <= e.last; ++s)
        std::erase_if(slices_[s], [slot](const Item& item) { return item.slot == slot; });
}

void RayGrid::Add(btCollisionObject* o) {
    if (Contains(o))
        return;
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
        // Every slot can come free: a body waking mid-race takes no room.
        if (free_.capacity() < entries_.capacity())
            free_.reserve(entries_.capacity());
    }
    Entry& e = entries_[slot];
    e.object = o;
    e.lo = o->getBroadphaseHandle()->m_aabbMin;
    e.hi = o->getBroadphaseHandle()->m_aabbMax;
    e.stamp = 0;
    o->setUserIndex2(slot);
    ++size_;
    Place(slot);
}

void RayGrid::Remove(btCollisionObject* o) {
    if (!Contains(o))
        return;
    const int slot = o->getUserIndex2();
    Unlist(slot);
    entries_[slot].object = nullptr;
    free_.push_back(slot);
    o->setUserIndex2(-1);
    --size_;
}

void RayGrid::Update(btCollisionObject* o) {
    if (!Contains(o))
        return;
    const int slot = o->getUserIndex2();
    Unlist(slot);
    Entry& e = entries_[slot];
    e.lo = o->getBroadphaseHandle()->m_aabbMin;
    e.hi = o->getBroadphaseHandle()->m_aabbMax;
    Place(slot);
}

}  // namespace engine
