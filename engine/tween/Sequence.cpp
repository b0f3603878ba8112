/*
 * Lays out items on a sequence's timeline by filling the TweenRecord behind its handle. Each call
 * looks the record up again and does nothing if it is not found, so chaining on a dead handle has
 * no effect. Placing an item moves two marks: length, where Append goes next, and lastItemStart,
 * where Join goes.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

// Room for a typical sequence at once; the list is kept for the next sequence after.
constexpr std::size_t kItemsReserve = 8;

void Push(TweenRecord& seq, TweenRecord::Item item) {
    if (seq.items.capacity() == 0)
        seq.items.reserve(kItemsReserve);
    seq.items.push_back(std::move(item));
}

TweenRecord* Lookup(const TweenHandle& h) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Find(h) : nullptr;
}

// The checks come before any change to seq, so a refused tween leaves the timeline as it was.
void Place(const TweenHandle& self, TweenRecord& seq, float start, TweenHandle tween) {
    TweenSystem* system = TweenSystem::Current();
    TweenRecord* child = Lookup(tween);
    if (!child || !system->Adopt(self, tween)) {
        TweenSystem::ReportCallerError("a sequence item must be a live tween not in a sequence");
        return;
    }
    start = std::max(0.0f, start);
    TweenRecord::Item item;
    item.tween = tween;
    item.start = start;
    Push(seq, std::move(item));
    // Insert may place an item before earlier ones, so the list must be sorted again before it is
    // played in time order.
    seq.itemsSorted = false;
    seq.lastItemStart = start;
    // Joining 3 seconds to an appended 2 seconds gives length 3, not 5.
    seq.length = std::max(seq.length, start + static_cast<float>(child->FullLength()));
    seq.duration = seq.length;
}

void PlaceCallback(TweenRecord& seq, float start, InlineFunction<void()> callback) {
    if (!callback)
        return;
    TweenRecord::Item item;
    item.callback = std::move(callback);
    item.start = std::max(0.0f, start);
    // Kept because item is moved away on the next line.
    const float at = item.start;
    Push(seq, std::move(item));
    seq.itemsSorted = false;
    seq.lastItemStart = at;
    seq.length = std::max(seq.length, at);
    seq.duration = seq.length;
}

}  // namespace

Sequence& Sequence::Append(TweenHandle tween) {
    if (TweenRecord* seq = Lookup(*this))
        Place(*this, *seq, seq->length, tween);
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    if (TweenRecord* seq = Lookup(*this))
        Place(*this, *seq, seq->lastItemStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float atTime, TweenHandle tween) {
    if (TweenRecord* seq = Lookup(*this))
        Place(*this, *seq, atTime, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenRecord* seq = Lookup(*this)) {
        // An interval counts as an item for Join: after 2 seconds of tween and an interval of 1,
        // Join starts at 2 and Append at 3.
        seq->lastItemStart = seq->length;
        seq->length += std::max(0.0f, seconds);
        seq->duration = seq->length;
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenRecord* seq = Lookup(*this)) {
        const float s = std::max(0.0f, seconds);
        // All items shift by the same amount, so their order holds and itemsSorted can stay as it
        // is.
        for (auto& item : seq->items)
            item.start += s;
        seq->lastItemStart += s;
        seq->length += s;
        seq->duration = seq->length;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(InlineFunction<void()> callback) {
    if (TweenRecord* seq = Lookup(*this))
        PlaceCallback(*seq, seq->length, std::move(callback));
    return *this;
}

Sequence& Sequence::JoinCallback(InlineFunction<void()> callback) {
    if (TweenRecord* seq = Lookup(*this))
        PlaceCallback(*seq, seq->lastItemStart, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, InlineFunction<void()> callback) {
    if (TweenRecord* seq = Lookup(*this))
        PlaceCallback(*seq, atTime, std::move(callback));
    return *this;
}

float Sequence::Length() const {
    const TweenRecord* seq = Lookup(*this);
    return seq ? seq->length : 0.0f;
}

}  // namespace engine
