/*
 * Keeps each object's local pose and its place in the tree, and derives world values by walking up
 * the parent chain on every call, with no cached matrices. World setters convert into the parent's
 * space and end in the local setters, which raise this transform's own change count. Reparenting
 * and reordering move the owning pointer between or within sibling lists and also raise a
 * process-wide hierarchy count. Readers detect changes by comparing those counts with the values
 * they saw last.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
// Prototypes may be built off the main thread, so the count is atomic.
std::atomic<uint64_t> hierarchyCount{0};
// Relaxed order is enough because the count only signals that something changed; it does not
// publish other data between threads.
void HierarchyChanged() { hierarchyCount.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

void Transform::CountHierarchyChange() { HierarchyChanged(); }

uint64_t Transform::hierarchyChanges() { return hierarchyCount.load(std::memory_order_relaxed); }

Transform::Transform(SceneObject* owner, std::shared_ptr<Liveness> liveness)
    : RefTarget(std::move(liveness)), owner_(owner) {}

// --- local values ---

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quat q) {
    // Normalizing on each write keeps rounding errors from building up over repeated Rotate calls.
    localRotation_ = glm::normalize(q);
    Touch();
}
Vec3 Transform::localEulerAngles() const { return Rotation::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Rotation::Euler(degrees)); }
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

// --- world values ---

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
void Transform::SetRotation(Quat q) {
    // World rotation is parent * local, so the parent's inverse goes on the left; swapping the
    // factors would give a different rotation.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
Vec3 Transform::eulerAngles() const { return Rotation::ToEuler(rotation()); }
void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(Rotation::Euler(degrees)); }
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }
Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
void Transform::Translate(Vec3 delta) { SetPosition(position() + delta); }
// Multiplying on the right turns about the object's own axes.
void Transform::Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Rotation::Euler(eulerDegrees)); }

// --- conversions ---

Mat4 Transform::localMatrix() const {
    // Read right to left for a point: scale, then rotate, then move. Another order would scale or
    // rotate the offset too.
    return glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(Mat4(1.0f), localScale_);
}
Mat4 Transform::localToWorldMatrix() const {
    const Mat4 local = localMatrix();
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f)); }
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Transform::InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
// The w of 0 drops the translation, whereas TransformPoint passes 1 to keep it.
Vec3 Transform::TransformVector(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 0.0f)); }

// --- hierarchy ---

std::vector<std::unique_ptr<SceneObject>>& Transform::SiblingList() const {
    // The list that owns this object, chosen by the current parent_. SetParent relies on this: the
    // same call gives the old list before parent_ changes and the new one after.
    if (parent_) return parent_->children_;
    if (owner_->world_) return owner_->world_->roots_;
    // A prototype root has no siblings.
    static thread_local std::vector<std::unique_ptr<SceneObject>> none;
    // Emptied on each call, so nothing a caller left in the shared list can show up for another
    // prototype root.
    none.clear();
    return none;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    // Setting the same parent again changes nothing: sibling order, counts and active state stay
    // as they are.
    if (p == parent_) return;
    // IsChildOf is also true for the transform itself, so this refuses self-parenting as well as
    // loops, which would make every walk up the parents endless.
    if (p && p->IsChildOf(this)) {
        HEAP_ASSERT(false, "Transform::SetParent: the new parent is this object or one of its descendants; "
                           "pick a parent outside this subtree");
        return;
    }
    if (p && p->owner_->world_ != owner_->world_) {
        HEAP_ASSERT(false, "Transform::SetParent: parent and child belong to different scenes (or one is a "
                           "template prototype); Instantiate the prototype first");
        return;
    }
    if (!p && !owner_->world_) {
        HEAP_ASSERT(false, "Transform::SetParent(nullptr) on a prototype: prototypes cannot become scene roots");
        return;
    }
    // The world pose has to be read while parent_ still names the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const int64_t before = static_cast<int64_t>(changeCount());

    auto& from = SiblingList();
    auto found = std::find_if(from.begin(), from.end(), [this](const auto& o) { return o.get() == owner_; });
    if (found == from.end()) {
        HEAP_ASSERT(false, "Transform::SetParent on a template prototype's root; Instantiate the prototype first");
        return;
    }
    // Ownership is taken out before the erase; erasing a slot that still held the object would
    // delete it, and this transform with it.
    std::unique_ptr<SceneObject> self = std::move(*found);
    from.erase(found);
    parent_ = p;
    // The object becomes the last sibling under its new parent.
    SiblingList().push_back(std::move(self));

    if (worldPositionStays) {
        localPosition_ = p ? p->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * worldRot) : worldRot;
        const Vec3 ps = p ? p->lossyScale() : Vec3(1.0f);
        // Undoes the parent's scale per axis: world scale 6 under a parent of 2 gives local 3. A
        // parent axis of 0 gives 0 instead of a division by zero.
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Keep the count growing although the ancestors' share changed.
    const int64_t parentShare = p ? static_cast<int64_t>(p->changeCount()) : 0;
    // Makes the new total exactly before + 1. With a count of 7 before and a new parent at 10, the
    // own share becomes -2 and the total 8, which is why ownChanges_ is signed.
    ownChanges_ = before + 1 - parentShare;
    HierarchyChanged();
    // Comes last because it can run hooks, which then see the finished parent, pose and counts.
    owner_->RefreshActive();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        HEAP_ASSERT(false, "Transform::GetChild: index out of range; check childCount() first");
        return nullptr;
    }
    return &children_[static_cast<size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Without a slash the part is the whole rest, and the emptied path ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "/a/b" both act like "a/b", and an empty path
        // returns this transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : at->children_) {
            // Among children of the same name the first live one wins, and the search does not go
            // back to try another if a later step fails.
            if (!child->destroyed_ && child->name_ == part) {
                next = &child->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// --- sibling order ---

int Transform::GetSiblingIndex() const {
    const auto& list = SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    // Covers a prototype root, and keeps the upper bound of the clamp below from falling to -1.
    if (list.empty()) return;
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    // The index is the place in the finished list: moving A to 2 in A B C D first leaves B C D,
    // then gives B C A D.
    list.insert(list.begin() + to, std::move(self));
    Touch();  // draw order of UI follows sibling order
    HierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

uint64_t Transform::changeCount() const {
    int64_t total = 0;
    // Adding the ancestors' shares lets a write on a parent show in every descendant without
    // visiting them.
    for (const Transform* t = this; t; t = t->parent_) total += t->ownChanges_;
    return static_cast<uint64_t>(total);
}

}  // namespace eng
