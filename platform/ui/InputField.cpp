/*
 * Edits one line of text while the field has focus. A click gives it focus; from then on Update
 * reads the typed input each frame, passes changes to SetText and moves the caret. A press
 * elsewhere, Return or disabling the component ends the edit through DeactivateInputField. SetText
 * stores the new text, and Refresh copies it to the visible components.
 */
#include "platform/ui/InputField.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/text/Utf8.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

HEAP_COMPONENT(InputField);

void InputField::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("text", &InputField::text_);
    r.Field("contentType", &InputField::contentType);
    r.Field("characterLimit", &InputField::characterLimit);
    r.Ref("textComponent", &InputField::textComponent);
    r.Ref("placeholder", &InputField::placeholder);
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password) return text_;
    std::string dots;
    // One mask per code point, not per byte, so "é" shows a single mask character.
    const size_t n = Utf8::Length(text_);
    for (size_t i = 0; i < n; ++i) Utf8::Append(dots, kMaskCharacter);
    return dots;
}

void InputField::SetText(const std::string& value) {
    std::string v = value;
    // The limit counts code points, so the cut never splits a UTF-8 sequence: "héllo" with a limit
    // of 3 becomes "hél", which is 4 bytes. Zero or less means no limit.
    if (characterLimit > 0) {
        std::u32string cps = Utf8::Decode(v);
        if (cps.size() > static_cast<size_t>(characterLimit)) {
            cps.resize(static_cast<size_t>(characterLimit));
            v = Utf8::Encode(cps);
        }
    }
    // Compared after the cut, so typing into a full field notifies nobody.
    if (v == text_) {
        Refresh();
        return;
    }
    // The text is stored and shown before the event, so listeners that read the field see the new
    // value.
    text_ = std::move(v);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) t->text = DisplayText();
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    blink_ = 0;
    Input::StartTextInput(contentType == ContentType::Password);
    Refresh();
}

void InputField::DeactivateInputField() {
    // Several paths lead here, and this check lets onEndEdit fire once per edit. The flag is
    // cleared before the event, so a listener that disables the field does not end the edit twice.
    if (!focused_) return;
    focused_ = false;
    Input::StopTextInput();
    if (Image* c = caret_.Get()) c->SetEnabled(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    // A press that lands anywhere else ends the edit, as on phones.
    if (Input::GetMouseButtonDown(0)) {
        const EventSystem::Hit hit = EventSystem::Raycast(Input::mousePosition());
        if (!hit.graphic || !hit.graphic->transform().IsChildOf(&transform())) {
            DeactivateInputField();
            return;
        }
    }
    // Most frames of an edit bring no key: the text is copied only when one came.
    if (!Input::inputString().empty() || Input::GetKeyDown(Key::Backspace)) {
        std::string edited = text_;
        // Control characters never enter a one-line field.
        for (char32_t c : Utf8::Decode(Input::inputString()))
            if (c >= 0x20 && c != 0x7F) Utf8::Append(edited, c);
        // Typed characters are added before the deletion: "ab" with "c" and Backspace in the same
        // frame stays "ab". A whole code point is removed, however many bytes it takes.
        if (Input::GetKeyDown(Key::Backspace) && !edited.empty()) {
            std::u32string cps = Utf8::Decode(edited);
            cps.pop_back();
            edited = Utf8::Encode(cps);
        }
        if (edited != text_) SetText(edited);
    }
    // Handled after the typed characters, so those arriving in the same frame as Return are part
    // of the text given to onEndEdit.
    if (Input::GetKeyDown(Key::Return)) {
        DeactivateInputField();
        return;
    }
    // Unscaled time keeps the caret blinking when the game's time scale is zero. A value of 0.3
    // shows the caret, 0.7 hides it and 1.2 shows it again.
    blink_ += Time::unscaledDeltaTime();
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Text* t = textComponent.Get();
    if (!t) return;
    Image* caret = caret_.Get();
    // The caret is made on first use and kept for later edits. It is no raycast target, so it does
    // not take taps meant for the field.
    if (!caret) {
        SceneObject* obj = SceneObject::Create("Caret", &t->transform());
        obj->AddComponent<RectTransform>();
        caret = obj->AddComponent<Image>();
        caret->raycastTarget = false;
        caret_ = caret;
    }
    // Half a second on, half off.
    caret->SetEnabled(static_cast<int>(blink_ * 2) % 2 == 0);
    caret->color = t->color;
    const Rect r = t->rectTransform()->rect();
    TextSettings s;
    s.fontSize = t->fontSize;
    auto font = Text::font();
    float width = 0;
    // The displayed string is measured, so with a password the caret follows the mask characters.
    if (font) width = TextLayout::Measure(*font, DisplayText(), s).width();
    // The remainder is the column: 0 left, 1 centre, 2 right. In a rectangle from -150 to 150 with
    // text 80 wide, x becomes -70, 40 or 150.
    const int a = static_cast<int>(t->alignment) % 3;
    float x = r.xMin() + width;
    if (a == 1) x = r.center().x + width * 0.5f;
    if (a == 2) x = r.xMax();
    RectTransform* crt = caret->rectTransform();
    crt->SetSizeDelta({4, t->fontSize});
    crt->SetAnchoredPosition({x + 3 - r.center().x, 0});
}

}  // namespace eng
