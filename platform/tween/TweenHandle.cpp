/*
 * Carries out the calls made on a tween handle by looking up its record in the active system each
 * time. Set-up calls change the record and return the same handle for chaining, building calls lay
 * out items along a sequence's timeline, and control calls first pass Controllable. With no system
 * or a stale handle, set-up and control do nothing and queries return false or 0. Queries about
 * play state ask the outermost tween, since a nested one follows its sequence.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/core/Ref.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenRecord_internal.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace eng {

using tween_internal::Kind;
using tween_internal::kNone;

// Every call goes through the active system; an empty or stale handle finds nothing.
#define HEAP_TWEEN_RECORD(r)                                    \
    TweenSystem* sys = TweenSystem::Active();                   \
    tween_internal::Record* r = sys ? sys->Find(*this) : nullptr

namespace {

// A missing record is refused silently, a nested one with a warning. Pausing or killing a child
// alone would upset the timeline its sequence has laid out.
bool Controllable(const tween_internal::Record* r) {
    if (!r) return false;
    if (r->nested) {
        Log::Warning("Tween: a tween inside a sequence is controlled through its sequence");
        return false;
    }
    return true;
}

}  // namespace

// --- set-up ---

TweenHandle TweenHandle::SetEase(Ease ease, float overshoot) const {
    HEAP_TWEEN_RECORD(r);
    if (r) {
        r->ease = ease;
        r->overshoot = overshoot;
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    HEAP_TWEEN_RECORD(r);
    // Silently ignored on a nested tween, whereas SetLoops logs an error.
    if (r && !r->nested) {
        r->delay = std::max(0.0f, seconds);
        // Once playing, the new delay waits only before a Restart.
        if (!r->started) r->delayLeft = r->delay;
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    HEAP_TWEEN_RECORD(r);
    if (r && r->nested) {
        // Its sequence measured it when it went in.
        Log::Error("Tween: SetLoops on a tween already inside a sequence; set it before Append");
    } else if (r) {
        // 0 means once, like 1; anything below -1 means endless, like -1.
        r->loops = loops == 0 ? 1 : std::max(-1, loops);
        r->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
    HEAP_TWEEN_RECORD(r);
    if (r) r->unscaled = unscaledTime;
    return *this;
}

TweenHandle TweenHandle::SetAutoKill(bool autoKill) const {
    HEAP_TWEEN_RECORD(r);
    if (r) r->autoKill = autoKill;
    return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
    HEAP_TWEEN_RECORD(r);
    // Replaces the Transform set at creation, so KillTarget on that Transform no longer finds this
    // tween.
    if (r) r->target = target;
    return *this;
}

TweenHandle TweenHandle::SetLink(const RefTarget& owner) const {
    HEAP_TWEEN_RECORD(r);
    // Replaces any earlier link: a transform tween then follows this owner's lifetime instead of
    // its Transform's.
    if (r) r->link = owner.liveness();
    return *this;
}

// --- callbacks ---

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    HEAP_TWEEN_RECORD(r);
    // The system may refuse the change; the record then keeps its present callback and the new one
    // is dropped.
    if (r && sys->CanChangeCallbacks(*r, "OnUpdate")) r->onUpdate = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    HEAP_TWEEN_RECORD(r);
    if (r && sys->CanChangeCallbacks(*r, "OnComplete")) r->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnKill(std::function<void()> callback) const {
    HEAP_TWEEN_RECORD(r);
    if (r && sys->CanChangeCallbacks(*r, "OnKill")) r->onKill = std::move(callback);
    return *this;
}

// --- building a sequence ---

TweenHandle TweenHandle::Append(TweenHandle tween) const {
    // Returns the sequence's handle, not the added tween's, so the next call in a chain still
    // builds the sequence.
    if (TweenSystem* sys = TweenSystem::Active()) sys->AddToSequence(*this, tween, TweenSystem::Place::Append, 0.0f);
    return *this;
}

TweenHandle TweenHandle::Join(TweenHandle tween) const {
    if (TweenSystem* sys = TweenSystem::Active()) sys->AddToSequence(*this, tween, TweenSystem::Place::Join, 0.0f);
    return *this;
}

TweenHandle TweenHandle::Insert(float atSeconds, TweenHandle tween) const {
    if (TweenSystem* sys = TweenSystem::Active())
        sys->AddToSequence(*this, tween, TweenSystem::Place::Insert, atSeconds);
    return *this;
}

TweenHandle TweenHandle::AppendInterval(float seconds) const {
    TweenSystem* sys = TweenSystem::Active();
    if (auto* s = sys ? sys->SequenceForBuilding(*this, "AppendInterval") : nullptr) {
        // Taken before the duration grows: a 2 s sequence with a 0.5 s interval gets lastStart 2
        // and duration 2.5.
        s->lastStart = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

TweenHandle TweenHandle::PrependInterval(float seconds) const {
    TweenSystem* sys = TweenSystem::Active();
    if (auto* s = sys ? sys->SequenceForBuilding(*this, "PrependInterval") : nullptr) {
        seconds = std::max(0.0f, seconds);
        // Everything already placed moves later by the same amount, so spacing is kept: starts 0
        // and 1 become 0.5 and 1.5 for a 0.5 s interval. lastStart then goes to 0, the beginning
        // of the new gap.
        for (auto& item : s->items) item.start += seconds;
        s->duration += seconds;
        s->lastStart = 0.0f;
    }
    return *this;
}

// The callback goes in at the current end of the timeline, with kNone in place of a child tween.
TweenHandle TweenHandle::AppendCallback(std::function<void()> callback) const {
    TweenSystem* sys = TweenSystem::Active();
    if (auto* s = sys ? sys->SequenceForBuilding(*this, "AppendCallback") : nullptr)
        sys->AddItem(*s, s->duration, kNone, std::move(callback));
    return *this;
}

TweenHandle TweenHandle::InsertCallback(float atSeconds, std::function<void()> callback) const {
    TweenSystem* sys = TweenSystem::Active();
    if (auto* s = sys ? sys->SequenceForBuilding(*this, "InsertCallback") : nullptr) {
        atSeconds = std::max(0.0f, atSeconds);
        sys->AddItem(*s, atSeconds, kNone, std::move(callback));
        // A callback beyond the end stretches the sequence to reach it: at 3 s in a 1 s sequence
        // the duration becomes 3, while at 0.5 s it stays 1.
        s->duration = std::max(s->duration, atSeconds);
    }
    return *this;
}

// --- control ---

void TweenHandle::Pause() const {
    HEAP_TWEEN_RECORD(r);
    // Sets only the flag, so elapsed time and remaining delay are untouched and Play carries on
    // from there.
    if (Controllable(r)) r->paused = true;
}

void TweenHandle::Play() const {
    HEAP_TWEEN_RECORD(r);
    if (Controllable(r)) r->paused = false;
}

void TweenHandle::Restart() const {
    HEAP_TWEEN_RECORD(r);
    if (Controllable(r)) sys->RestartRecord(*r);
}

void TweenHandle::Complete() const {
    HEAP_TWEEN_RECORD(r);
    if (Controllable(r)) sys->CompleteRecord(*r);
}

void TweenHandle::Kill(bool complete) const {
    HEAP_TWEEN_RECORD(r);
    if (Controllable(r)) sys->KillRecord(*r, complete, false);
}

// --- queries ---

bool TweenHandle::IsActive() const {
    HEAP_TWEEN_RECORD(r);
    if (!r) return false;
    const auto& root = sys->RootOf(*r);
    return !(r->link && !r->link->alive) && !(root.link && !root.link->alive);
}

bool TweenHandle::IsPlaying() const {
    // Besides checking the links, this ensures that the record exists, so r is used below without
    // a null test.
    if (!IsActive()) return false;
    HEAP_TWEEN_RECORD(r);
    const auto& root = sys->RootOf(*r);
    // Delay is not considered, so a tween waiting to start counts as playing, as does a nested one
    // its sequence has not reached.
    return !root.paused && !root.completed;
}

bool TweenHandle::IsComplete() const {
    HEAP_TWEEN_RECORD(r);
    // A nested tween reports its outermost sequence's completion, not its own.
    return r && sys->RootOf(*r).completed;
}

float TweenHandle::Elapsed() const {
    HEAP_TWEEN_RECORD(r);
    return r ? r->total : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
    HEAP_TWEEN_RECORD(r);
    if (!r) return 0.0f;
    if (!includeLoops) return r->duration;
    // -1 stands for endless. Otherwise 3 loops of 2 s give 6; the delay is not included.
    return r->loops < 0 ? -1.0f : r->duration * static_cast<float>(r->loops);
}

#undef HEAP_TWEEN_RECORD

}  // namespace eng
