#pragma once
// A list of listeners a UI control calls (Unity's UnityEvent): onClick, onValueChanged,
// onEndEdit. Listeners added or removed while it runs take effect from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Calls every listener in the order added, on a copy so listeners may change the list.
    void Invoke(Args... args) const {
        const auto copy = listeners_;
        for (const Entry& e : copy) e.listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace eng
