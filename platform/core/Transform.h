#pragma once
// Position, rotation and scale of a SceneObject, and its place in the hierarchy: the parent and
// the ordered children. Owned by its SceneObject (same lifetime, same Ref liveness). Rotations
// are quaternions; the Euler helpers use degrees in Unity's Z-X-Y order.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class SceneObject;

class Transform : public RefTarget {
public:
    // --- local values (relative to the parent) ---
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 localEulerAngles() const;  // degrees in [0, 360)
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    // --- world values ---
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const;  // degrees in [0, 360)
    void SetEulerAngles(Vec3 degrees);
    // World scale, ignoring skew from rotated non-uniform parents (Unity's lossyScale).
    Vec3 lossyScale() const;
    Vec3 forward() const;  // world +Z of this transform
    Vec3 up() const;
    Vec3 right() const;
    void Translate(Vec3 delta);  // world space
    void Rotate(Vec3 eulerDegrees);  // local space, like Unity's default

    // --- conversions ---
    // This transform alone: local space to the parent's space.
    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;  // rotation only
    Vec3 InverseTransformDirection(Vec3 world) const;
    Vec3 TransformVector(Vec3 local) const;  // rotation and scale

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    // Moves under `p` (nullptr: a root of the scene). With worldPositionStays the world pose is
    // kept and the local values recomputed; otherwise the local values are kept.
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // The i-th child in sibling order; asserts on a bad index.
    Transform* GetChild(int index) const;
    // A descendant by a path of child names ("a/b/c"); nullptr when any step is missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too, like Unity
    Transform* root();

    // --- sibling order (among the parent's children, or the scene roots) ---
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // --- owner and change tracking ---
    SceneObject* gameObject() const { return owner_; }
    // Grows on every write of this transform, of an ancestor, and on reparenting. Physics and
    // rendering compare it with the value they saw last to notice moves.
    uint64_t changeCount() const;
    // Grows whenever any object of any scene gets a new parent or a new place among its
    // siblings, or it or one of its components is destroyed (it leaves at once, before its
    // hooks run at the frame's destroy point): what a UI that keeps lists of its canvases and
    // graphics compares with.
    static uint64_t hierarchyChanges();
    Ref<Transform> ref() { return Ref<Transform>(this); }

private:
    friend class SceneObject;
    friend class World;
    friend class Component;
    friend class TemplateBuilder;
    friend struct SceneObjectAccess;
    Transform(SceneObject* owner, std::shared_ptr<Liveness> liveness);
    void Touch() { ++ownChanges_; }
    static void CountHierarchyChange();
    std::vector<std::unique_ptr<SceneObject>>& SiblingList() const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    // Owned children in sibling order. Freed only by the deferred-destroy point of the World.
    std::vector<std::unique_ptr<SceneObject>> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // Own writes plus an offset that keeps changeCount() growing across reparenting.
    int64_t ownChanges_ = 0;
};

}  // namespace eng
