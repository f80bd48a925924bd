#pragma once
// Shows one text code of the language table on the Text of its object, and shows it again in
// the new language after every ChangeCurLanguage. Placed on text elements in panel templates.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace GameMain::Runtime {
class EventManager;
}
namespace eng {
class Text;
}

namespace Qel {

class GetText : public eng::Component {
public:
    static void Reflect(eng::Reflector& r);
    // Before the first frame: finds the Text, shows the code, starts listening.
    void Start() override;
    void OnDestroy() override;

    std::string strCode;     // the text code; set in the template
    eng::Ref<eng::Text> text;  // the Text on the same object

    // Shows the code in the current language.
    void Refresh();

private:
    eng::Ref<GameMain::Runtime::EventManager> hub_;  // the hub listened to, for leaving it
};

}  // namespace Qel
