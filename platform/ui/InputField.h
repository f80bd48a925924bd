#pragma once
// A one-line text entry: a tap focuses it and asks for text input; while focused it takes the
// input module's typed text, Backspace deletes a character, Return (or a tap elsewhere) ends
// the edit. In password mode the text element shows one dot per character. A caret blinks at
// the end of the text while focused.
#include <string>

#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Graphic;
class Image;
class Text;

enum class ContentType { Standard, Password };

class InputField : public Selectable, public PointerClickHandler {
public:
    static void Reflect(Reflector& r);
    void Update() override;
    void OnDisable() override;

    // --- content ---
    const std::string& text() const { return text_; }
    // Sets the text (cut to characterLimit) and notifies onValueChanged when it changes.
    void SetText(const std::string& text);
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // code points; 0: no limit

    // --- parts (set in templates) ---
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty

    // --- events ---
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    // --- focus ---
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // What the text element shows for the current text ("•" per character when masked).
    std::string DisplayText() const;
    static constexpr char32_t kMaskCharacter = U'\u2022';

    void OnPointerClick(PointerEventData& e) override;

private:
    void Refresh();
    void PlaceCaret();

    std::string text_;
    bool focused_ = false;
    float blink_ = 0;
    Ref<Image> caret_;
};

}  // namespace eng
