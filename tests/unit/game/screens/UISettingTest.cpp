/*
 * Tests the settings panel, the terms page it opens and the rating prompt. Buttons are pressed
 * through the fixture, and the results are read from three places: the images and texts of the
 * panel, the stored preferences and the audio manager. The Step calls after opening and closing
 * give the panels time to finish before they are checked. Opened web addresses are read back from
 * AppServices.
 */
#include "game/screens/UISetting.h"

#include "game/screens/UIContent.h"
#include "game/screens/UIEvaluate.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Image.h"
#include "tests/unit/game/screens/MenuPanelsFixture.h"

namespace GameMain::Runtime::Testing {
namespace {

class SettingsPanel : public MenuPanelsFixture {
protected:
    void SetUp() override {
        MenuPanelsFixture::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the code
        // below would run on a fixture that was never finished.
        if (IsSkipped()) return;
        audio = Qel::AudioManager::Instance();
        audio->SetInit();
        // A silent clip of 600 s stands under the name that PlaySoundBg asks for, so no sound file
        // is needed and the music cannot run out during a test.
        audio->AllAudioClip["背景音效"] = eng::AudioClip::CreateSilent("背景音效", 600.0f);
        audio->PlaySoundBg("背景音效");
        panel = Qel::UIManager::Instance().OpenCanvas<UISetting>();
        ASSERT_NE(panel, nullptr) << Qel::UIManager::Instance().LastError();
        Step(0.6f);
    }
    bool MusicPlaying() const { return audio->mBgAudioSource->isPlaying(); }

    Qel::AudioManager* audio = nullptr;
    UISetting* panel = nullptr;
};

TEST_F(SettingsPanel, AFreshInstallHasMusicAndSoundOnAndTheTextsOfItsCodes) {
    EXPECT_TRUE(UISetting::IsMusic());
    EXPECT_TRUE(UISetting::IsVoice());
    EXPECT_FALSE(Shown(panel->Img_MusicOff));
    EXPECT_FALSE(Shown(panel->Img_VoiceOff));
    EXPECT_EQ(TextOf(panel->Title), Code("10093"));
    EXPECT_EQ(TextOf(panel->Txt_Tem), Code("10040"));
    EXPECT_EQ(TextOf(panel->Txt_CONTACT), Code("10039"));
}

TEST_F(SettingsPanel, MusicSwitchedTwiceRestoresTheStoredValueAndTheMusic) {
    ASSERT_TRUE(MusicPlaying());
    Press(panel->Btn_Music);
    // The fallback of -1 tells a stored 0 from a key that was never written, so the check also
    // proves that the press saved the setting.
    EXPECT_EQ(eng::Prefs::GetInt(UISetting::kMusicKey, -1), 0);
    EXPECT_TRUE(Shown(panel->Img_MusicOff));
    EXPECT_FALSE(MusicPlaying());
    Press(panel->Btn_Music);
    EXPECT_EQ(eng::Prefs::GetInt(UISetting::kMusicKey, -1), 1);
    EXPECT_FALSE(Shown(panel->Img_MusicOff));
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(SettingsPanel, SoundSwitchMutesAndUnmutesTheEffects) {
    Press(panel->Btn_Voice);
    EXPECT_FALSE(UISetting::IsVoice());
    EXPECT_TRUE(Shown(panel->Img_VoiceOff));
    // The volume is looked at only after a sound has been played, once with the switch off and
    // once with it on.
    audio->PlaySoundNormal("通用按钮");
    EXPECT_EQ(audio->NormalAudioVolume, 0.0f);
    Press(panel->Btn_Voice);
    EXPECT_TRUE(UISetting::IsVoice());
    EXPECT_FALSE(Shown(panel->Img_VoiceOff));
    audio->PlaySoundNormal("通用按钮");
    EXPECT_EQ(audio->NormalAudioVolume, 1.0f);
    // Settings survive the panel: they live in the store only.
    eng::Prefs::SetInt(UISetting::kVoiceKey, 0);
    EXPECT_FALSE(UISetting::IsVoice());
}

TEST_F(SettingsPanel, TheTermsPageShowsItsTitleAndTextAndLaysTheTextOut) {
    Press(panel->Btn_TermOfUse);
    // Opening the page again is how the test gets hold of it. Its title and text must still be
    // those chosen by the press on Btn_TermOfUse.
    UIContent* page = Qel::UIManager::Instance().OpenCanvas<UIContent>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isOpen);
    EXPECT_EQ(TextOf(page->Text_Title), Code("10040"));
    EXPECT_EQ(TextOf(page->Text_Content), Code("10041"));
    Step(0.6f);
    auto* text = page->Text_Content->GetComponent<eng::RectTransform>();
    // After the layout has run, the text box must be as high as its text needs, to within one
    // unit, or the end of the terms would be cut off.
    EXPECT_NEAR(text->rect().height, page->Text_Content->preferredHeight(), 1.0f);
    Press(page->Btn_Close);
    Step(0.4f);
    EXPECT_FALSE(page->isOpen);
}

TEST_F(SettingsPanel, RateUsOpensTheStorePageOfThisApplication) {
    // Has to come before the press, so that the address is only recorded and no browser opens.
    eng::AppServices::SetOpenUrlForReal(false);
    Press(panel->Btn_ContactUs);
    ASSERT_FALSE(eng::AppServices::OpenedUrls().empty());
    EXPECT_EQ(eng::AppServices::OpenedUrls().back(),
              "https://play.google.com/store/apps/details?id=" + std::string(eng::AppServices::ApplicationIdentifier()));
}

class RatingPrompt : public MenuPanelsFixture {
protected:
    UIEvaluate* Open() {
        UIEvaluate* prompt = Qel::UIManager::Instance().OpenCanvas<UIEvaluate>();
        EXPECT_NE(prompt, nullptr) << Qel::UIManager::Instance().LastError();
        Step(0.6f);
        return prompt;
    }
    // Draws the row as text, one character per star from left to right: with the third star
    // pressed it gives "***..".
    static std::string Stars(const UIEvaluate* prompt) {
        std::string lit;
        for (const auto& star : prompt->BtnStars)
            lit += star->GetComponent<eng::Image>()->sprite.path == "UI/Icons/star_light" ? '*' : '.';
        return lit;
    }
};

TEST_F(RatingPrompt, StarsLightUpToThePressedOneAndGoDarkOnTheNextOpening) {
    UIEvaluate* prompt = Open();
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->BtnStars.size(), 5u);
    EXPECT_EQ(ValueData::PromptEvaluation(), 1);
    EXPECT_EQ(Stars(prompt), ".....");
    Press(prompt->BtnStars[2]);
    EXPECT_EQ(Stars(prompt), "***..");
    // A lower star must also darken those above it: going from the third to the first leaves one
    // lit.
    Press(prompt->BtnStars[0]);
    EXPECT_EQ(Stars(prompt), "*....");
    Press(prompt->BtnStars[4]);
    EXPECT_EQ(Stars(prompt), "*****");

    Press(prompt->Btn_Ok);
    Step(0.4f);
    EXPECT_FALSE(prompt->isOpen);
    // The prompt is reused between openings, so the pointer from the first one stays valid and
    // shows whether the stars were reset.
    Open();
    EXPECT_EQ(Stars(prompt), ".....");
    EXPECT_EQ(ValueData::PromptEvaluation(), 2);
    Press(prompt->Btn_ContactUs);
    // The total is one address, so neither the star presses nor Btn_Ok before it may have opened a
    // page.
    EXPECT_EQ(eng::AppServices::OpenedUrls().size(), 1u);
    Press(prompt->Btn_Close);
    Step(0.4f);
    EXPECT_FALSE(prompt->isOpen);
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
