/*
 * Collects raw pointer, key and text events in a queue and turns them into one frame's touches,
 * key states and typed text. The raw calls first go through PassExternal, which can report or drop
 * them, and then only append to the queue. BeginFrame plays the script into that queue, clears
 * what lasted one frame, and applies the events in order. An event that would hide a change the
 * game has not seen yet is carried over to the next frame. The screen size skips the queue and
 * changes at once.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

InputSystem* InputSystem::current_ = nullptr;

// The newest system becomes the current one and remembers the one before it, which the destructor
// puts back. This nesting relies on systems being destroyed newest first.
InputSystem::InputSystem() : previous_(current_) {
    current_ = this;
    // The queue and its carry-over swap every frame; room for a busy frame in both means
    // neither grows when a press and a move land together.
    constexpr std::size_t kRoom = 16;
    queue_.reserve(kRoom);
    deferred_.reserve(kRoom);
    // Ten fingers: the first press of a run makes no allocation.
    touches_.reserve(10);
    begunNow_.reserve(10);
}

InputSystem::~InputSystem() {
    if (current_ == this)
        current_ = previous_;
}

// Outside an external scope this is false at once, so events fed directly or by the script are
// neither tapped nor dropped. Inside one, the tap sees the event even when dropExternal then
// discards it.
bool InputSystem::PassExternal(ExternalEvent::Kind kind, int finger, glm::vec2 p, KeyCode key,
                               const std::string& text) {
    if (!external_)
        return false;
    if (externalTap)
        externalTap(ExternalEvent{kind, finger, p, key, text});
    return dropExternal;
}

void InputSystem::ApplyExternal(const ExternalEvent& e) {
    using K = ExternalEvent::Kind;
    const bool was = external_;
    // With the scope closed, the replayed event is not sent to the tap again and gets past
    // dropExternal. The old value is put back at the end, as this may run inside an open scope.
    external_ = false;
    switch (e.kind) {
        case K::Down:
            PointerDown(e.finger, e.position);
            break;
        case K::Move:
            PointerMove(e.finger, e.position);
            break;
        case K::Up:
            PointerUp(e.finger, e.position);
            break;
        case K::Cancel:
            PointerCancel(e.finger);
            break;
        case K::KeyDown:
            KeyDown(e.key);
            break;
        case K::KeyUp:
            KeyUp(e.key);
            break;
        case K::Text:
            TextInput(e.text);
            break;
        case K::Screen:
            // The size travels as floats in position.
            SetScreenSize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
            break;
    }
    external_ = was;
}

void InputSystem::PointerDown(int finger, glm::vec2 p) {
    if (PassExternal(ExternalEvent::Kind::Down, finger, p))
        return;
    queue_.push_back({EventKind::Down, finger, p});
}
void InputSystem::PointerMove(int finger, glm::vec2 p) {
    if (PassExternal(ExternalEvent::Kind::Move, finger, p))
        return;
    queue_.push_back({EventKind::Move, finger, p});
}
void InputSystem::PointerUp(int finger, glm::vec2 p) {
    if (PassExternal(ExternalEvent::Kind::Up, finger, p))
        return;
    queue_.push_back({EventKind::Up, finger, p});
}
void InputSystem::PointerCancel(int finger) {
    if (PassExternal(ExternalEvent::Kind::Cancel, finger))
        return;
    queue_.push_back({EventKind::Cancel, finger});
}
void InputSystem::KeyDown(KeyCode key) {
    if (PassExternal(ExternalEvent::Kind::KeyDown, 0, {}, key))
        return;
    queue_.push_back({EventKind::KeyDown, 0, {}, key});
}
void InputSystem::KeyUp(KeyCode key) {
    if (PassExternal(ExternalEvent::Kind::KeyUp, 0, {}, key))
        return;
    queue_.push_back({EventKind::KeyUp, 0, {}, key});
}
void InputSystem::TextInput(const std::string& utf8) {
    if (PassExternal(ExternalEvent::Kind::Text, 0, {}, KeyCode::None, utf8))
        return;
    queue_.push_back({EventKind::Text, 0, {}, KeyCode::None, utf8});
}

void InputSystem::PointerUp(int finger) {
    // The last queued position of the finger, else where the frame saw it.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
        // The kind has to be checked too: key and text events carry finger 0 and no real position.
        if (it->finger == finger && (it->kind == EventKind::Down || it->kind == EventKind::Move)) {
            PointerUp(finger, it->position);
            return;
        }
    }
    const Touch* t = FindTouch(finger);
    // A finger that is neither queued nor touching lifts at the origin; BeginFrame then ignores
    // the lift.
    PointerUp(finger, t ? t->position : glm::vec2(0.0f));
}

void InputSystem::SetScreenSize(int width, int height) {
    // An unchanged size returns before the tap, so setting the same size every frame reports
    // nothing.
    if (width == width_ && height == height_)
        return;
    if (PassExternal(ExternalEvent::Kind::Screen, 0,
                     glm::vec2(static_cast<float>(width), static_cast<float>(height))))
        return;
    // Keeps both sides at least 1: a size of 0 by 0 is stored as 1 by 1.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

// Queues cancels and key releases instead of changing the state here, so the next frame shows them
// as Canceled and key up. The calls append to queue_ alone, which leaves the touches and keys
// being walked unchanged.
void InputSystem::ReleaseAll() {
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            PointerCancel(t.fingerId);
    for (std::size_t k = 0; k < kKeys; ++k)
        if (held_[k])
            KeyUp(static_cast<KeyCode>(k));
}

Touch* InputSystem::FindTouch(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger)
            return &t;
    return nullptr;
}

// Starts from the state the frame shows, then runs through the queued events in order. A finger
// shown as Stationary with an Up waiting counts as lifted.
bool InputSystem::FingerDown(int finger) const {
    bool down = false;
    for (const Touch& t : touches_)
        if (t.fingerId == finger)
            down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    for (const RawEvent& e : queue_) {
        if (e.finger != finger)
            continue;
        if (e.kind == EventKind::Down)
            down = true;
        if (e.kind == EventKind::Up || e.kind == EventKind::Cancel)
            down = false;
    }
    return down;
}

void InputSystem::BeginFrame() {
    // Played before the queue is read, so actions that are due take effect in this frame. Unscaled
    // time keeps the script running at its own pace when the game is slowed or paused.
    script_.Play(Time::UnscaledTime(), *this);

    // Fingers lifted last frame leave; the rest hold still unless an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // Down and up marks last one frame; held_ carries on until a key up is applied.
    down_.fill(false);
    up_.fill(false);
    text_.clear();

    // Scratch kept between frames so a steady frame allocates nothing.
    std::vector<RawEvent>& later = deferred_;
    std::vector<int>& begunNow = begunNow_;
    std::vector<KeyCode>& keysDownNow = keysDownNow_;
    later.clear();
    begunNow.clear();
    keysDownNow.clear();
    // True for a finger that first touched in this frame. Its phase has to stay Began until the
    // next one.
    auto begun = [&](int f) {
        return std::find(begunNow.begin(), begunNow.end(), f) != begunNow.end();
    };
    auto fingerDeferred = [&](int f) {
        return std::any_of(later.begin(), later.end(), [f](const RawEvent& e) {
            // Relies on the order of EventKind: the pointer kinds come first and end with Cancel.
            // Key events must not match, as they all carry finger 0.
            return e.finger == f && e.kind <= EventKind::Cancel;
        });
    };
    auto keyDeferred = [&](KeyCode k) {
        return std::any_of(later.begin(), later.end(), [k](const RawEvent& e) {
            return e.key == k && (e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp);
        });
    };

    // Down, Up, Down of one finger queued together take three frames. The first shows Began and
    // defers the Up and the second Down; the next shows Ended and defers that Down again; the
    // third removes the old touch and shows Began.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
        RawEvent e = std::move(queue_[next]);
        switch (e.kind) {
            case EventKind::Down:
            case EventKind::Move:
            case EventKind::Up:
            case EventKind::Cancel: {
                // Keep a finger's events in order: once one waits for the next frame, so do the
                // rest.
                if (fingerDeferred(e.finger)) {
                    later.push_back(std::move(e));
                    break;
                }
                Touch* t = FindTouch(e.finger);
                if (e.kind == EventKind::Down) {
                    if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
                        later.push_back(std::move(e));  // pressed again in the frame it was lifted
                    } else if (t) {
                        t->deltaPosition += e.position - t->position;
                        t->position = e.position;  // already down: a move
                        if (!begun(e.finger))
                            t->phase = TouchPhase::Moved;
                    } else {
                        touches_.push_back(
                            {e.finger, e.position, glm::vec2(0.0f), TouchPhase::Began});
                        begunNow.push_back(e.finger);
                    }
                } else if (!t || t->phase == TouchPhase::Ended ||
                           t->phase == TouchPhase::Canceled) {
                    // a move or lift of a finger that is not down: nothing to report
                } else if (begun(e.finger)) {
                    if (e.kind == EventKind::Move) {
                        // The phase stays Began and deltaPosition stays zero: the touch simply
                        // begins at the newer place.
                        t->position = e.position;
                    } else {
                        later.push_back(std::move(e));  // show Began this frame, the lift next
                    }
                } else {
                    if (e.kind != EventKind::Cancel) {
                        // Moves within one frame add up: from x 0 to 3 and then to 5 gives a delta
                        // of 5. A cancel leaves the position alone, since its event has none.
                        t->deltaPosition += e.position - t->position;
                        t->position = e.position;
                    }
                    t->phase = e.kind == EventKind::Move ? TouchPhase::Moved
                               : e.kind == EventKind::Up ? TouchPhase::Ended
                                                         : TouchPhase::Canceled;
                }
                break;
            }
            case EventKind::KeyDown: {
                const std::size_t k = Index(e.key);
                // A down for a key already held, such as a keyboard repeat, changes nothing. Down,
                // Up, Down in one frame leaves the last two for the next, where the key shows both
                // up and down and ends held.
                if (keyDeferred(e.key)) {
                    later.push_back(std::move(e));
                } else if (!held_[k]) {
                    held_[k] = true;
                    down_[k] = true;
                    keysDownNow.push_back(e.key);
                }
                break;
            }
            case EventKind::KeyUp: {
                const std::size_t k = Index(e.key);
                if (keyDeferred(e.key) ||
                    std::find(keysDownNow.begin(), keysDownNow.end(), e.key) != keysDownNow.end()) {
                    later.push_back(std::move(e));  // down this frame: up in the next
                } else if (held_[k]) {
                    held_[k] = false;
                    up_[k] = true;
                }
                break;
            }
            case EventKind::Text:
                // Text is not deferred; pieces join in the order they came.
                text_ += e.text;
                break;
        }
    }
    queue_.clear();
    // later refers to deferred_, so the carried-over events become the start of the next queue,
    // ahead of anything that arrives after this. deferred_ takes the emptied storage for reuse.
    std::swap(queue_, later);
}

}  // namespace engine
