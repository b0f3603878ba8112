/*
 * Holds a list of timed input actions and plays them into an InputSystem through its raw event
 * calls. The builder calls put actions in time order, and Play sends those that are due at the
 * given time. next_ marks the first action not yet finished: all before it are played, while some
 * after it may be too when a drag is still running. Played actions stay in the list until Add
 * needs room, because a later drag may start from where they left the finger.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <array>

#include "engine/input/InputSystem.h"

namespace engine {

void ScriptedInput::DropPlayed() {
    // Walking back, the first positional action of each finger is its last place; those
    // are kept (in order) for drags still to start, the rest of the played ones go.
    const auto positional = [](Kind kind) {
        return kind == Kind::Press || kind == Kind::Move || kind == Kind::Drag;
    };
    constexpr std::size_t kFingers = 16;
    std::array<int, kFingers> seen{};
    std::size_t seenCount = 0;
    // Kept actions are packed against next_ from the back. With Press 0, Move 0, Release 0, Press
    // 1 played and next_ at 4, Press 1 stays at index 3 and Move 0 goes to index 2. The first two
    // entries are then erased and next_ becomes 2.
    std::size_t write = next_;
    for (std::size_t k = next_; k-- > 0;) {
        const Action& a = actions_[k];
        if (!positional(a.kind))
            continue;
        const bool known =
            std::find(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(seenCount),
                      a.finger) != seen.begin() + static_cast<std::ptrdiff_t>(seenCount);
        if (known)
            continue;
        if (seenCount < kFingers)
            seen[seenCount++] = a.finger;
        // With more fingers than that, an older place may be kept too; never one too few.
        if (--write != k)
            actions_[write] = std::move(actions_[k]);
    }
    actions_.erase(actions_.begin(), actions_.begin() + static_cast<std::ptrdiff_t>(write));
    next_ -= write;
}

ScriptedInput& ScriptedInput::Add(Action a) {
    // A script fed while it plays (the autoplayer) would grow for ever: once the list is
    // full, the played actions make room instead.
    if (actions_.size() == actions_.capacity() && next_ > 0)
        DropPlayed();
    // Keep the list in time order; equal times keep the order they were given in.
    auto at =
        std::upper_bound(actions_.begin() + static_cast<std::ptrdiff_t>(next_), actions_.end(),
                         a.time, [](double t, const Action& x) { return t < x.time; });
    // The search began at next_, so an action whose time has already passed goes in after the
    // finished ones and plays at the next Play.
    actions_.insert(at, std::move(a));
    return *this;
}

ScriptedInput& ScriptedInput::Press(double time, ScriptPoint position, int finger) {
    return Add({Kind::Press, time, time, finger, position});
}
ScriptedInput& ScriptedInput::DragTo(double from, double to, ScriptPoint position, int finger) {
    // An end before the start is raised to the start, which makes the drag a single jump.
    return Add({Kind::Drag, from, std::max(to, from), finger, position});
}
ScriptedInput& ScriptedInput::MoveTo(double time, ScriptPoint position, int finger) {
    return Add({Kind::Move, time, time, finger, position});
}
ScriptedInput& ScriptedInput::Release(double time, int finger) {
    // No position is stored: Play lifts the finger where the input system last had it.
    return Add({Kind::Release, time, time, finger});
}
ScriptedInput& ScriptedInput::Cancel(double time, int finger) {
    return Add({Kind::Cancel, time, time, finger});
}
ScriptedInput& ScriptedInput::Tap(double time, ScriptPoint position, double hold, int finger) {
    Press(time, position, finger);
    return Release(time + hold, finger);
}
ScriptedInput& ScriptedInput::KeyDown(double time, KeyCode key) {
    Action a{Kind::KeyDown, time, time};
    a.key = key;
    return Add(a);
}
ScriptedInput& ScriptedInput::KeyUp(double time, KeyCode key) {
    Action a{Kind::KeyUp, time, time};
    a.key = key;
    return Add(a);
}
ScriptedInput& ScriptedInput::KeyPress(double time, KeyCode key, double hold) {
    KeyDown(time, key);
    return KeyUp(time + hold, key);
}
ScriptedInput& ScriptedInput::Type(double time, std::string utf8) {
    Action a{Kind::Text, time, time};
    a.text = std::move(utf8);
    return Add(a);
}

bool ScriptedInput::Finished() const {
    // A running drag holds next_ back, so the script is not finished until the drag is.
    return next_ >= actions_.size();
}

void ScriptedInput::Clear() {
    actions_.clear();
    next_ = 0;
}

void ScriptedInput::Play(double now, InputSystem& in) {
    // Lets an action through when rounding puts now just short of its time, instead of a frame
    // late.
    constexpr double kEps = 1e-6;
    const glm::vec2 screen(static_cast<float>(in.ScreenWidth()),
                           static_cast<float>(in.ScreenHeight()));
    // Where each finger was last put, for drags that start from it.
    auto lastPosition = [&](int finger, std::size_t before) {
        // Looks back from the given action. An earlier drag counts with its end point, and a
        // finger never placed gives the origin.
        for (std::size_t k = before; k-- > 0;) {
            const Action& a = actions_[k];
            if (a.finger == finger &&
                (a.kind == Kind::Press || a.kind == Kind::Move || a.kind == Kind::Drag))
                return a.normalized ? a.position * screen : a.position;
        }
        return glm::vec2(0.0f);
    };
    for (std::size_t i = next_; i < actions_.size(); ++i) {
        Action& a = actions_[i];
        if (a.time > now + kEps)
            break;
        // Already sent while an earlier drag was still running.
        if (a.played)
            continue;
        // Normalized positions scale with the screen size of this call: (0.5, 0.5) on 540 by 960
        // is (270, 480).
        const glm::vec2 target = a.normalized ? a.position * screen : a.position;
        bool done = true;
        switch (a.kind) {
            case Kind::Press:
                in.PointerDown(a.finger, target);
                break;
            case Kind::Move:
                in.PointerMove(a.finger, target);
                break;
            case Kind::Release:
                in.PointerUp(a.finger);
                break;
            case Kind::Cancel:
                in.PointerCancel(a.finger);
                break;
            case Kind::KeyDown:
                in.KeyDown(a.key);
                break;
            case Kind::KeyUp:
                in.KeyUp(a.key);
                break;
            case Kind::Text:
                in.TextInput(a.text);
                break;
            case Kind::Drag: {
                // The start is fixed once, so later changes to the list or the screen size do not
                // shift it.
                if (!a.started) {
                    a.started = true;
                    a.from = lastPosition(a.finger, i);
                }
                // A drag from time 1 to 2 has t 0.25 at 1.25, so x going from 100 to 300 is sent
                // as 150. Past the end t stays at 1, so the last move lands on the target however
                // late the frame is. A span of zero jumps there directly.
                const double span = a.end - a.time;
                const float t =
                    span <= 0 ? 1.0f
                              : static_cast<float>(std::clamp((now - a.time) / span, 0.0, 1.0));
                in.PointerMove(a.finger, a.from + (target - a.from) * t);
                done = t >= 1.0f - 1e-6f;
                break;
            }
        }
        // An unfinished drag stays unplayed and sends another move at the next Play, while actions
        // after it go ahead when due.
        a.played = done;
    }
    // Stops at the first unfinished action: with a running drag followed by a played key, next_
    // stays on the drag.
    while (next_ < actions_.size() && actions_[next_].played)
        ++next_;
}

}  // namespace engine
