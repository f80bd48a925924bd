#pragma once
// A busy indicator for templates: "Loading." whose full stops grow to four and start over,
// every 0.5 s. Open shows it over its siblings; Close hides it behind them. Nothing in the game
// calls either; buttons and templates may.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class Text;
}

namespace GameMain::Runtime {

class PopupText : public eng::Component {
public:
    static void Reflect(eng::Reflector& r);

    // Activates the object, draws it last among its siblings, starts ILoadingShow.
    void Open();
    // Deactivates the object (which ends the routine) and draws it first among its siblings.
    void Close();
    // A 2 s cycle: "Loading." then one more "." every 0.5 s, three times, then again.
    eng::Routine ILoadingShow();

    eng::Ref<eng::Text> Text_loading;  // set in the template
    std::string Str_Content;           // the text being built

    static constexpr const char* kBase = "Loading.";
    static constexpr float kStepSeconds = 0.5f;
};

}  // namespace GameMain::Runtime
