#pragma once
// The settings panel: the music and sound effect switches (kept in the preference store), the
// terms of use page and a button to the game's page in the app store.
#include <string>

#include "framework/UIBase.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace GameMain::Runtime {

class UISetting : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);

    // --- the switches, read and written through the store on every access (default on) ---
    static constexpr const char* kMusicKey = "GameMain_IsMusic";
    static constexpr const char* kVoiceKey = "GameMain_IsVoice";
    static bool IsMusic();
    static void SetIsMusic(bool on);
    static bool IsVoice();
    static void SetIsVoice(bool on);

    // --- the store page ---
    // The address of the game's store page; {0} is the application identifier.
    static inline std::string StorePageUrl = "https://play.google.com/store/apps/details?id={0}";
    // The store page address for this application.
    static std::string StorePageAddress();
    // Asks the platform to open the store page.
    static void OpenGooldUrl();

    // --- the panel ---
    // Creation: binds the five buttons with the click sound.
    void Init() override;
    // Every open: the texts, and each switch's off mark shown while it is off.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;
    void SetLangue();

    // --- buttons ---
    void OnMusicClick();      // flips the music and pauses or resumes the track
    void OnVoiceClick();      // flips the effects and mutes or unmutes them
    void OnTermOfUsClick();   // the terms page
    void OnContactUsClick();  // the store page
    void OnCloseClick();

    // --- set in the template ---
    eng::Ref<eng::Button> Btn_ContactUs, Btn_TermOfUse, Btn_Close, Btn_Voice, Btn_Music;
    eng::Ref<eng::Image> Img_VoiceOff, Img_MusicOff;
    eng::Ref<eng::Text> Title, Txt_Tem, Txt_CONTACT;

    static constexpr const char* kTitleCode = "10093";
    static constexpr const char* kTermsCode = "10040";
    static constexpr const char* kTermsTextCode = "10041";
    static constexpr const char* kRateCode = "10039";

private:
    void ShowSwitches();
};

}  // namespace GameMain::Runtime
