#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include "engine/core/Coroutine.h"

namespace engine {

using RoutineId = std::uint64_t;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double remaining = 0.0;
    std::function<bool()> predicate;
};

// A coroutine that belongs to a component. Inside it, co_await NextFrame(),
// Seconds(s), RealSeconds(s), Until(predicate) or another Routine.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::int64_t suspendedFrame = 0;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                if (parent)
                    return parent;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from size-bucketed free lists, so a routine started mid-race reuses
        // the memory of one that has ended instead of allocating.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the caller; the caller goes on when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        parent_ = parent;
        parent.promise().child = handle_;
        handle_.promise().parent = parent;
        return handle_;
    }
    void await_resume() noexcept {
        if (parent_)
            parent_.promise().child = {};
    }

  private:
    void Destroy() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
    Handle parent_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits kept in a field may be awaited again and again.
inline detail::WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0.0, {}}};
}
inline detail::WaitAwaiter Seconds(double s) {
    return {{RoutineWait::Kind::GameSeconds, s, {}}};
}
inline detail::WaitAwaiter RealSeconds(double s) {
    return {{RoutineWait::Kind::RealSeconds, s, {}}};
}
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {{RoutineWait::Kind::Until, 0.0, std::move(predicate)}};
}

}  // namespace engine
