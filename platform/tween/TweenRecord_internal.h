#pragma once
// The pooled state of one tween or sequence. Only the tween library includes this.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Transform;

namespace tween_internal {

inline constexpr uint32_t kNone = 0xffffffffu;

enum class Kind : uint8_t { Tweener, Sequence };

// What a tweener writes. Transform properties go straight to the Transform, without a
// std::function, so the common tweens cost no call indirection.
enum class Property : uint8_t {
    Custom,
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    LocalScale,
    Rotation,
    LocalRotation,
    Path,
    LocalPath,
};

// One step of a sequence: a nested tween or a callback.
struct SequenceItem {
    float start = 0.0f;        // seconds from the sequence's start, the child's delay included
    uint32_t child = kNone;    // record index; kNone for a callback
    std::function<void()> callback;
    // Callback: ran in the current forward pass. Child: stands at its end in the current pass.
    bool done = false;
};

struct Record {
    // Unique across every system of the process; 0 while the record is free.
    uint64_t serial = 0;
    Kind kind = Kind::Tweener;
    Property property = Property::Custom;

    // --- lifecycle ---
    bool killed = false;     // handles no longer match; freed at the next compaction
    bool nested = false;     // owned by a sequence (`parent`), not stepped on its own
    bool paused = false;
    bool started = false;    // start values captured (tweener) or first step taken (sequence)
    bool completed = false;  // reached its end; stays until killed (only with autoKill off)
    bool autoKill = true;
    bool unscaled = false;
    bool busy = false;       // a root whose steps or callbacks are running now
    bool pendingComplete = false;  // asked for while busy; done when the step returns
    bool pendingRestart = false;
    bool pendingKill = false;
    uint32_t parent = kNone;

    // --- timing, in seconds ---
    float duration = 0.0f;   // one loop, without the delay
    float delay = 0.0f;
    float delayLeft = 0.0f;
    float total = 0.0f;      // time played since the delay, across loops
    int loops = 1;           // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;

    // --- sequence playhead: loop index, position in the loop, eased inner time ---
    int loop = 0;
    float pos = 0.0f;
    float inner = 0.0f;
    float lastStart = 0.0f;  // where Join places its tween
    std::vector<SequenceItem> items;  // sorted by start, insertion order among equals

    // --- target ---
    const void* target = nullptr;        // key for KillTarget
    std::shared_ptr<Liveness> link;      // when set and dead, the tween stops without callbacks
    Transform* transform = nullptr;      // read and written only while `link` is alive
    int axis = 0;
    RotateMode rotateMode = RotateMode::Fast;
    Vec4 from{0.0f}, to{0.0f};
    Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f}, toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::function<Vec4()> getter;
    std::function<void(const Vec4&)> setter;
    std::vector<Vec3> waypoints;  // path points after the start position
    CatmullRomPath path;
    int pathResolution = 10;

    // --- callbacks ---
    std::function<void()> onUpdate, onComplete, onKill;
};

}  // namespace tween_internal
}  // namespace eng
