#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

// A segment made ready for many box tests: does it meet the box [lo, hi] (touching
// counts)? Given a shape's bounds about its own origin, [shapeLo, shapeHi], it answers for
// that shape swept along the segment instead: the box grown by the shape's bounds.
class SegmentProbe {
  public:
    SegmentProbe(const btVector3& from, const btVector3& to,
                 const btVector3& shapeLo = btVector3(0, 0, 0),
                 const btVector3& shapeHi = btVector3(0, 0, 0))
        : from_(from), shapeLo_(shapeLo), shapeHi_(shapeHi) {
        lo_ = from;
        lo_.setMin(to);
        hi_ = from;
        hi_.setMax(to);
        lo_ += shapeLo;
        hi_ += shapeHi;
        const btVector3 d = to - from;
        for (int i = 0; i < 3; ++i) {
            flat_[i] = std::abs(d[i]) < 1e-12f;
            inv_[i] = flat_[i] ? 0.0f : 1.0f / d[i];
        }
    }
    bool Meets(const btVector3& boxLo, const btVector3& boxHi) const {
        // Most boxes are nowhere near: the segment's own bounds turn them away first.
        if (boxHi.x() < lo_.x() || boxLo.x() > hi_.x() || boxHi.z() < lo_.z() ||
            boxLo.z() > hi_.z() || boxHi.y() < lo_.y() || boxLo.y() > hi_.y())
            return false;
        const btVector3 lo = boxLo - shapeHi_, hi = boxHi - shapeLo_;
        btScalar enter = 0.0f, leave = 1.0f;
        for (int i = 0; i < 3; ++i) {
            if (flat_[i]) {
                if (from_[i] < lo[i] || from_[i] > hi[i])
                    return false;
                continue;
            }
            btScalar t0 = (lo[i] - from_[i]) * inv_[i], t1 = (hi[i] - from_[i]) * inv_[i];
            if (t0 > t1)
                std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave)
                return false;
        }
        return true;
    }
    // What the segment (and the shape along it) covers.
    const btVector3& Lo() const { return lo_; }
    const btVector3& Hi() const { return hi_; }

  private:
    btVector3 from_, shapeLo_, shapeHi_, inv_, lo_, hi_;
    bool flat_[3];
};

// Collision objects that hold still, kept in slices along the world's z axis (a course runs
// along +z), so that a short ray looks at the few objects near it instead of walking the
// broadphase's trees from the top. Each object is kept with the bounds the broadphase has
// for it when it is added or updated; an object whose bounds change must be updated.
// An object's place here is kept in its user index 2.
class RayGrid {
  public:
    void Add(btCollisionObject* o);
    void Remove(btCollisionObject* o);
    void Update(btCollisionObject* o);
    bool Contains(const btCollisionObject* o) const;
    std::size_t Size() const { return size_; }

    // Calls visit(object) once for each object whose bounds the probe meets; objects come
    // in a fixed order for a given history of adds and removes. visit returns false to stop.
    template <class Visit>
    void Query(const SegmentProbe& probe, Visit&& visit);

  private:
    struct Entry {
        btCollisionObject* object = nullptr;  // null: a free slot
        btVector3 lo, hi;
        int first = 0, last = -1;  // the slices it is listed in; none when wide
        std::uint32_t stamp = 0;
    };
    static constexpr float kSlice = 4.0f;
    // Longer than this many slices: listed once, looked at by every query.
    static constexpr int kWideSlices = 64;

    // A slice lists its entries with their bounds, so that a query turns most away without
    // looking up the entry.
    struct Item {
        btVector3 lo, hi;
        int slot;
    };

    static bool Wide(const Entry& e);
    void List(int slot);   // into the slices as they stand
    void Place(int slot);  // the slices grown first when they do not cover it
    void Unlist(int slot);
    void Cover(float zLo, float zHi);
    int SliceOf(float z) const;

    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::vector<std::vector<Item>> slices_;
    std::vector<int> wide_;
    float origin_ = 0.0f;  // z where slice 0 starts
    std::size_t size_ = 0;
    std::uint32_t stamp_ = 0;
};

template <class Visit>
void RayGrid::Query(const SegmentProbe& probe, Visit&& visit) {
    if (size_ == 0)
        return;
    if (++stamp_ == 0) {  // wrapped: no entry may look visited
        for (Entry& e : entries_)
            e.stamp = 0;
        stamp_ = 1;
    }
    auto look = [&](int slot) {
        Entry& e = entries_[slot];
        if (e.stamp == stamp_)
            return true;
        e.stamp = stamp_;
        return !probe.Meets(e.lo, e.hi) || visit(e.object);
    };
    for (int slot : wide_)
        if (!look(slot))
            return;
    if (slices_.empty())
        return;
    const float zLo = probe.Lo().z(), zHi = probe.Hi().z();
    const int last = static_cast<int>(slices_.size()) - 1;
    if (zHi < origin_ || zLo > origin_ + kSlice * static_cast<float>(last + 1))
        return;
    const int a = std::max(SliceOf(zLo), 0), b = std::min(SliceOf(zHi), last);
    // As look(), with the bounds test first: an entry that misses misses in every slice, so
    // whether it was marked as seen does not matter.
    for (int s = a; s <= b; ++s)
        for (const Item& item : slices_[s]) {
            if (!probe.Meets(item.lo, item.hi))
                continue;
            Entry& e = entries_[item.slot];
            if (e.stamp == stamp_)
                continue;
            e.stamp = stamp_;
            if (!visit(e.object))
                return;
        }
}

}  // namespace engine
