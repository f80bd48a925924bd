/*
 * Creates tween records in the active TweenSystem and returns handles to them. Transform tweens
 * are filled in by TweenFactory::Make, after which the caller adds what its property needs; tweens
 * of other values go through ToVec4. Start values are not read here, so a record can still be
 * adjusted after it is made. Without a system, creating logs an error and returns an empty handle,
 * while killing and querying quietly find nothing.
 */
#include "platform/tween/Tween.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenRecord_internal.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace eng {

using tween_internal::Property;
using tween_internal::Record;

namespace {

TweenSystem* SystemOrComplain() {
    TweenSystem* sys = TweenSystem::Active();
    if (!sys) Log::Error("Tween: no TweenSystem exists; add one with world.AddSystem<TweenSystem>()");
    return sys;
}

}  // namespace

// The friend of TweenSystem that fills a fresh record for a transform property.
struct TweenFactory {
    // `out` is written only on success, so callers preset their pointer to null and test it before
    // touching the record.
    static TweenHandle Make(Transform& t, Property property, Vec4 end, float duration, Record** out = nullptr) {
        TweenSystem* sys = SystemOrComplain();
        if (!sys) return {};
        Record* r = nullptr;
        const TweenHandle h = sys->Create(false, r);
        r->property = property;
        r->transform = &t;
        // KillTarget and IsTweening compare this address, so a Transform tween can be found
        // without a SetTarget call.
        r->target = &t;
        // The record keeps the Transform as a raw pointer; this link is what tells whether the
        // object still exists.
        r->link = t.liveness();
        r->to = end;
        r->duration = std::max(0.0f, duration);
        if (out) *out = r;
        return h;
    }
};

TweenHandle Tween::Move(Transform& t, Vec3 end, float duration) {
    return TweenFactory::Make(t, Property::Position, Vec4(end, 0.0f), duration);
}

TweenHandle Tween::LocalMove(Transform& t, Vec3 end, float duration) {
    return TweenFactory::Make(t, Property::LocalPosition, Vec4(end, 0.0f), duration);
}

TweenHandle Tween::MoveAxis(Transform& t, int axis, float end, float duration, bool local) {
    HEAP_ASSERT(axis >= 0 && axis <= 2, "Tween::MoveAxis: axis is 0 (x), 1 (y) or 2 (z)");
    Record* r = nullptr;
    // The end value is stored in x whichever axis moves: MoveY to 5 stores (5, 0, 0, 0) with axis
    // 1.
    const TweenHandle h = TweenFactory::Make(t, local ? Property::LocalPositionAxis : Property::PositionAxis,
                                             Vec4{end, 0.0f, 0.0f, 0.0f}, duration, &r);
    // Keeps the stored axis within 0 to 2 even if the assertion does not stop the call.
    if (r) r->axis = std::clamp(axis, 0, 2);
    return h;
}

TweenHandle Tween::Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    Record* r = nullptr;
    const TweenHandle h = TweenFactory::Make(t, Property::Rotation, Vec4(endEuler, 0.0f), duration, &r);
    if (r) r->rotateMode = mode;
    return h;
}

TweenHandle Tween::LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
    Record* r = nullptr;
    const TweenHandle h = TweenFactory::Make(t, Property::LocalRotation, Vec4(endEuler, 0.0f), duration, &r);
    if (r) r->rotateMode = mode;
    return h;
}

TweenHandle Tween::Scale(Transform& t, Vec3 end, float duration) {
    return TweenFactory::Make(t, Property::LocalScale, Vec4(end, 0.0f), duration);
}

TweenHandle Tween::Path(Transform& t, std::span<const Vec3> points, float duration, int resolution) {
    Record* r = nullptr;
    const TweenHandle h = TweenFactory::Make(t, Property::Path, Vec4{0.0f}, duration, &r);
    if (r) {
        // Slot 0 holds the start position, read when the tween starts.
        r->waypoints.assign(1, Vec3{0.0f});
        // Two given points make three waypoints and so two segments, the first leading from the
        // start position to points[0].
        r->waypoints.insert(r->waypoints.end(), points.begin(), points.end());
        r->pathResolution = std::max(1, resolution);
    }
    return h;
}

// Builds a world path and then switches its property. That is in time because the start position
// is read only when the tween starts. With no system, Path has already logged the error and the
// handle finds no record.
TweenHandle Tween::LocalPath(Transform& t, std::span<const Vec3> points, float duration, int resolution) {
    const TweenHandle h = Path(t, points, duration, resolution);
    if (TweenSystem* sys = TweenSystem::Active())
        if (Record* r = sys->Find(h)) r->property = Property::LocalPath;
    return h;
}

TweenHandle Tween::ToVec4(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, Vec4 end,
                          float duration) {
    TweenSystem* sys = SystemOrComplain();
    if (!sys) return {};
    Record* r = nullptr;
    const TweenHandle h = sys->Create(false, r);
    // Neither target nor link is set here; the caller adds them through the handle, and KillTarget
    // needs the target to match.
    r->property = Property::Custom;
    r->getter = std::move(getter);
    r->setter = std::move(setter);
    r->to = end;
    r->duration = std::max(0.0f, duration);
    return h;
}

TweenHandle Tween::Sequence() {
    TweenSystem* sys = SystemOrComplain();
    if (!sys) return {};
    Record* r = nullptr;
    return sys->Create(true, r);
}

int Tween::KillTarget(const void* target, bool complete) {
    TweenSystem* sys = TweenSystem::Active();
    // A null target returns 0 at once, so it cannot match records whose own target is null.
    if (!sys || !target) return 0;
    return sys->KillWhere([target](const Record& r) { return r.target == target; }, complete);
}

int Tween::KillTarget(const SceneObject& object, bool complete) { return KillTarget(object.transform(), complete); }

int Tween::KillTarget(const SceneObject* object, bool complete) {
    return object ? KillTarget(object->transform(), complete) : 0;
}

int Tween::KillAll(bool complete) {
    TweenSystem* sys = TweenSystem::Active();
    return sys ? sys->KillWhere([](const Record&) { return true; }, complete) : 0;
}

// A tween still waiting out its delay counts, since only killed, nested, paused and completed ones
// are passed over. A list entry is considered only while its serial equals that of the record at
// its index.
bool Tween::IsTweening(const void* target) {
    TweenSystem* sys = TweenSystem::Active();
    if (!sys || !target) return false;
    for (const auto& e : sys->active_) {
        const Record& r = sys->At(e.index);
        if (r.serial == e.serial && !r.killed && !r.nested && !r.paused && !r.completed && r.target == target)
            return true;
    }
    return false;
}

}  // namespace eng
