#pragma once

#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

// Resumes the routines of every component once a frame, after Update.
class RoutineRunner {
  public:
    RoutineRunner();
    ~RoutineRunner();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopOwner(const Component* owner);
    void StopAll();
    void Tick();  // one frame: resume those whose wait is over
    std::size_t Count() const;

    static RoutineRunner* Current() { return current_; }
    static void SetCurrent(RoutineRunner* runner) { current_ = runner; }

  private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle root;
        bool dead = false;
        bool running = false;
    };
    void Resume(std::size_t index, Routine::Handle innermost);
    void Sweep();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
    static RoutineRunner* current_;
};

}  // namespace engine
