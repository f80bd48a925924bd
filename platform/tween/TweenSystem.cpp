/*
 * Plays tweens and sequences out of a pool of records, stepped once per frame. Step walks the
 * top-level entries, Advance uses up any delay, and Operate runs one action on a root and settles
 * what its callbacks asked for. Below that, Goto splits into a tweener path, which captures start
 * values on first use and writes eased values to the target, and a sequence path, which turns time
 * into an inner playhead and calls Goto again for its children. Killing only sets a flag; Compact
 * returns records to the pool at the end of a step, so a record outlives its own callbacks. The
 * members currentRoot_ and targetLost_ carry a kill or a dead target up through the nested calls.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenRecord_internal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

using tween_internal::Kind;
using tween_internal::kNone;
using tween_internal::Property;
using tween_internal::SequenceItem;

namespace {

// Kept in construction order. Destroying an older system leaves the newest one active, and
// destroying the newest hands over to the one made before it.
std::vector<TweenSystem*>& LiveSystems() {
    static std::vector<TweenSystem*> systems;
    return systems;
}

// Serials never repeat in a process, so a handle can never match a recycled record, nor a
// record of another system.
uint64_t g_nextSerial = 1;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Three loops of 0.5 s give 1.5. Endless gives infinity, so clamping against it sets no upper
// limit and a "reached the end" test against it stays false.
float FullDuration(const tween_internal::Record& r) {
    return r.loops < 0 ? kInfinity : r.duration * static_cast<float>(r.loops);
}

// The time a nested tween covers inside its sequence (endless ones were made to play once).
float ChildSpan(const tween_internal::Record& c) { return c.duration * static_cast<float>(std::max(1, c.loops)); }

// Loop index and fraction of the loop at play time t. The end of the last loop reads as
// fraction 1 of that loop, not 0 of the next.
void LoopPosition(const tween_internal::Record& r, float t, int& loop, float& fraction) {
    // No length means no division by it below: the tween counts as standing at the end of its last
    // loop, loop 0 when endless.
    if (r.duration <= 0.0f) {
        loop = std::max(0, r.loops - 1);
        fraction = 1.0f;
        return;
    }
    // With three loops of 2 s, t = 6 gives loop 2 and fraction 1; the division below would give
    // loop 3 and fraction 0, which shows the start value instead of the end.
    if (r.loops >= 0 && t >= FullDuration(r)) {
        loop = std::max(0, r.loops - 1);
        fraction = 1.0f;
        return;
    }
    // With a 2 s loop, t = 5 gives q = 2.5, so loop 2 and fraction 0.5. An inner boundary such as
    // t = 4 already belongs to the next loop, at fraction 0.
    const float q = t / r.duration;
    loop = static_cast<int>(std::floor(q));
    fraction = std::clamp(q - static_cast<float>(loop), 0.0f, 1.0f);
}

// Yoyo plays loops 0, 2, 4 forward and loops 1, 3, 5 backward; Restart plays each loop forward.
bool LegForward(const tween_internal::Record& r, int loop) {
    return r.loopType == LoopType::Restart || loop % 2 == 0;
}

// Back to a fresh record, keeping the capacity of its buffers so reuse does not allocate.
void ResetRecord(tween_internal::Record& r) {
    std::vector<SequenceItem> items = std::move(r.items);
    std::vector<Vec3> waypoints = std::move(r.waypoints);
    CatmullRomPath path = std::move(r.path);
    items.clear();
    waypoints.clear();
    path.Clear();
    // Also sets serial back to 0, which cuts off old handles and entries, and destroys the
    // callbacks with whatever they captured.
    r = tween_internal::Record{};
    r.items = std::move(items);
    r.waypoints = std::move(waypoints);
    r.path = std::move(path);
}

}  // namespace

// --- the system ---

TweenSystem::TweenSystem() { LiveSystems().push_back(this); }

TweenSystem::~TweenSystem() {
    auto& live = LiveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// The most recently constructed system still alive, or null when there is none.
TweenSystem* TweenSystem::Active() {
    const auto& live = LiveSystems();
    return live.empty() ? nullptr : live.back();
}

void TweenSystem::AfterUpdate() { Step(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenSystem::Step(float deltaTime, float unscaledDeltaTime) {
    HEAP_ASSERT(!stepping_, "TweenSystem::Step called from a tween callback; let the frame loop step it");
    if (stepping_) return;
    stepping_ = true;
    // Tweens made by callbacks during this step are appended behind `count` and wait a frame.
    const size_t count = active_.size();
    // The entry is copied because a callback may create tweens and make active_ reallocate. The
    // Record reference stays good: chunks are allocated one by one and do not move when the pool
    // grows.
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active_[i];
        Record& r = At(e.index);
        // Tested at each entry's turn and not beforehand, because a callback earlier in this same
        // step may have killed, paused or nested this tween.
        if (r.serial != e.serial || r.killed || r.nested || r.paused || r.completed) continue;
        Advance(r, r.unscaled ? unscaledDeltaTime : deltaTime);
    }
    // Waits until the loop is over: compacting earlier would shift the entries under the index and
    // could reset a record whose callback is still running.
    Compact();
    stepping_ = false;
}

// Paused, delayed and completed but kept tweens count. Killed ones do not, even though their
// records stay taken until the next Compact.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (const Entry& e : active_) {
        const Record& r = At(e.index);
        if (r.serial == e.serial && !r.killed && !r.nested) ++n;
    }
    return n;
}

// --- records ---

TweenSystem::Record& TweenSystem::At(uint32_t index) const { return (*chunks_[index / kChunkSize])[index % kChunkSize]; }

TweenHandle TweenSystem::Create(bool sequence, Record*& out) {
    // The pool grows by a whole chunk. Both lists are reserved for the full pool, so later frees
    // and creations within it do not allocate. Indices are pushed in descending order so that the
    // lowest is handed out first: a second chunk of 64 gives 64, then 65.
    if (free_.empty()) {
        const auto base = static_cast<uint32_t>(chunks_.size() * kChunkSize);
        chunks_.push_back(std::make_unique<std::array<Record, kChunkSize>>());
        free_.reserve(chunks_.size() * kChunkSize);
        active_.reserve(chunks_.size() * kChunkSize);
        for (uint32_t k = kChunkSize; k-- > 0;) free_.push_back(base + k);
    }
    const uint32_t index = free_.back();
    free_.pop_back();
    Record& r = At(index);
    r.serial = g_nextSerial++;
    r.kind = sequence ? Kind::Sequence : Kind::Tweener;
    if (sequence) r.ease = Ease::Linear;
    active_.push_back({index, r.serial});
    out = &r;
    return TweenHandle(index, r.serial);
}

TweenSystem::Record* TweenSystem::Find(const TweenHandle& h) const {
    // The range test comes before At because a handle made by another system may carry an index
    // this pool does not have.
    if (h.serial_ == 0 || h.index_ >= chunks_.size() * kChunkSize) return nullptr;
    Record& r = At(h.index_);
    if (r.serial != h.serial_ || r.killed) return nullptr;
    // Killing a sequence flags only its root, so a child has to ask the root whether it is still
    // alive.
    if (r.nested && RootOf(r).killed) return nullptr;
    return &r;
}

TweenSystem::Record& TweenSystem::RootOf(Record& r) const {
    Record* p = &r;
    while (p->parent != kNone) p = &At(p->parent);
    return *p;
}

// Children go first, since resetting the parent clears the item list that leads to them.
void TweenSystem::FreeTree(uint32_t index) {
    Record& r = At(index);
    for (const SequenceItem& item : r.items)
        if (item.child != kNone) FreeTree(item.child);
    ResetRecord(r);
    free_.push_back(index);
}

// Closes the gaps in place and keeps creation order, which is also the stepping order. A nested
// record loses its entry here but stays allocated until its root is freed.
void TweenSystem::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const Entry e = active_[i];
        Record& r = At(e.index);
        if (r.serial != e.serial) continue;  // freed with its sequence earlier in this pass
        if (r.killed && !r.nested) {
            FreeTree(e.index);
            continue;
        }
        if (r.nested) continue;  // owned by its sequence from now on
        active_[kept++] = e;
    }
    active_.resize(kept);
}

// --- set-up ---

bool TweenSystem::CanChangeCallbacks(Record& r, const char* what) const {
    // The callbacks of a running step must not be replaced under it.
    if (!RootOf(r).busy) return true;
    // The busy flag sits on the root, so while any part of a sequence runs, the callbacks of all
    // its children are locked too. Assigning over a std::function that is executing would destroy
    // it during its own call.
    Log::Error(std::string("Tween: ") + what +
               " cannot be changed from inside the same tween's callback; set it when building the tween");
    return false;
}

TweenSystem::Record* TweenSystem::SequenceForBuilding(const TweenHandle& sequence, const char* what) {
    Record* s = Find(sequence);
    if (!s) return nullptr;  // a finished or killed sequence: nothing to build on
    if (s->kind != Kind::Sequence) {
        Log::Error(std::string("Tween: ") + what + " needs a sequence; make one with Tween::Sequence()");
        return nullptr;
    }
    // A rewind leaves `started` set, so a restarted sequence stays closed as well. Adding items
    // while one plays could reallocate the vector that MoveInner holds a reference into.
    if (s->started || s->busy || s->nested) {
        Log::Error(std::string("Tween: ") + what +
                   " on a sequence that already plays or sits in another sequence; build it completely first");
        return nullptr;
    }
    return s;
}

void TweenSystem::AddItem(Record& s, float start, uint32_t child, std::function<void()> callback) {
    // upper_bound lands behind equal starts: adding 1 to starts 0, 1, 1, 2 puts it just before the
    // 2. MoveInner needs this order, because it stops at the first item that starts too late.
    const auto at = std::upper_bound(s.items.begin(), s.items.end(), start,
                                     [](float v, const SequenceItem& item) { return v < item.start; });
    SequenceItem item;
    item.start = start;
    item.child = child;
    item.callback = std::move(callback);
    s.items.insert(at, std::move(item));
}

void TweenSystem::AddToSequence(const TweenHandle& sequence, const TweenHandle& tween, Place place, float at) {
    Record* s = SequenceForBuilding(sequence, "Append/Join/Insert");
    if (!s) return;
    Record* c = Find(tween);
    if (!c) return;  // an empty or dead tween adds nothing
    // Both records are roots at this point and must differ, so the parent links cannot form a
    // loop. A delay that has begun to run down also counts as already playing.
    if (c == s || c->nested || c->started || c->busy || c->delayLeft < c->delay) {
        Log::Error("Tween: only a fresh tween that no sequence holds can go into a sequence; make a new one");
        return;
    }
    // Its full duration would be infinite, which leaves the child without an end to stand at.
    if (c->loops < 0) {
        Log::Warning("Tween: an endless tween inside a sequence plays its loop once");
        c->loops = 1;
    }
    // Append to a 2 s sequence a 1 s tween with a 0.5 s delay: base is 2, the start 2.5 and the
    // new duration 3.5. A following Join uses base 2, so it starts with the delay and not after
    // it.
    const float base = place == Place::Append ? s->duration : place == Place::Join ? s->lastStart : std::max(0.0f, at);
    s->lastStart = base;
    // Inside a sequence a delay is just a later start.
    const float start = base + c->delay;
    c->delay = c->delayLeft = 0.0f;
    c->nested = true;
    c->parent = sequence.index_;
    AddItem(*s, start, tween.index_, nullptr);
    // The maximum is needed because a joined or inserted tween may end before the sequence does.
    s->duration = std::max(s->duration, start + ChildSpan(*c));
}

// --- playing ---

void TweenSystem::Advance(Record& root, float dt) {
    // With 0.1 s left and a 0.25 s frame, delayLeft becomes -0.15 and the tween plays 0.15 s at
    // once, so the delay does not round up to whole frames.
    if (root.delayLeft > 0.0f) {
        root.delayLeft -= dt;
        if (root.delayLeft > 0.0f) return;
        dt = -root.delayLeft;  // the part of the frame after the delay ran out
        root.delayLeft = 0.0f;
    }
    Operate(root, Op::Advance, dt);
}

void TweenSystem::Operate(Record& root, Op op, float dt) {
    // A callback may complete or restart another tween, which enters Operate again. The outer
    // call's root and lost flag are put back afterwards, so a dead target found in the inner call
    // does not stop the outer tween.
    Record* savedRoot = currentRoot_;
    const bool savedLost = targetLost_;
    currentRoot_ = &root;
    targetLost_ = false;
    root.busy = true;

    switch (op) {
        case Op::Advance:
            Goto(root, root.total + dt, true);
            // A root tweener has already run its onUpdate inside GotoTweener; a sequence runs its
            // own here, once per step however many loops the step crossed.
            if (root.kind == Kind::Sequence && root.onUpdate && !Halted(root)) root.onUpdate();
            // An endless tween keeps its clock small (two loops keep the yoyo phase) so float
            // precision does not wear away over a long session.
            if (root.loops < 0 && root.duration > 0.0f && !Halted(root)) {
                const float period = 2.0f * root.duration;
                if (root.total >= period) {
                    const float wraps = std::floor(root.total / period);
                    root.total -= wraps * period;
                    // With a 1.5 s loop, a total of 3.2 becomes 0.2 and loop 2 becomes 0. The loop
                    // index must move with the clock, or the next step would find an earlier loop
                    // and play backward to it.
                    if (root.kind == Kind::Sequence) root.loop -= 2 * static_cast<int>(wraps);
                }
            }
            break;
        case Op::Complete:
            // An infinite duration offers no end to jump to. With 1.5 s loops and a total of 3.2,
            // the tween stands in loop 2, so it gets three loops and ends at 4.5.
            if (root.loops < 0) {
                int loop = 0;
                float fraction = 0.0f;
                LoopPosition(root, root.total, loop, fraction);
                root.loops = loop + 1;
            }
            Goto(root, FullDuration(root), false);
            break;
        case Op::Rewind:
            // A tween that never started has written nothing, so there is nothing to put back.
            // `started` stays true, so a restarted tweener reuses its captured start values
            // instead of reading the target again.
            if (root.started) {
                if (root.kind == Kind::Tweener) {
                    Goto(root, 0.0f, false);
                } else {
                    RewindChildren(root);
                    root.loop = 0;
                    root.pos = 0.0f;
                }
            }
            root.total = 0.0f;
            break;
    }

    const bool lost = targetLost_;
    // Rewind is excluded because a tween without length already meets total >= FullDuration at 0
    // and would finish during its own restart.
    if (!lost && op != Op::Rewind && !root.killed && !root.completed && root.loops >= 0 &&
        root.total >= FullDuration(root))
        Finish(root);
    // Cleared only after Finish, so a Restart asked for in onComplete is held for the lines below.
    // With autoKill on, Finish has killed the root by then and the request lapses.
    root.busy = false;
    currentRoot_ = savedRoot;
    targetLost_ = savedLost;

    // The target is gone, so the root dies without callbacks and pending requests are dropped.
    if (lost) {
        KillRecord(root, false, true);
        return;
    }
    // Each flag is cleared before its action, because the action enters Operate again and would
    // otherwise find the same request without end. Completion precedes the kill because Kill(true)
    // from a callback sets both.
    if (!root.killed && root.pendingRestart) {
        root.pendingRestart = false;
        RestartRecord(root);
    }
    if (!root.killed && root.pendingComplete) {
        root.pendingComplete = false;
        CompleteRecord(root);
    }
    if (!root.killed && root.pendingKill) {
        root.pendingKill = false;
        KillRecord(root, false, false);
    }
}

// True when playing must unwind: this record or the root was killed, or a target was lost. The
// root is tested separately because its children do not carry its killed flag. Callers check this
// after each call that may run user code.
bool TweenSystem::Halted(const Record& r) const {
    return r.killed || targetLost_ || (currentRoot_ && currentRoot_->killed);
}

void TweenSystem::Goto(Record& r, float t, bool callbacks) {
    if (r.kind == Kind::Tweener)
        GotoTweener(r, t, callbacks);
    else
        GotoSequence(r, t, callbacks);
}

void TweenSystem::GotoTweener(Record& r, float t, bool callbacks) {
    t = std::clamp(t, 0.0f, FullDuration(r));
    // Start values are read on the first move and not at creation, so a sequence child begins from
    // whatever the steps before it left behind.
    if (!r.started && !Startup(r)) return;
    int loop = 0;
    float fraction = 0.0f;
    LoopPosition(r, t, loop, fraction);
    // On a backward leg a fraction of 0.25 becomes progress 0.75, so the same ease curve is
    // retraced in reverse.
    const float progress = LegForward(r, loop) ? fraction : 1.0f - fraction;
    Apply(r, EaseValue(r.ease, progress, r.overshoot));
    if (targetLost_) return;
    // Stored before onUpdate runs, so the callback sees the new time.
    r.total = t;
    if (callbacks && r.onUpdate) r.onUpdate();
}

void TweenSystem::GotoSequence(Record& s, float t, bool callbacks) {
    if (s.link && !s.link->alive) {
        targetLost_ = true;
        return;
    }
    s.started = true;
    t = std::clamp(t, 0.0f, FullDuration(s));
    const float dur = s.duration;
    // SequenceToPosition divides by the duration, so a sequence without length goes straight to
    // inner time 0, where its items start.
    if (dur <= 0.0f) {
        MoveInner(s, 0.0f, callbacks);
        if (!Halted(s)) s.total = t;
        return;
    }
    int newLoop = 0;
    float fraction = 0.0f;
    LoopPosition(s, t, newLoop, fraction);
    // Plays each crossed loop to its end so that a long frame skips no callbacks. From loop 0 with
    // 1 s loops, t = 2.3 finishes loops 0 and 1, then moves to 0.3 in loop 2.
    while (s.loop < newLoop) {
        SequenceToPosition(s, dur, callbacks);
        if (Halted(s)) return;
        ++s.loop;
        s.pos = 0.0f;
        if (s.loopType == LoopType::Restart) {
            RewindChildren(s);
        } else if (LegForward(s, s.loop)) {
            // A yoyo has come back to its start. The backward pass reset the children's flags but
            // left those of the callbacks, which must be cleared to run again on this forward leg.
            for (SequenceItem& item : s.items)
                if (item.child == kNone) item.done = false;
        }
        if (Halted(s)) return;
    }
    // Reached when an enclosing sequence plays backward through this one.
    while (s.loop > newLoop) {
        SequenceToPosition(s, 0.0f, callbacks);
        if (Halted(s)) return;
        --s.loop;
        s.pos = dur;
        // With Restart, time 0 of one loop and the end of the loop before it show different
        // values, so the children are jumped there silently. A yoyo shows the same values on both
        // sides of the boundary.
        if (s.loopType == LoopType::Restart) MoveInner(s, dur, false);  // the earlier loop stood at its end
        if (Halted(s)) return;
    }
    SequenceToPosition(s, fraction * dur, callbacks);
    if (Halted(s)) return;
    s.total = t;
}

void TweenSystem::SequenceToPosition(Record& s, float pos, bool callbacks) {
    s.pos = pos;
    float f = pos / s.duration;
    // In a 2 s sequence, position 0.5 on a backward leg gives f = 0.75 and, with Linear ease,
    // inner time 1.5. A Back curve can push inner time outside 0 to duration; MoveInner limits
    // each child to its own span.
    if (!LegForward(s, s.loop)) f = 1.0f - f;
    MoveInner(s, EaseValue(s.ease, f, s.overshoot) * s.duration, callbacks);
}

void TweenSystem::MoveInner(Record& s, float inner, bool callbacks) {
    // Equality counts as forward, so the very first move to 0 still starts items placed at 0.
    if (inner >= s.inner) {
        // Forward: steps in start order, so a step that begins where another ends starts from
        // the other's end values, and callbacks run between them at their place.
        for (size_t i = 0; i < s.items.size(); ++i) {
            SequenceItem& item = s.items[i];
            if (item.start > inner) break;
            // A finished child is not written again, which would overwrite a later tween on the
            // same property.
            if (item.done) continue;
            if (item.child == kNone) {
                // Marked even when callbacks are silent: passing the item counts as having handled
                // it for this pass.
                item.done = true;
                if (callbacks && item.callback) {
                    item.callback();
                    if (Halted(s)) return;
                }
                continue;
            }
            Record& c = At(item.child);
            const float span = ChildSpan(c);
            // For a child starting at 1.0 with a span of 0.5, inner time 1.2 gives 0.2, and 1.8
            // gives 0.5, which ends it.
            const float local = std::min(inner - item.start, span);
            Goto(c, local, callbacks);
            if (Halted(s)) return;
            if (local >= span) {
                item.done = true;
                // Nested tweens never pass through Finish, so their onComplete is run here.
                if (callbacks && c.onComplete) {
                    c.onComplete();
                    if (Halted(s)) return;
                }
            }
        }
    } else {
        // Backward (a yoyo leg): children in reverse order; callbacks stay silent.
        for (size_t i = s.items.size(); i-- > 0;) {
            // Going through the items in reverse lets the earlier of two tweens on one property
            // write last, so its value stands.
            SequenceItem& item = s.items[i];
            if (item.child == kNone) continue;
            Record& c = At(item.child);
            if (!c.started) continue;
            const float span = ChildSpan(c);
            const float local = std::clamp(inner - item.start, 0.0f, span);
            // Only children that stand later than the new time are moved back; the others already
            // show the right value.
            if (c.total > local) {
                Goto(c, local, callbacks);
                if (Halted(s)) return;
            }
            // No longer at its end, so the next forward pass must play it again.
            if (local < span) item.done = false;
        }
    }
    s.inner = inner;
}

void TweenSystem::RewindChildren(Record& s) {
    // Reverse order brings back the oldest value: after moves 0 to 5 and 5 to 8, the second writes
    // 5 and then the first writes 0.
    for (size_t i = s.items.size(); i-- > 0;) {
        SequenceItem& item = s.items[i];
        item.done = false;
        if (item.child == kNone) continue;
        Record& c = At(item.child);
        if (!c.started) continue;
        if (c.kind == Kind::Sequence) {
            // A nested sequence gets the same playhead reset that Operate gives a root, without
            // running its callbacks.
            RewindChildren(c);
            c.loop = 0;
            c.pos = 0.0f;
            c.total = 0.0f;
        } else {
            Goto(c, 0.0f, false);
        }
        if (Halted(s)) return;
    }
    s.inner = 0.0f;
}

bool TweenSystem::Startup(Record& r) {
    // Must come before any use of the Transform pointer, which may dangle once the link is dead.
    if (r.link && !r.link->alive) {
        targetLost_ = true;
        return false;
    }
    Transform* t = r.transform;
    switch (r.property) {
        case Property::Custom: r.from = r.getter ? r.getter() : Vec4{0.0f}; break;
        case Property::Position: r.from = Vec4(t->position(), 0.0f); break;
        case Property::LocalPosition: r.from = Vec4(t->localPosition(), 0.0f); break;
        // Axis tweens carry their single number in x whichever axis they move; Apply reads it back
        // from there.
        case Property::PositionAxis: r.from.x = t->position()[r.axis]; break;
        case Property::LocalPositionAxis: r.from.x = t->localPosition()[r.axis]; break;
        case Property::LocalScale: r.from = Vec4(t->localScale(), 0.0f); break;
        case Property::Rotation:
        case Property::LocalRotation: {
            const bool local = r.property == Property::LocalRotation;
            // Fast interpolates between two orientations. The other mode keeps plain angles, so
            // going from 0 to -1080 really turns three times.
            if (r.rotateMode == RotateMode::Fast) {
                r.fromRotation = local ? t->localRotation() : t->rotation();
                r.toRotation = Rotation::Euler(Vec3(r.to));
            } else {
                r.from = Vec4(local ? t->localEulerAngles() : t->eulerAngles(), 0.0f);
            }
            break;
        }
        case Property::Path:
        case Property::LocalPath:
            // Slot 0 was kept for the start, so building needs no new buffer.
            r.waypoints[0] = r.property == Property::Path ? t->position() : t->localPosition();
            r.path.Build(r.waypoints, r.pathResolution);
            break;
    }
    r.started = true;
    return true;
}

void TweenSystem::Apply(Record& r, float e) {
    // Tested on each write, since the target may have been destroyed after start-up, even by a
    // callback in this step.
    if (r.link && !r.link->alive) {
        targetLost_ = true;
        return;
    }
    Transform* t = r.transform;
    // e is not limited to 0..1: from 2 to 6 with e = 1.1 gives 6.4, which is how Back curves
    // overshoot. Fast rotations and paths ignore this value and use e directly.
    const Vec4 value = r.from + (r.to - r.from) * e;
    switch (r.property) {
        case Property::Custom:
            if (r.setter) r.setter(value);
            break;
        case Property::Position: t->SetPosition(Vec3(value)); break;
        case Property::LocalPosition: t->SetLocalPosition(Vec3(value)); break;
        case Property::PositionAxis: {
            // Only the one axis: the others stay free for other tweens or code.
            Vec3 p = t->position();
            p[r.axis] = value.x;
            t->SetPosition(p);
            break;
        }
        case Property::LocalPositionAxis: {
            Vec3 p = t->localPosition();
            p[r.axis] = value.x;
            t->SetLocalPosition(p);
            break;
        }
        case Property::LocalScale: t->SetLocalScale(Vec3(value)); break;
        case Property::Rotation:
        case Property::LocalRotation: {
            const bool local = r.property == Property::LocalRotation;
            if (r.rotateMode == RotateMode::Fast) {
                const Quat q = glm::normalize(glm::slerp(r.fromRotation, r.toRotation, e));
                if (local)
                    t->SetLocalRotation(q);
                else
                    t->SetRotation(q);
            } else if (local) {
                t->SetLocalEulerAngles(Vec3(value));
            } else {
                t->SetEulerAngles(Vec3(value));
            }
            break;
        }
        case Property::Path:
        case Property::LocalPath: {
            const Vec3 p = r.path.Evaluate(e);
            if (r.property == Property::Path)
                t->SetPosition(p);
            else
                t->SetLocalPosition(p);
            break;
        }
    }
}

// --- ending ---

void TweenSystem::Finish(Record& root) {
    // Set before the callback, so a Complete from inside onComplete returns at once and Kill(true)
    // does not complete a second time.
    root.completed = true;
    if (root.onComplete) root.onComplete();
    if (!root.killed && root.autoKill) KillRecord(root, false, false);
}

// A plain kill takes effect even in the middle of a callback, and the running step unwinds through
// Halted. A completing kill on a busy root is held until Operate has finished its step.
void TweenSystem::KillRecord(Record& root, bool complete, bool silent) {
    if (root.killed) return;
    if (complete && !root.completed) {
        if (root.busy) {
            root.pendingComplete = true;
            root.pendingKill = true;
            return;
        }
        CompleteRecord(root);
        // With autoKill on, completing has already killed the root and run onKill, so it must not
        // run twice.
        if (root.killed) return;
    }
    // Set before onKill, so a Kill from inside that callback returns at the top.
    root.killed = true;
    if (!silent && root.onKill) root.onKill();
}

void TweenSystem::RestartRecord(Record& root) {
    if (root.killed) return;
    if (root.busy) {
        root.pendingRestart = true;
        return;
    }
    // Clearing `completed` lets Step pick up a finished tween that was kept alive, and the delay
    // is waited out again in full.
    root.completed = false;
    root.paused = false;
    root.delayLeft = root.delay;
    Operate(root, Op::Rewind);
}

void TweenSystem::CompleteRecord(Record& root) {
    if (root.killed || root.completed) return;
    if (root.busy) {
        root.pendingComplete = true;
        return;
    }
    // Completing skips whatever delay is left, and works on a paused tween too.
    root.delayLeft = 0.0f;
    Operate(root, Op::Complete);
}

int TweenSystem::KillWhere(const std::function<bool(const Record&)>& match, bool complete) {
    int killed = 0;
    // Callbacks of the killed tweens may start new ones; those are left alone.
    const size_t count = active_.size();
    // Killing does not compact, so indices stay valid through the loop. The entry is copied
    // because callbacks may grow active_. A completing kill that a busy root puts off is counted
    // as well.
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active_[i];
        Record& r = At(e.index);
        if (r.serial != e.serial || r.killed || r.nested || !match(r)) continue;
        KillRecord(r, complete, false);
        ++killed;
    }
    return killed;
}

}  // namespace eng
