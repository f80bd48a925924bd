/*
 * Drives an InputField with injected pointer and keyboard input, and checks the string it stores,
 * the label it fills and its placeholder. A press and release give it focus, and injected text or
 * keys take effect in the next Frame(). The stored string stays apart from what the label shows.
 */
#include "UiFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace ui_test;

TEST(InputField, PasswordModeShowsOneDotPerCharacterAndTheEditEndsOnReturn) {
    UiFixture ui;
    Image* bg = UiFixture::FullImage(ui.canvasObject->transform(), "Field");
    InputField* field = bg->gameObject()->AddComponent<InputField>();
    Image* holder = UiFixture::FullImage(bg->transform(), "Placeholder");
    // The placeholder covers the whole field, so as a raycast target it could take the press meant
    // for the field.
    holder->raycastTarget = false;
    Text* label = UiFixture::FullImage(bg->transform(), "TextSlot")->gameObject()->AddComponent<Text>();
    field->textComponent = label;
    field->placeholder = holder;
    field->contentType = ContentType::Password;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    ui.Press({540, 960});
    ui.Release({540, 960});
    ASSERT_TRUE(field->isFocused());
    Input::InjectText("mivЖ");
    ui.Frame();
    Input::InjectText("q\n");
    ui.Frame();
    EXPECT_EQ(field->text(), "mivЖq");  // control characters stay out
    // Five bullets for five characters, though the string is six bytes long: Ж takes two in UTF-8.
    EXPECT_EQ(label->text, "\u2022\u2022\u2022\u2022\u2022");
    EXPECT_FALSE(holder->enabled());

    Input::InjectKey(Key::Backspace);
    ui.Frame();
    EXPECT_EQ(field->text(), "mivЖ");
    Input::InjectKey(Key::Return);
    ui.Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"mivЖ"}));

    field->contentType = ContentType::Standard;
    // SetText updates label and placeholder at once, as no frame runs before the checks.
    field->SetText("");
    EXPECT_EQ(label->text, "");
    EXPECT_TRUE(holder->enabled());
}

TEST(InputField, TypingWhileNotFocusedChangesNothingAndTheLimitCutsByCharacter) {
    UiFixture ui;
    Image* bg = UiFixture::FullImage(ui.canvasObject->transform(), "Field");
    InputField* field = bg->gameObject()->AddComponent<InputField>();
    Input::InjectText("abc");
    ui.Frame();
    EXPECT_EQ(field->text(), "");
    field->characterLimit = 2;
    // Each character is three UTF-8 bytes, so a limit counted in bytes would cut inside the first.
    field->SetText("中文字");
    EXPECT_EQ(field->text(), "中文");
}
