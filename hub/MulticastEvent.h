#pragma once
// A multicast notification: an ordered list of handlers, each a subscriber's own method (or a
// free function), raised synchronously on the main thread. A handler is removed by an equal
// (target, method) pair, one occurrence at a time, so subscribers need no tokens.
//
// Raising while handlers come and go is safe: a handler added during a raise first runs on the
// next raise; a handler removed during a raise does not run again, not even later in that raise
// (its subscriber may be going away).
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace GameMain::Runtime {

template <class Signature>
class MulticastEvent;

template <class R, class... Args>
class MulticastEvent<R(Args...)> {
public:
    MulticastEvent() = default;
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    // --- subscribing ---
    // Appends `target->method` to the list; adding the same pair twice makes it run twice. The
    // method may be inherited (`Add(this, &UIBase::OnLanguage)` from a derived panel).
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Add(T* target, R (C::*method)(Args...)) { Append(MakeMember<C>(target, method)); }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Add(const T* target, R (C::*method)(Args...) const) { Append(MakeConstMember<C>(target, method)); }
    void Add(R (*function)(Args...)) { Append(MakeFree(function)); }

    // Removes the last occurrence of an equal pair; false when there was none.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    bool Remove(T* target, R (C::*method)(Args...)) { return Erase(MakeMember<C>(target, method)); }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    bool Remove(const T* target, R (C::*method)(Args...) const) { return Erase(MakeConstMember<C>(target, method)); }
    bool Remove(R (*function)(Args...)) { return Erase(MakeFree(function)); }

    // Drops every handler.
    void Clear();

    // --- raising ---
    // Runs every handler in the order of adding. The result is the last handler's, or R{} when
    // there is none (raisers test Empty() first where the game expects a listener).
    R Raise(Args... args);
    R operator()(Args... args) { return Raise(args...); }

    // --- inspecting ---
    bool Empty() const { return Count() == 0; }
    int Count() const { return static_cast<int>(handlers_.size()) - removedCount_; }

private:
    // Big enough for a pointer to member function on the ABIs we build for (two words).
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

    struct Handler {
        const void* target;
        std::array<unsigned char, kMethodBytes> method;
        R (*invoke)(const Handler&, Args...);
        bool removed;

        bool SameAs(const Handler& other) const {
            return target == other.target && invoke == other.invoke && method == other.method;
        }
    };

    template <class M>
    static std::array<unsigned char, kMethodBytes> MethodBytes(M method) {
        static_assert(sizeof(M) <= kMethodBytes, "pointer to member larger than expected");
        std::array<unsigned char, kMethodBytes> bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }
    template <class M>
    static M BytesMethod(const Handler& h) {
        M method;
        std::memcpy(&method, h.method.data(), sizeof(M));
        return method;
    }

    template <class T>
    static Handler MakeMember(T* target, R (T::*method)(Args...)) {
        using M = R (T::*)(Args...);
        return Handler{target, MethodBytes(method),
                       [](const Handler& h, Args... args) -> R {
                           T* self = static_cast<T*>(const_cast<void*>(h.target));
                           return (self->*BytesMethod<M>(h))(args...);
                       },
                       false};
    }
    template <class T>
    static Handler MakeConstMember(const T* target, R (T::*method)(Args...) const) {
        using M = R (T::*)(Args...) const;
        return Handler{target, MethodBytes(method),
                       [](const Handler& h, Args... args) -> R {
                           const T* self = static_cast<const T*>(h.target);
                           return (self->*BytesMethod<M>(h))(args...);
                       },
                       false};
    }
    static Handler MakeFree(R (*function)(Args...)) {
        using F = R (*)(Args...);
        return Handler{nullptr, MethodBytes(function),
                       [](const Handler& h, Args... args) -> R { return BytesMethod<F>(h)(args...); },
                       false};
    }

    void Append(const Handler& h) { handlers_.push_back(h); }
    bool Erase(const Handler& h);
    void Compact();

    // Entries marked removed stay in place while a raise walks the list (raiseDepth_ > 0) and
    // are dropped when the outermost raise ends.
    std::vector<Handler> handlers_;
    int removedCount_ = 0;
    int raiseDepth_ = 0;
};

template <class R, class... Args>
void MulticastEvent<R(Args...)>::Clear() {
    if (raiseDepth_ == 0) {
        handlers_.clear();
        removedCount_ = 0;
        return;
    }
    for (Handler& h : handlers_) {
        if (!h.removed) {
            h.removed = true;
            ++removedCount_;
        }
    }
}

template <class R, class... Args>
R MulticastEvent<R(Args...)>::Raise(Args... args) {
    struct DepthGuard {
        MulticastEvent* self;
        ~DepthGuard() {
            if (--self->raiseDepth_ == 0 && self->removedCount_ > 0) self->Compact();
        }
    };
    ++raiseDepth_;
    DepthGuard guard{this};
    // Handlers added by a handler land past `count` and wait for the next raise.
    const std::size_t count = handlers_.size();
    if constexpr (std::is_void_v<R>) {
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i].removed) continue;
            // A copy: the call may grow the list and move its storage.
            const Handler h = handlers_[i];
            h.invoke(h, args...);
        }
    } else {
        R result{};
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i].removed) continue;
            const Handler h = handlers_[i];
            result = h.invoke(h, args...);
        }
        return result;
    }
}

template <class R, class... Args>
bool MulticastEvent<R(Args...)>::Erase(const Handler& h) {
    for (std::size_t i = handlers_.size(); i-- > 0;) {
        Handler& entry = handlers_[i];
        if (entry.removed || !entry.SameAs(h)) continue;
        if (raiseDepth_ > 0) {
            entry.removed = true;
            ++removedCount_;
        } else {
            handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return true;
    }
    return false;
}

template <class R, class... Args>
void MulticastEvent<R(Args...)>::Compact() {
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
    removedCount_ = 0;
}

}  // namespace GameMain::Runtime
