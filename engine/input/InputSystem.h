#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/app/AppSystem.h"
#include "engine/core/AppIdentity.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Touch.h"

namespace engine {

// Turns raw pointer, touch and key events into the frame's touches and key states.
// The window feeds it real events; tests and the autoplayer feed it the same events
// directly or through the script. Events queued between frames apply together at the
// start of the next frame. A press and release inside one frame still shows as Began
// in that frame and Ended in the next, so no tap is lost.
class InputSystem : public AppSystem {
  public:
    InputSystem();
    ~InputSystem() override;

    static InputSystem* Current() { return current_; }

    // Raw events (pixels, origin bottom-left).
    void PointerDown(int finger, glm::vec2 position);
    void PointerMove(int finger, glm::vec2 position);
    void PointerUp(int finger, glm::vec2 position);
    void PointerUp(int finger);  // where it last was
    void PointerCancel(int finger);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void TextInput(const std::string& utf8);
    void SetScreenSize(int width, int height);
    // Lifts every finger and key (focus lost).
    void ReleaseAll();

    ScriptedInput& Script() { return script_; }

    // What reaches the game from outside it (the window), for replays. While an external
    // scope is open every raw event and screen size passes the tap; with dropExternal the
    // window's own input is then ignored, so a replay alone feeds the game.
    struct ExternalEvent {
        enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp, Text, Screen };
        Kind kind = Kind::Down;
        int finger = 0;
        glm::vec2 position{0.0f};  // the screen size for Screen
        KeyCode key = KeyCode::None;
        std::string text;
    };
    void BeginExternal() { external_ = true; }
    void EndExternal() { external_ = false; }
    std::function<void(const ExternalEvent&)> externalTap;
    bool dropExternal = false;
    // Feeds a recorded event as the window once did.
    void ApplyExternal(const ExternalEvent& e);

    // Text fields ask for the on-screen keyboard / SDL text input while focused.
    void SetTextInputWanted(bool wanted) { textInputWanted_ = wanted; }
    bool TextInputWanted() const { return textInputWanted_; }

    // Frame state.
    const std::vector<Touch>& Touches() const { return touches_; }
    bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool GetKey(KeyCode k) const { return held_[Index(k)]; }
    bool GetKeyUp(KeyCode k) const { return up_[Index(k)]; }
    const std::string& InputString() const { return text_; }
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    bool FingerDown(int finger) const;  // pending state included

    void BeginFrame() override;

  private:
    enum class EventKind { Down, Move, Up, Cancel, KeyDown, KeyUp, Text };
    struct RawEvent {
        RawEvent(EventKind k, int f = 0, glm::vec2 p = glm::vec2(0.0f), KeyCode kc = KeyCode::None,
                 std::string t = {})
            : kind(k), finger(f), position(p), key(kc), text(std::move(t)) {}
        EventKind kind;
        int finger = 0;
        glm::vec2 position{0.0f};
        KeyCode key = KeyCode::None;
        std::string text;
    };
    static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
    // True when the event is to be dropped.
    bool PassExternal(ExternalEvent::Kind kind, int finger = 0, glm::vec2 p = glm::vec2(0.0f),
                      KeyCode key = KeyCode::None, const std::string& text = {});
    Touch* FindTouch(int finger);

    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    // Vectors, not deques: they keep their blocks, so a steady frame allocates nothing.
    std::vector<RawEvent> queue_;
    std::vector<RawEvent> deferred_;
    std::vector<int> begunNow_;
    std::vector<KeyCode> keysDownNow_;
    std::vector<Touch> touches_;
    std::array<bool, kKeys> down_{}, held_{}, up_{};
    std::string text_;
    // Until a window says otherwise (and for good, headless), the app's own window size.
    int width_ = AppIdentity::Current().windowSize.x;
    int height_ = AppIdentity::Current().windowSize.y;
    bool textInputWanted_ = false;
    bool external_ = false;
    ScriptedInput script_;
    InputSystem* previous_ = nullptr;
    static InputSystem* current_;
};

}  // namespace engine
