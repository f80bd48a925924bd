#pragma once
// A value that announces every assignment, also one that does not change it. Observers get the
// new value after it is stored, so one that reads Var() sees it too.
#include <utility>

#include "hub/MulticastEvent.h"

namespace GameMain::Runtime {

template <class T>
class EventVariable {
public:
    using OnValueChangeDelegate = MulticastEvent<void(T)>;

    // --- observing ---
    // Observers of the value, called with the new value on every assignment.
    OnValueChangeDelegate ChangeVariable;

    // --- the value ---
    const T& Var() const { return mVar; }
    // Stores `value`, then notifies; no equality test.
    void SetVar(T value) {
        mVar = std::move(value);
        if (!ChangeVariable.Empty()) ChangeVariable.Raise(mVar);
    }

private:
    T mVar{};
};

}  // namespace GameMain::Runtime
