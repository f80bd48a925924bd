#pragma once
// A value that names one running tween or sequence. Copy it freely and keep one per purpose
// (the move, the fade): kill the old one before starting the next. Every call on a handle whose
// tween has finished or been killed does nothing, so Kill is always safe.
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

#include <cstdint>
#include <functional>

namespace eng {

class RefTarget;
class TweenSystem;

class TweenHandle {
public:
    // An empty handle: names nothing.
    TweenHandle() = default;

    // --- set-up (fluent: each returns the same handle) ---
    // Default OutQuad for tweens, Linear for sequences. `overshoot` shapes the Back curves.
    TweenHandle SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
    // Seconds of waiting before the first loop; inside a sequence it shifts the tween's start.
    TweenHandle SetDelay(float seconds) const;
    // Loops including the first play; -1 for endless (inside a sequence an endless tween plays once).
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // True: driven by the unscaled frame time (runs on while the game's time scale is 0).
    TweenHandle SetUpdate(bool unscaledTime) const;
    // Off: a finished tween stays alive (and restartable) until killed. On by default.
    TweenHandle SetAutoKill(bool autoKill) const;
    // The key Tween::KillTarget finds it by. Transform tweens already carry their Transform.
    TweenHandle SetTarget(const void* target) const;
    // Stops the tween silently (no complete or kill callback) once `owner` is destroyed.
    // Transform tweens are already linked to their Transform.
    TweenHandle SetLink(const RefTarget& owner) const;

    // --- callbacks (run on the main thread, from the tween system's step) ---
    // After every step that moved the tween.
    TweenHandle OnUpdate(std::function<void()> callback) const;
    // When the last loop ends, or on Complete / Kill(true).
    TweenHandle OnComplete(std::function<void()> callback) const;
    // When the tween dies: killed, or finished with autoKill. Not when its link was destroyed.
    TweenHandle OnKill(std::function<void()> callback) const;

    // --- building a sequence (only before its first step) ---
    // At the end of the sequence. The tween stops being stepped on its own.
    TweenHandle Append(TweenHandle tween) const;
    // Starting together with the step appended or inserted last.
    TweenHandle Join(TweenHandle tween) const;
    // At `atSeconds` from the sequence's start, overlapping whatever plays there.
    TweenHandle Insert(float atSeconds, TweenHandle tween) const;
    TweenHandle AppendInterval(float seconds) const;
    // Moves every step later by `seconds`.
    TweenHandle PrependInterval(float seconds) const;
    TweenHandle AppendCallback(std::function<void()> callback) const;
    TweenHandle InsertCallback(float atSeconds, std::function<void()> callback) const;

    // --- control (a tween inside a sequence is controlled through its sequence) ---
    void Pause() const;
    void Play() const;
    // Back to the start values, delay included, and playing.
    void Restart() const;
    // Jumps to the end values and runs OnComplete (a sequence's own callbacks are skipped).
    // An endless tween completes at the end of its current loop.
    void Complete() const;
    // Stops the tween: without completing, OnComplete never runs; with `complete`, it first
    // jumps to the end and runs OnComplete. OnKill runs either way.
    void Kill(bool complete = false) const;

    // --- queries ---
    // Alive: not killed, not finished with autoKill, target not destroyed.
    bool IsActive() const;
    // Active, not paused and not finished.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played since the delay, loops included (an endless tween counts within its last two loops).
    float Elapsed() const;
    // One loop, or every loop (-1 for endless) with `includeLoops`; 0 when not active.
    float Duration(bool includeLoops = true) const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    friend class TweenSystem;
    TweenHandle(uint32_t index, uint64_t serial) : index_(index), serial_(serial) {}

    uint32_t index_ = 0;
    uint64_t serial_ = 0;  // 0: empty
};

}  // namespace eng
