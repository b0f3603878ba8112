#pragma once

#include <functional>
#include <map>

#include <glm/vec2.hpp>

#include "corvane/systems/input/KeyEventType.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace corvane {

class InputManagerBehaviour;

// The framework's input service: once per frame it turns one finger into a virtual
// joystick (its offset from where it went down, in screen heights, × 3, at most 0.6
// long) and runs the actions subscribed to keyboard keys. On a desktop the keyboard is a
// second way to hold that joystick: Space or Up holds the drive as a finger would, and
// the arrows or A/D lean the joystick sideways, easing towards full lock while held and
// back to centre when let go. A finger on the screen takes precedence over the keys.
class InputManager {
  public:
    static void Initialize();

    // True while a finger touches the screen or a drive key is held.
    static bool IsTouching();
    static glm::vec2 GetJoystickInput() { return S().joystickInput; }
    // The finger that owns the joystick, for showing it: whether one does, and where it
    // went down (screen pixels, origin bottom-left), the point that reads as straight.
    static bool HasJoystickFinger() { return S().lastJoystickTouchFingerId != -1; }
    static glm::vec2 JoystickAnchor() { return S().touchStartPosition; }
    // The finger's offset is limited to kJoystickRadius screen heights, then scaled by
    // kJoystickGain, so the joystick is at most kJoystickMaxLength long.
    static constexpr float kJoystickRadius = 0.2f;
    static constexpr float kJoystickGain = 3.0f;
    static constexpr float kJoystickMaxLength = kJoystickRadius * kJoystickGain;

    static void Subscribe(KeyEventType type, engine::KeyCode key, engine::ListenerId id,
                          std::function<void()> action, engine::ListenerLife life = {});
    static bool Unsubscribe(KeyEventType type, engine::KeyCode key, const engine::ListenerId& id);
    template <class C>
    static void Subscribe(KeyEventType type, engine::KeyCode key, C* owner, void (C::*method)()) {
        Subscribe(
            type, key, engine::ListenerId::Of(owner, method),
            [owner, method] { (owner->*method)(); }, engine::ListenerLife::Of(owner));
    }
    template <class C>
    static bool Unsubscribe(KeyEventType type, engine::KeyCode key, C* owner, void (C::*method)()) {
        return Unsubscribe(type, key, engine::ListenerId::Of(owner, method));
    }
    static void Subscribe(KeyEventType type, engine::KeyCode key, void (*action)()) {
        Subscribe(type, key, engine::ListenerId::Of(nullptr, action), action);
    }
    static bool Unsubscribe(KeyEventType type, engine::KeyCode key, void (*action)()) {
        return Unsubscribe(type, key, engine::ListenerId::Of(nullptr, action));
    }
    // Subscriptions that last as long as the returned connection.
    [[nodiscard]] static engine::Connection Connect(KeyEventType type, engine::KeyCode key,
                                                    engine::ListenerLife life,
                                                    engine::InlineFunction<void()> action);
    template <class C>
    [[nodiscard]] static engine::Connection Connect(KeyEventType type, engine::KeyCode key,
                                                    C* owner, void (C::*method)()) {
        return Connect(type, key, engine::ListenerLife::Of(owner),
                       [owner, method] { (owner->*method)(); });
    }
    [[nodiscard]] static engine::Connection Connect(KeyEventType type, engine::KeyCode key,
                                                    void (*action)()) {
        return Connect(type, key, engine::ListenerLife{}, [action] { action(); });
    }
    static bool HasSubscribers(KeyEventType type, engine::KeyCode key);

    // Runs the action of (type, key) as if the key event happened.
    static void SimulateKeyPress(KeyEventType type, engine::KeyCode key);

    // Both finger ids -1, joystick and axes zero; also on every scene unload.
    static void ResetFields();
    // Joystick units per second the steering keys move the joystick by (game time, so a
    // frozen game does not steer).
    static constexpr float kKeyboardSteerRate = 3.0f;
    static bool DriveKeyHeld();
    static float KeyboardSteer() { return S().keyboardSteer; }

    // Joystick, then swipe tracker, then key actions.
    static void Check();

    static InputManagerBehaviour* Behaviour() { return S().behaviour.Get(); }
    // Forgets everything, subscriptions included (app start, tests).
    static void Reset();

  private:
    struct State {
        std::map<KeyEventType, std::map<engine::KeyCode, engine::Event<>>> inputSubscribers;
        glm::vec2 currentAxesInput{0.0f};
        glm::vec2 previousAxesInput{0.0f};
        glm::vec2 joystickInput{0.0f};
        int lastJoystickTouchFingerId = -1;
        glm::vec2 touchStartPosition{0.0f};
        int lastAxesTouchFingerId = -1;
        engine::Touch touch;
        engine::Touch axesTouch;
        engine::Ref<InputManagerBehaviour> behaviour;
        float keyboardSteer = 0.0f;
        engine::Connection sceneUnloaded;
    };
    static State& S();
    static void UpdateJoystick();
    static void UpdateKeyboardSteer();
    static void UpdateAxes();
    static void RunKeyActions();
};

}  // namespace corvane
