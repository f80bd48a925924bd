/*
 * Runs the settings panel, keeping no copy of the switches: a click flips the stored value,
 * redraws both off marks from the store and then passes the new state to the audio manager. Init
 * ties the buttons to their handlers once, while OnOpen refreshes texts and marks, so changes made
 * while the panel was closed show up on the next open.
 */
#include "game/screens/UISetting.h"

#include "framework/AudioExtend.h"
#include "framework/AudioManager.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "platform/app/AppServices.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UISetting);

namespace {

void SetTranslatedText(const eng::Ref<eng::Text>& text, const char* code) {
    Qel::LanguageManager* language = Qel::LanguageManager::Instance();
    // Without a language manager the label keeps the text it already has.
    if (eng::Text* label = text.Get(); label && language) label->text = language->GetText(code);
}

void Show(const eng::Ref<eng::Image>& image, bool on) {
    if (eng::Image* mark = image.Get()) mark->gameObject()->SetActive(on);
}

}  // namespace

void UISetting::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Btn_ContactUs", &UISetting::Btn_ContactUs);
    r.Ref("Btn_TermOfUse", &UISetting::Btn_TermOfUse);
    r.Ref("Btn_Close", &UISetting::Btn_Close);
    r.Ref("Btn_Voice", &UISetting::Btn_Voice);
    r.Ref("Btn_Music", &UISetting::Btn_Music);
    r.Ref("Img_VoiceOff", &UISetting::Img_VoiceOff);
    r.Ref("Img_MusicOff", &UISetting::Img_MusicOff);
    r.Ref("Title", &UISetting::Title);
    r.Ref("Txt_Tem", &UISetting::Txt_Tem);
    r.Ref("Txt_CONTACT", &UISetting::Txt_CONTACT);
}

// Only a stored 1 counts as on; any other number reads as off.
bool UISetting::IsMusic() { return eng::Prefs::GetInt(kMusicKey, 1) == 1; }
void UISetting::SetIsMusic(bool on) { eng::Prefs::SetInt(kMusicKey, on ? 1 : 0); }
bool UISetting::IsVoice() { return eng::Prefs::GetInt(kVoiceKey, 1) == 1; }
void UISetting::SetIsVoice(bool on) { eng::Prefs::SetInt(kVoiceKey, on ? 1 : 0); }

std::string UISetting::StorePageAddress() {
    std::string url = StorePageUrl;
    // Swaps the first {0}, three characters long, for the identifier: "id={0}" with "abc" gives
    // "id=abc". An address without the mark is returned unchanged.
    if (size_t at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, eng::AppServices::ApplicationIdentifier());
    return url;
}

void UISetting::OpenGooldUrl() { eng::AppServices::OpenURL(StorePageAddress()); }

void UISetting::Init() {
    Qel::UIBase::Init();
    eng::Ref<UISetting> self = ref<UISetting>();
    auto bind = [&self](const eng::Ref<eng::Button>& button, void (UISetting::*handler)()) {
        // Copies `self` and the handler, because both are gone from the stack by the time a click
        // comes; the panel is looked up again then.
        Qel::AudioExtend::AddButtonEvent(button.Get(), [self, handler] {
            if (UISetting* panel = self.Get()) (panel->*handler)();
        });
    };
    bind(Btn_ContactUs, &UISetting::OnContactUsClick);
    bind(Btn_TermOfUse, &UISetting::OnTermOfUsClick);
    bind(Btn_Voice, &UISetting::OnVoiceClick);
    bind(Btn_Music, &UISetting::OnMusicClick);
    bind(Btn_Close, &UISetting::OnCloseClick);
}

void UISetting::OnOpen() {
    SetLangue();
    ShowSwitches();
}

void UISetting::SetLangue() {
    SetTranslatedText(Title, kTitleCode);
    SetTranslatedText(Txt_Tem, kTermsCode);
    SetTranslatedText(Txt_CONTACT, kRateCode);
}

// The off mark is a cross over the switch's glyph, so it shows while the switch is off.
void UISetting::ShowSwitches() {
    Show(Img_MusicOff, !IsMusic());
    Show(Img_VoiceOff, !IsVoice());
}

void UISetting::OnMusicClick() {
    SetIsMusic(!IsMusic());
    ShowSwitches();
    Qel::AudioManager* audio = Qel::AudioManager::Instance();
    // The choice is already stored and shown, so it holds even with no audio manager to act on it.
    if (!audio) return;
    // Reads the value just written: a click while on stores 0 and pauses the track.
    if (IsMusic())
        audio->BGResumeMusic();
    else
        audio->BGPauseMusic();
}

void UISetting::OnVoiceClick() {
    SetIsVoice(!IsVoice());
    ShowSwitches();
    Qel::AudioManager* audio = Qel::AudioManager::Instance();
    if (!audio) return;
    if (IsVoice())
        audio->NoMuteNormal();
    else
        audio->MuteNormal();
}

void UISetting::OnTermOfUsClick() {
    // Hands over text codes, not translated strings, with kTermsTextCode first; the second is the
    // code this panel shows on Txt_Tem.
    Qel::UIManager::Instance().OpenCanvas("UIContent", Qel::UIArgs{std::string(kTermsTextCode), std::string(kTermsCode)});
}

void UISetting::OnContactUsClick() { OpenGooldUrl(); }

void UISetting::OnCloseClick() { Qel::UIManager::Instance().CloseCanvas(this); }

}  // namespace GameMain::Runtime
