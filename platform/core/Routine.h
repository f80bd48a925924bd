#pragma once
// Routines: C++20 coroutines stepped by the frame loop, Unity's coroutines.
//   Routine Blink() { co_await WaitForSeconds{0.5f}; co_await NextFrame{}; co_await Other(); }
// A routine is started with Component::StartRoutine, runs at once up to its first suspension,
// and is owned by that component: it ends when the component's object is deactivated or
// destroyed, or through its RoutineHandle. Awaiting another Routine runs it to its end inline.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's standard library (libc++ 13) still keeps coroutines under std::experimental;
// the compiler finds them by their C++20 names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <memory>

namespace eng {

class Component;
struct RoutineState;

// --- what a routine can wait for ---
// Resumes in the routine phase of the first frame whose game time (scaled) has advanced by at
// least `seconds` since the co_await. Zero or less waits one frame.
struct WaitForSeconds {
    float seconds;
};
// The same in unscaled time.
struct WaitForSecondsRealtime {
    float seconds;
};
// Resumes in the routine phase of the next frame.
struct NextFrame {};
// Resumes at the end-of-frame point of this frame (after LateUpdate), or of the next frame when
// awaited from there.
struct WaitForEndOfFrame {};
using EndOfFrame = WaitForEndOfFrame;

enum class RoutineWait : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame };

// --- the coroutine type ---
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;             // set when started; shared with nested routines
        std::coroutine_handle<> continuation;      // the awaiting routine, for a nested one
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Logs and ends the routine: exceptions never leave the frame loop.
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForEndOfFrame);
        struct NestedAwaiter {
            Handle child;
            bool await_ready() noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept;
            void await_resume() noexcept {}
        };
        // Runs the awaited routine now, inside this one's ownership; `child` must outlive the
        // await, which it does for a temporary (co_await Other()) or a local.
        NestedAwaiter await_transform(Routine& child) { return {child.handle_}; }
        NestedAwaiter await_transform(Routine&& child) { return {child.handle_}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started (or still owned here) frees its frame.
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

private:
    friend class Component;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    Handle handle_;
};

// --- a handle to a started routine ---
class RoutineHandle {
public:
    RoutineHandle() = default;
    // Ends the routine (its frame is freed at once, or right after it suspends when it stops
    // itself). Safe on an empty or finished handle.
    void Stop();
    bool IsRunning() const;

private:
    friend class Component;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::weak_ptr<RoutineState> state_;
};

// The bookkeeping of one started routine. Internal to the engine; do not store.
struct RoutineState {
    Routine::Handle root;                 // owned frame of the outermost routine
    std::coroutine_handle<> leaf;         // the innermost routine, the one to resume
    Component* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    double until = 0;                     // game or unscaled time to resume at (seconds)
    int64_t frame = 0;                    // frame count when the wait began
    bool running = false;                 // inside resume(): the frame may not be freed now
    bool stopped = false;                 // asked to end; the frame is freed when not running
    bool finished = false;
    ~RoutineState();
    // Frees the frame now, or marks it for the resumer when running.
    void Stop();
    // Resumes the leaf; frees the frame afterwards when it finished or was stopped meanwhile.
    void Resume();
};

}  // namespace eng
