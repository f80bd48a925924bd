#pragma once
// Making tweens: transform moves, turns, scales and paths, any value through a getter and a
// setter, and sequences; killing every tween on a target. Tweens play at once (from the next
// tween step) with OutQuad easing; set them up through the returned TweenHandle:
//     SeqMove.Kill();
//     SeqMove = Tween::Sequence()
//                   .Append(Tween::Move(transform(), target, 0.3f).SetEase(Ease::Linear))
//                   .AppendCallback(act);
// Start values are read when a tween starts playing (after its delay, or when its sequence
// reaches it), not when it is made. Transform tweens stop by themselves once their object is
// destroyed. Durations are seconds.
#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"

#include <functional>
#include <span>
#include <type_traits>
#include <utility>

namespace eng {

class SceneObject;
class Transform;

class Tween {
public:
    // --- position ---
    static TweenHandle Move(Transform& t, Vec3 end, float duration);  // world
    static TweenHandle LocalMove(Transform& t, Vec3 end, float duration);
    // One axis (0 x, 1 y, 2 z); the other axes are left to whoever else moves them.
    static TweenHandle MoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration, false); }
    static TweenHandle MoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration, false); }
    static TweenHandle MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration, false); }
    static TweenHandle LocalMoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration, true); }
    static TweenHandle LocalMoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration, true); }
    static TweenHandle LocalMoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration, true); }
    static TweenHandle MoveAxis(Transform& t, int axis, float end, float duration, bool local);

    // --- rotation, to Euler angles in degrees ---
    static TweenHandle Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);

    // --- scale (local) ---
    static TweenHandle Scale(Transform& t, Vec3 end, float duration);
    static TweenHandle Scale(Transform& t, float end, float duration) { return Scale(t, Vec3{end}, duration); }

    // --- paths: a Catmull-Rom curve from the current position through `points`, at even speed ---
    // `resolution`: samples per segment for measuring the curve (10 is plenty for a short hop).
    static TweenHandle Path(Transform& t, std::span<const Vec3> points, float duration, int resolution = 10);
    static TweenHandle LocalPath(Transform& t, std::span<const Vec3> points, float duration, int resolution = 10);

    // --- any value: float, Vec2, Vec3, Vec4 or Color ---
    // Reads the start through `getter` when the tween starts and writes through `setter` on every
    // step. Give it a target key and a link to the owner, so that KillTarget finds it and a
    // destroyed owner stops it before the setter could touch freed memory:
    //     Tween::To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f, 0.3f)
    //         .SetTarget(g).SetLink(*g);
    template <class T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

    // --- sequences: build with Append, Join, Insert, intervals and callbacks on the handle ---
    static TweenHandle Sequence();

    // --- killing by target (top-level tweens only; a sequence is found by its own SetTarget) ---
    // Kills every tween whose target is `target` and returns how many. Transform tweens have
    // their Transform as the target; a SceneObject stands for its Transform.
    static int KillTarget(const void* target, bool complete = false);
    static int KillTarget(const Transform& t, bool complete = false) { return KillTarget(static_cast<const void*>(&t), complete); }
    static int KillTarget(const SceneObject& object, bool complete = false);
    static int KillTarget(const SceneObject* object, bool complete = false);
    // Kills every tween of the active system.
    static int KillAll(bool complete = false);
    // True while some playing top-level tween has `target` as its target.
    static bool IsTweening(const void* target);

private:
    static TweenHandle ToVec4(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, Vec4 end,
                              float duration);
    template <class T>
    static Vec4 Pack(const T& v);
    template <class T>
    static T Unpack(const Vec4& v);
};

// --- template parts ---

template <class T>
Vec4 Tween::Pack(const T& v) {
    if constexpr (std::is_same_v<T, float>) return Vec4{v, 0.0f, 0.0f, 0.0f};
    else if constexpr (std::is_same_v<T, Vec2>) return Vec4{v.x, v.y, 0.0f, 0.0f};
    else if constexpr (std::is_same_v<T, Vec3>) return Vec4{v, 0.0f};
    else if constexpr (std::is_same_v<T, Vec4>) return v;
    else if constexpr (std::is_same_v<T, Color>) return v.ToVec4();
    else static_assert(sizeof(T) == 0, "Tween::To takes float, Vec2, Vec3, Vec4 or Color (write 1.0f, not 1)");
}

template <class T>
T Tween::Unpack(const Vec4& v) {
    if constexpr (std::is_same_v<T, float>) return v.x;
    else if constexpr (std::is_same_v<T, Vec2>) return Vec2{v.x, v.y};
    else if constexpr (std::is_same_v<T, Vec3>) return Vec3{v};
    else if constexpr (std::is_same_v<T, Vec4>) return v;
    else if constexpr (std::is_same_v<T, Color>) return Color{v.x, v.y, v.z, v.w};
    else static_assert(sizeof(T) == 0, "Tween::To takes float, Vec2, Vec3, Vec4 or Color (write 1.0f, not 1)");
}

template <class T>
TweenHandle Tween::To(std::type_identity_t<std::function<T()>> getter,
                      std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    std::function<Vec4()> get;
    if (getter) get = [g = std::move(getter)] { return Pack<T>(g()); };
    std::function<void(const Vec4&)> set;
    if (setter) set = [s = std::move(setter)](const Vec4& v) { s(Unpack<T>(v)); };
    return ToVec4(std::move(get), std::move(set), Pack<T>(end), duration);
}

}  // namespace eng
