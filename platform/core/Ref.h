#pragma once
// Checked weak handles to scene objects, transforms and components. A Ref knows when its target
// has been destroyed (at the Destroy call, before the memory is freed at the end of the frame),
// so anything that outlives a frame holds a Ref, never a raw pointer.
#include "platform/core/Assert.h"

#include <memory>
#include <type_traits>

namespace eng {

// The shared flag behind every Ref to one target. Internal; do not store.
struct Liveness {
    bool alive = true;
};

// Base of everything a Ref can point at (SceneObject, Transform, Component).
class RefTarget {
public:
    RefTarget() : liveness_(std::make_shared<Liveness>()) {}
    explicit RefTarget(std::shared_ptr<Liveness> shared) : liveness_(std::move(shared)) {}
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;

    // False from the moment the target is destroyed (Unity's `obj == null`).
    bool IsAlive() const { return liveness_->alive; }
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

protected:
    // Refs outlive their target: whatever frees it (the destroy point, a cache unload) leaves them null.
    ~RefTarget() { liveness_->alive = false; }
    void MarkDead() { liveness_->alive = false; }

private:
    std::shared_ptr<Liveness> liveness_;
};

template <class T>
class Ref {
public:
    // --- making ---
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) alive_ = static_cast<const RefTarget*>(target)->liveness();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), alive_(other.alive_) {}

    // --- reading ---
    // The target, or nullptr when it is gone (or the Ref was never set).
    T* Get() const { return alive_ && alive_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        HEAP_ASSERT(p, "Ref: dereferencing a destroyed or empty target; test the Ref (if (ref)) first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The pointer last set, alive or not; only for identity (remapping clones), never to call through.
    T* Raw() const { return ptr_; }
    void Reset() { *this = Ref(); }

    // Two Refs are equal when they reach the same live target; every dead or empty Ref equals nullptr.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> alive_;
};

}  // namespace eng
