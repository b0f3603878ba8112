#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
// Float frame steps add up to a hair under the exact sum; an end this close counts.
constexpr double kEndTolerance = 1e-6;
}  // namespace

bool TweenRecord::GoTo(double to, TweenSystem& system, bool toEnd) {
    elapsed = std::max(0.0, to);
    if (toEnd && !Endless())
        elapsed = std::max(elapsed, FullLength());
    if (!started) {
        if (elapsed + kEndTolerance < delay)
            return false;
        started = true;
        if (plugin)
            plugin->Capture(relative, from);
        if (onStart)
            onStart();
        if (killed)
            return false;
    }
    const double t = std::max(0.0, elapsed - delay);
    const double cycleLength = duration;
    if (!Endless() && (cycleLength <= 0.0 || t + kEndTolerance >= cycleLength * loops)) {
        const int before = completedLoops;
        ApplyEnd(system);
        completedLoops = loops;
        if (killed)
            return false;
        if (onUpdate)
            onUpdate();
        for (int i = before; i < loops && !killed && onStepComplete; ++i)
            onStepComplete();
        completed = true;
        return !killed;
    }
    completed = false;
    completeFired = false;
    int cycle = 0;
    double fraction = 0.0;
    if (cycleLength > 0.0) {
        cycle = static_cast<int>(std::floor((t + kEndTolerance) / cycleLength));
        fraction = std::clamp(t / cycleLength - cycle, 0.0, 1.0);
    }
    const int before = completedLoops;
    completedLoops = cycle;
    ApplyAt(cycle, fraction, system);
    if (killed)
        return false;
    if (onUpdate)
        onUpdate();
    for (int i = before; i < cycle && !killed && onStepComplete; ++i)
        onStepComplete();
    return false;
}

void TweenRecord::ApplyAt(int cycle, double fraction, TweenSystem& system) {
    const bool backwards = loopType == LoopType::Yoyo && (cycle % 2) == 1;
    const float x = static_cast<float>(backwards ? 1.0 - fraction : fraction);
    const float eased = Easing::Evaluate(ease, x, easeParams);
    if (kind == Kind::Sequence) {
        if (cycle > seqCycle) {
            // Finish the cycle that just ended before starting the next one.
            DriveSequence(loopType == LoopType::Yoyo && (seqCycle % 2) == 1 ? 0.0 : length, system);
            if (loopType != LoopType::Yoyo)
                RewindSequence(system);
            seqCycle = cycle;
        }
        DriveSequence(static_cast<double>(eased) * length, system);
        return;
    }
    if (plugin)
        plugin->Apply(loopType == LoopType::Incremental ? cycle : 0, eased);
}

void TweenRecord::ApplyEnd(TweenSystem& system) {
    const bool atStart = loopType == LoopType::Yoyo && loops % 2 == 0;
    if (kind == Kind::Sequence) {
        // Cycles jumped over in one go: close the current one first.
        if (seqCycle < loops - 1)
            ApplyAt(loops - 1, 0.0, system);
        DriveSequence(atStart ? 0.0 : length, system);
        return;
    }
    if (!plugin)
        return;
    if (loopType == LoopType::Incremental)
        plugin->Apply(std::max(0, loops - 1), 1.0f);
    else
        plugin->Apply(0, atStart ? 0.0f : 1.0f);
}

void TweenRecord::SortItems() {
    if (itemsSorted)
        return;
    // Insertion sort: stable like std::stable_sort, without its temporary buffer, and
    // sequences hold a handful of items, mostly in order already.
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (!(items[i].start < items[i - 1].start))
            continue;
        Item moving = std::move(items[i]);
        std::size_t j = i;
        for (; j > 0 && moving.start < items[j - 1].start; --j)
            items[j] = std::move(items[j - 1]);
        items[j] = std::move(moving);
    }
    itemsSorted = true;
}

void TweenRecord::DriveSequence(double time, TweenSystem& system) {
    SortItems();
    // A long step forward stops at every item start and end on the way, so that
    // callbacks and completions fire in time order.
    while (!killed && time > lastSeqTime + kEndTolerance) {
        double next = time;
        for (const Item& item : items) {
            double end = item.start;
            if (!item.callback)
                if (const TweenRecord* child = system.Find(item.tween))
                    end += child->FullLength();
            for (double mark : {static_cast<double>(item.start), end})
                if (mark > lastSeqTime + kEndTolerance && mark < next - kEndTolerance)
                    next = mark;
        }
        if (next >= time - kEndTolerance)
            break;
        DriveSequenceTo(next, system);
    }
    if (!killed)
        DriveSequenceTo(time, system);
}

void TweenRecord::DriveSequenceTo(double time, TweenSystem& system) {
    const double previous = lastSeqTime;
    const bool forward = time >= previous;
    lastSeqTime = time;
    for (std::size_t i = 0; i < items.size() && !killed; ++i) {
        Item& item = items[i];
        if (item.callback) {
            if (forward && previous + kEndTolerance < item.start &&
                item.start <= time + kEndTolerance)
                item.callback();
            continue;
        }
        TweenRecord* child = system.Find(item.tween);
        if (!child)
            continue;
        if (child->TargetLost()) {
            system.Kill(item.tween, false);
            continue;
        }
        const double local = time - item.start;
        // Going forward, an item whose time has not come stays put: after a loop's
        // rewind it already sits at its start, and driving it would overwrite an
        // earlier item that animates the same value.
        if (local < 0.0 && (forward || !child->started))
            continue;
        const double full = child->FullLength();
        const double clamped = std::clamp(local, 0.0, full);
        if (forward && child->completed && clamped + kEndTolerance >= full)
            continue;
        const bool atEnd = child->GoTo(clamped, system);
        if (atEnd && !child->completeFired && !child->killed) {
            child->completeFired = true;
            if (child->onComplete)
                child->onComplete();
        }
    }
}

void TweenRecord::RewindSequence(TweenSystem& system) {
    for (std::size_t i = items.size(); i-- > 0 && !killed;) {
        TweenRecord* child = system.Find(items[i].tween);
        if (!child || !child->started || child->TargetLost())
            continue;
        child->completedLoops = 0;
        child->GoTo(child->delay, system);
        child->completed = false;
        child->completeFired = false;
    }
    lastSeqTime = -1.0;
}

}  // namespace engine
