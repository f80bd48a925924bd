#pragma once
// Owns and steps every tween. Add one to the world (world.AddSystem<TweenSystem>()); it steps in
// the AfterUpdate phase with Time's scaled or unscaled delta. Tests may create one on its own and
// call Step. Tween records are pooled: a steady frame of running tweens allocates nothing.
#include "platform/core/World.h"
#include "platform/tween/TweenHandle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

namespace tween_internal {
struct Record;
}

class TweenSystem : public WorldSystem {
public:
    // The newest living system becomes the one Tween:: and TweenHandle work on.
    TweenSystem();
    ~TweenSystem() override;  // drops every tween without callbacks
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system tweens are made in, or nullptr (then Tween:: logs an error and returns empty handles).
    static TweenSystem* Active();

    // --- stepping ---
    // The frame hook: Step with Time's deltas.
    void AfterUpdate() override;
    // Advances every playing tween by `deltaTime` (or `unscaledDeltaTime` for SetUpdate(true)).
    // Tweens made during the step start moving in the next one.
    void Step(float deltaTime, float unscaledDeltaTime);
    void Step(float deltaTime) { Step(deltaTime, deltaTime); }

    // --- inspection (tests, benchmarks) ---
    // Top-level tweens and sequences alive.
    int ActiveCount() const;
    // Records allocated so far, free or in use.
    int PoolCapacity() const { return static_cast<int>(chunks_.size() * kChunkSize); }

private:
    friend class TweenHandle;
    friend class Tween;
    friend struct TweenFactory;
    using Record = tween_internal::Record;
    static constexpr uint32_t kChunkSize = 64;
    struct Entry {
        uint32_t index;
        uint64_t serial;
    };

    // --- records ---
    Record& At(uint32_t index) const;
    TweenHandle Create(bool sequence, Record*& out);
    // The live record a handle names, or nullptr.
    Record* Find(const TweenHandle& h) const;
    Record& RootOf(Record& r) const;
    void FreeTree(uint32_t index);
    void Compact();

    // --- set-up helpers ---
    bool CanChangeCallbacks(Record& r, const char* what) const;
    enum class Place { Append, Join, Insert };
    void AddToSequence(const TweenHandle& sequence, const TweenHandle& tween, Place place, float at);
    Record* SequenceForBuilding(const TweenHandle& sequence, const char* what);
    void AddItem(Record& s, float start, uint32_t child, std::function<void()> callback);

    // --- playing ---
    void Advance(Record& root, float dt);
    enum class Op { Advance, Complete, Rewind };
    // One top-level action on a root: marks it busy, runs `op`, finishes it when it reached its
    // end, then does what its callbacks asked for meanwhile.
    void Operate(Record& root, Op op, float dt = 0.0f);
    void Goto(Record& r, float t, bool callbacks);
    void GotoTweener(Record& r, float t, bool callbacks);
    void GotoSequence(Record& s, float t, bool callbacks);
    void SequenceToPosition(Record& s, float pos, bool callbacks);
    void MoveInner(Record& s, float inner, bool callbacks);
    void RewindChildren(Record& s);
    bool Startup(Record& r);
    void Apply(Record& r, float eased);
    bool Halted(const Record& r) const;

    // --- ending ---
    void Finish(Record& root);
    void KillRecord(Record& root, bool complete, bool silent);
    void RestartRecord(Record& root);
    void CompleteRecord(Record& root);
    int KillWhere(const std::function<bool(const Record&)>& match, bool complete);

    std::vector<std::unique_ptr<std::array<Record, kChunkSize>>> chunks_;
    std::vector<uint32_t> free_;
    // Top-level records in creation order; stale entries (killed, nested) leave at compaction.
    std::vector<Entry> active_;
    bool stepping_ = false;
    // The root being played right now and whether one of its targets was found destroyed.
    Record* currentRoot_ = nullptr;
    bool targetLost_ = false;
};

}  // namespace eng
