#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

class InputSystem;

// A place on the screen for a script: pixels, or shares of the screen (0..1 each way)
// turned into pixels when the action plays, so a script works at any window size.
struct ScriptPoint {
    ScriptPoint(glm::vec2 pixels) : position(pixels) {}
    ScriptPoint(float x, float y) : position(x, y) {}
    glm::vec2 position{0.0f};
    bool normalized = false;
};

// A timeline of finger and key actions, played into the input system on the app's
// unscaled clock as if a person did them. Times are seconds since the app started;
// positions are pixels with the origin bottom-left. Calls chain:
//   script.Press(0.5f, {270, 480}).DragTo(0.5f, 1.0f, {370, 480}).Release(1.2f);
class ScriptedInput {
  public:
    // Room for a fed script's actions ahead, so the first ones fed mid-run fit.
    ScriptedInput() { actions_.reserve(64); }
    ScriptedInput& Press(double time, ScriptPoint position, int finger = 0);
    // Moves the finger in a straight line from where it is at `from` to `position`,
    // reaching it at `to`; one move per frame in between.
    ScriptedInput& DragTo(double from, double to, ScriptPoint position, int finger = 0);
    ScriptedInput& MoveTo(double time, ScriptPoint position, int finger = 0);
    ScriptedInput& Release(double time, int finger = 0);
    ScriptedInput& Cancel(double time, int finger = 0);
    ScriptedInput& Tap(double time, ScriptPoint position, double hold = 0.05, int finger = 0);
    ScriptedInput& KeyDown(double time, KeyCode key);
    ScriptedInput& KeyUp(double time, KeyCode key);
    ScriptedInput& KeyPress(double time, KeyCode key, double hold = 0.05);
    ScriptedInput& Type(double time, std::string utf8);

    static ScriptPoint Normalized(float x, float y) {
        ScriptPoint p(x, y);
        p.normalized = true;
        return p;
    }

    bool Finished() const;
    void Clear();

    // Feeds every action due by `now` (and the in-between drag moves) into the system.
    void Play(double now, InputSystem& into);

  private:
    enum class Kind { Press, Drag, Move, Release, Cancel, KeyDown, KeyUp, Text };
    struct Action {
        Action(Kind k, double t, double e, int f = 0, ScriptPoint p = glm::vec2(0.0f))
            : kind(k), time(t), end(e), finger(f), position(p.position), normalized(p.normalized) {}
        Kind kind;
        double time;  // start
        double end;   // drags: arrival
        int finger = 0;
        glm::vec2 position{0.0f};
        bool normalized = false;
        KeyCode key = KeyCode::None;
        std::string text;
        // drag progress
        bool started = false;
        bool played = false;
        glm::vec2 from{0.0f};
    };
    ScriptedInput& Add(Action a);
    // Forgets the played actions, keeping each finger's last place.
    void DropPlayed();

    std::vector<Action> actions_;
    std::size_t next_ = 0;  // first action not fully played
};

}  // namespace engine
