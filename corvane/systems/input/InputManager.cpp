#include "corvane/systems/input/InputManager.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "corvane/core/CorvaneCore.h"
#include "corvane/systems/input/InputManagerBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace corvane {

namespace {
constexpr KeyEventType kTypes[] = {KeyEventType::KeyDown, KeyEventType::KeyHold,
                                   KeyEventType::KeyUp};

bool Lifted(const engine::Touch& t) {
    return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
}

// Leaves out untouched and returns false when the finger is not listed. UpdateJoystick and
// UpdateAxes rely on this to go on with their stored record.
bool FindTouch(int finger, engine::Touch& out) {
    for (const engine::Touch& t : engine::Input::Touches()) {
        if (t.fingerId == finger) {
            out = t;
            return true;
        }
    }
    return false;
}

void OnSceneUnload(engine::Scene&) {
    InputManager::ResetFields();
}
}  // namespace

InputManager::State& InputManager::S() {
    static State s;
    static const bool enrolled =
        (engine::ListenerCensus::Enrol("input keys", &s,
                                       [](const void* state) {
                                           std::size_t n = 0;
                                           for (const auto& [type, byKey] :
                                                static_cast<const State*>(state)->inputSubscribers)
                                               for (const auto& [key, e] : byKey)
                                                   n += e.Count();
                                           return n;
                                       }),
         true);
    (void)enrolled;
    return s;
}

void InputManager::Reset() {
    S() = State{};
}

void InputManager::Initialize() {
    State& s = S();
    for (KeyEventType t : kTypes)
        s.inputSubscribers[t];
    auto* behaviour = CorvaneCore::InitializeManagerBehaviour<InputManagerBehaviour>();
    behaviour->RegisterAction(&InputManager::Check);
    s.behaviour = behaviour;
    if (auto* scenes = engine::SceneManager::Current()) {
        s.sceneUnloaded = scenes->sceneUnloaded.Connect(&OnSceneUnload);
    }
}

bool InputManager::DriveKeyHeld() {
    return engine::Input::GetKey(engine::KeyCode::Space) ||
           engine::Input::GetKey(engine::KeyCode::UpArrow);
}

bool InputManager::IsTouching() {
    if (DriveKeyHeld())
        return true;
    // A finger reported as lifted or cancelled this frame no longer touches the screen, so
    // the frame it lifts steers nothing and the heading keeps its last value.
    for (const engine::Touch& t : engine::Input::Touches())
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
            return true;
    return false;
}

void InputManager::Subscribe(KeyEventType type, engine::KeyCode key, engine::ListenerId id,
                             std::function<void()> action, engine::ListenerLife life) {
    S().inputSubscribers[type][key].Add(id, std::move(action), std::move(life));
}

// Returns whether a listener was removed. A key left without listeners is erased, so RunKeyActions
// no longer polls it.
bool InputManager::Unsubscribe(KeyEventType type, engine::KeyCode key,
                               const engine::ListenerId& id) {
    auto& byKey = S().inputSubscribers[type];
    auto it = byKey.find(key);
    if (it == byKey.end())
        return false;
    const bool removed = it->second.Remove(id);
    if (it->second.Count() == 0)
        byKey.erase(it);
    return removed;
}

engine::Connection InputManager::Connect(KeyEventType type, engine::KeyCode key,
                                         engine::ListenerLife life,
                                         engine::InlineFunction<void()> action) {
    return S().inputSubscribers[type][key].Connect(std::move(life), std::move(action));
}

bool InputManager::HasSubscribers(KeyEventType type, engine::KeyCode key) {
    auto& byKey = S().inputSubscribers[type];
    auto it = byKey.find(key);
    return it != byKey.end() && it->second.Count() > 0;
}

void InputManager::SimulateKeyPress(KeyEventType type, engine::KeyCode key) {
    auto& byKey = S().inputSubscribers[type];
    auto it = byKey.find(key);
    if (it == byKey.end())
        return;
    const engine::Event<> action = it->second;  // an action may unsubscribe itself
    action.Invoke();
}

void InputManager::ResetFields() {
    State& s = S();
    // With the id back at -1, a finger still down after the reset is taken up as a new one, and
    // its position at that time becomes the start point.
    s.lastJoystickTouchFingerId = -1;
    s.lastAxesTouchFingerId = -1;
    s.joystickInput = glm::vec2(0.0f);
    s.currentAxesInput = glm::vec2(0.0f);
    s.previousAxesInput = glm::vec2(0.0f);
    s.keyboardSteer = 0.0f;
}

void InputManager::Check() {
    UpdateKeyboardSteer();
    // Zeroes the joystick before looking at touches, so the keyboard value has to be written after
    // this call, not before it.
    UpdateJoystick();
    // No finger on the screen: the keys hold the joystick.
    if (engine::Input::TouchCount() == 0)
        S().joystickInput = glm::vec2(S().keyboardSteer, 0.0f);
    UpdateAxes();
    RunKeyActions();
}

void InputManager::UpdateJoystick() {
    State& s = S();
    s.joystickInput = glm::vec2(0.0f);
    if (engine::Input::TouchCount() == 0)
        return;
    // The first frame of a touch only fixes the start point; the joystick stays at zero until the
    // next frame.
    if (s.lastJoystickTouchFingerId == -1) {
        s.touch = engine::Input::GetTouch(0);
        s.lastJoystickTouchFingerId = s.touch.fingerId;
        s.touchStartPosition = s.touch.position;
        return;
    }
    FindTouch(s.lastJoystickTouchFingerId, s.touch);  // not found: the last record stands
    if (Lifted(s.touch)) {
        // Releasing the id lets the next touch begin with its own start point.
        s.lastJoystickTouchFingerId = -1;
        return;
    }
    const float w = static_cast<float>(engine::Input::ScreenWidth());
    const float h = static_cast<float>(engine::Input::ScreenHeight());
    glm::vec2 offset((s.touch.position.x - s.touchStartPosition.x) / w,
                     (s.touch.position.y - s.touchStartPosition.y) / h);
    // On a 1000 × 2000 screen, 100 pixels to the right are 0.1 widths, × 0.5 = 0.05 heights, and
    // the joystick reads 0.15. Without this step equal finger travel would steer differently along
    // x and y.
    offset.x *= w / h;  // both axes in screen heights
    const float length = glm::length(offset);
    // Scales both components by one factor, so the direction is kept: a length of 0.4 becomes 0.2,
    // then 0.6 after the gain.
    if (length > kJoystickRadius)
        offset *= kJoystickRadius / length;
    s.joystickInput = offset * kJoystickGain;
}

void InputManager::UpdateKeyboardSteer() {
    using engine::Input;
    using engine::KeyCode;
    const bool left = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
    const bool right = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
    const float full = kJoystickMaxLength;
    const float target = (right ? full : 0.0f) - (left ? full : 0.0f);
    const float step = kKeyboardSteerRate * engine::Time::DeltaTime();
    float& steer = S().keyboardSteer;
    steer = target > steer ? std::min(target, steer + step) : std::max(target, steer - step);
}

// A swipe tracker kept for parity with the framework; the game does not read it. It
// follows one finger's position in screen heights from frame to frame.
void InputManager::UpdateAxes() {
    State& s = S();
    if (engine::Input::TouchCount() == 0) {
        s.previousAxesInput = s.currentAxesInput = glm::vec2(0.0f);
        return;
    }
    const float h = static_cast<float>(engine::Input::ScreenHeight());
    if (s.lastAxesTouchFingerId == -1) {
        s.axesTouch = engine::Input::GetTouch(0);
        s.lastAxesTouchFingerId = s.axesTouch.fingerId;
        // Both values start out equal, so a new finger shows no movement in its first frame.
        s.previousAxesInput = s.currentAxesInput = s.axesTouch.position / h;
        return;
    }
    FindTouch(s.lastAxesTouchFingerId, s.axesTouch);
    if (Lifted(s.axesTouch)) {
        s.lastAxesTouchFingerId = -1;
        return;
    }
    s.previousAxesInput = s.currentAxesInput;
    s.currentAxesInput = s.axesTouch.position / h;
}

void InputManager::RunKeyActions() {
    // Due events are gathered before any is invoked, because an action that subscribes or
    // unsubscribes changes the maps walked here. The outer map is ordered by enum value, so
    // KeyDown actions run before KeyHold, and those before KeyUp.
    std::vector<engine::Event<>> due;
    for (auto& [type, byKey] : S().inputSubscribers) {
        for (auto& [key, action] : byKey) {
            const bool hit = type == KeyEventType::KeyDown   ? engine::Input::GetKeyDown(key)
                             : type == KeyEventType::KeyHold ? engine::Input::GetKey(key)
                                                             : engine::Input::GetKeyUp(key);
            if (hit)
                due.push_back(action);
        }
    }
    for (const auto& action : due)
        action.Invoke();
}

}  // namespace corvane
