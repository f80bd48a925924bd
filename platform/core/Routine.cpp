/*
 * Steps coroutines through one RoutineState per started routine, whose leaf names the innermost
 * frame to continue. A timed or frame wait records its condition in that state and suspends, and
 * Resume later continues the leaf. Awaiting another routine moves the leaf down to the child; the
 * child's final suspension moves it back to the parent. The root frame is freed once, because
 * Stop, Resume and the destructor each clear root before destroying it.
 */
#include "platform/core/Routine.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <exception>
#include <string>

namespace eng {
namespace {

// Waits in seconds become absolute times: at game time 10.0, WaitForSeconds{0.5f} sets until to
// 10.5. Without an active World the clock and frame count are taken as 0.
void BeginWait(RoutineState* state, RoutineWait wait, double seconds) {
    if (!state) return;
    World* w = World::Active();
    state->wait = wait;
    state->frame = w ? w->frameCount() : 0;
    if (wait == RoutineWait::Seconds) state->until = (w ? w->time() : 0) + seconds;
    if (wait == RoutineWait::RealSeconds) state->until = (w ? w->unscaledTime() : 0) + seconds;
    // Awaited from the end-of-frame point itself: the next one is next frame's.
    if (wait == RoutineWait::EndOfFrame && w && w->phase() == FramePhase::EndOfFrame) state->frame += 1;
}

}  // namespace

// --- promise ---

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // The leaf moves up before the parent runs, since the parent may suspend again at once and
        // the next Resume must continue it, not this finished frame.
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// Returning from here leads to the final suspension, so when a nested routine throws, its parent
// is resumed as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    BeginWait(state, RoutineWait::Seconds, w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    BeginWait(state, RoutineWait::RealSeconds, w.seconds);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    BeginWait(state, RoutineWait::NextFrame, 0);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    BeginWait(state, RoutineWait::EndOfFrame, 0);
    return {};
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    // Sharing the parent's state makes the child's own waits land where Resume and Stop look.
    cp.state = parent.promise().state;
    cp.continuation = parent;
    if (cp.state) cp.state->leaf = child;
    return child;  // runs the nested routine now
}

// --- Routine ---

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// --- RoutineState ---

RoutineState::~RoutineState() {
    if (root) {
        auto h = root;
        root = {};
        h.destroy();
    }
}

void RoutineState::Stop() {
    stopped = true;
    if (running || !root) return;  // the resumer frees it once the routine suspends
    finished = true;
    // Cleared before destroy because destructors of the routine's locals run inside it; one that
    // calls Stop again then returns at the root test.
    auto h = root;
    root = {};
    leaf = {};
    h.destroy();
}

void RoutineState::Resume() {
    if (stopped || finished || !root) return;
    running = true;
    wait = RoutineWait::None;
    leaf.resume();
    running = false;
    if (root.done() || stopped) {
        finished = true;
        auto h = root;
        root = {};
        leaf = {};
        h.destroy();
    }
}

// --- RoutineHandle ---

void RoutineHandle::Stop() {
    // The locked pointer keeps the state alive until Stop has returned.
    if (auto s = state_.lock()) s->Stop();
    state_.reset();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->stopped && !s->finished;
}

}  // namespace eng

