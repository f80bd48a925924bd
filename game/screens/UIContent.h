#pragma once
// A text page: a title and a text, each given as a text code when the page opens (the text
// first, then the title), laid out again over the next three frames so a long text gets its
// full height.
#include "framework/UIBase.h"
#include "platform/core/Routine.h"

namespace eng {
class Button;
class RectTransform;
class Text;
}  // namespace eng

namespace GameMain::Runtime {

class UIContent : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);

    // Creation: binds Btn_Close with the click sound.
    void Init() override;
    // obj[0]: the text's code, obj[1]: the title's code (strings).
    void OnOpen(const Qel::UIArgs& obj) override;
    using Qel::UIBase::OnOpen;
    // Rebuilds the layout of `rect` at the end of each of the next three frames.
    void LayoutRect(eng::RectTransform* rect);
    void OnCloseClick();

    // --- set in the template ---
    eng::Ref<eng::RectTransform> Rect;  // holds the text
    eng::Ref<eng::Text> Text_Content, Text_Title;
    eng::Ref<eng::Button> Btn_Close;

    static constexpr int kLayoutFrames = 3;

private:
    static eng::Routine ILayoutRect(eng::Ref<eng::RectTransform> rect);
};

}  // namespace GameMain::Runtime
