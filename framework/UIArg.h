#pragma once
// One argument of a panel's open request. Panels read their arguments by position:
//     if (const int* level = obj.size() > 0 ? obj[0].As<int>() : nullptr) ...
// A pointer to any panel is kept as a UIBase* (so AsPanel() finds an opener of any class), and a
// C string as a std::string; everything else is kept as given.
#include <any>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Qel {

class UIBase;

class UIArg {
public:
    UIArg() = default;
    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, UIArg>)
    UIArg(T&& value) {
        using V = std::decay_t<T>;
        if constexpr (std::is_pointer_v<V> && std::is_class_v<std::remove_cv_t<std::remove_pointer_t<V>>> &&
                      std::is_base_of_v<UIBase, std::remove_cv_t<std::remove_pointer_t<V>>>) {
            value_ = static_cast<UIBase*>(const_cast<std::remove_cv_t<std::remove_pointer_t<V>>*>(value));
        } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
            value_ = std::string(value);
        } else {
            value_ = std::forward<T>(value);
        }
    }

    // --- reading ---
    // The value if it holds exactly a T, else nullptr.
    template <class T>
    const T* As() const {
        return std::any_cast<T>(&value_);
    }
    // The panel it holds, or nullptr.
    UIBase* AsPanel() const {
        UIBase* const* p = std::any_cast<UIBase*>(&value_);
        return p ? *p : nullptr;
    }
    bool has_value() const { return value_.has_value(); }

private:
    std::any value_;
};

// The argument list of an open request; absent and empty are the same.
using UIArgs = std::vector<UIArg>;

}  // namespace Qel
