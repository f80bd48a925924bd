#pragma once
// The standard way to bind a game button: every press plays the common click sound, then runs
// the button's own action.
#include <functional>

namespace eng {
class Button;
}

namespace Qel {

class AudioExtend {
public:
    static constexpr const char* kClickSound = "通用按钮";

    // Adds one press listener to `btn` that plays kClickSound through AudioManager, then runs
    // `call` (may be empty). A missing button logs an error and binds nothing.
    static void AddButtonEvent(eng::Button* btn, std::function<void()> call);
};

}  // namespace Qel
