/*
 * Runs a password-gated tester panel that edits stored game values and folds into a floating
 * button. Awake wires the widgets; OnOpen then shows the prompt or the operation window, depending
 * on EnterPassCOmponlete, which EnterPasswordComplete sets when the hash of the typed text
 * matches. Action handlers write to Prefs, ValueData, QelData or the language manager, and
 * UpdateShow reads the current values back into the widgets. CanDrag ties folding to pointer
 * input: CloseUIFrom sets it, OpenUIFrom and OnOpen clear it, and dragging or tapping the panel
 * has an effect only while it is set.
 */
#include "game/screens/UITest.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <sstream>

#include "framework/AudioExtend.h"
#include "framework/LanguageManager.h"
#include "framework/SystemLanguage.h"
#include "framework/UIManager.h"
#include "framework/UITip.h"
#include "hub/EventManager.h"
#include "game/data/QelData.h"
#include "game/data/TaskType.h"
#include "game/data/ValueData.h"
#include "platform/app/AppServices.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UITest);

namespace {

// FIPS 180-4 SHA-256 over a byte string.
std::array<uint8_t, 32> Sha256(std::string_view message) {
    static constexpr std::array<uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };

    // Padding works on a copy: one 0x80 byte, zeros up to 56 modulo 64, then the bit length in 8
    // bytes, which makes the size a multiple of 64. "abc" becomes 3 + 1 + 52 + 8 = 64 bytes, one
    // block; a 56-byte message no longer fits and grows to 128 bytes, two blocks.
    std::string data(message);
    // Taken from the message and not from the padded copy, because the length field counts message
    // bits only.
    const uint64_t bits = static_cast<uint64_t>(message.size()) * 8;
    data.push_back(static_cast<char>(0x80));
    while (data.size() % 64 != 56) data.push_back('\0');
    // Highest byte first, as SHA-256 reads its input big-endian.
    for (int i = 7; i >= 0; --i) data.push_back(static_cast<char>((bits >> (i * 8)) & 0xff));

    for (size_t block = 0; block < data.size(); block += 64) {
        std::array<uint32_t, 64> w{};
        for (int i = 0; i < 16; ++i) {
            // The inner cast to uint8_t matters where char is signed: 0x80 would otherwise widen
            // to 0xffffff80 and spoil the other bytes of the word.
            const auto byte = [&](int j) { return static_cast<uint32_t>(static_cast<uint8_t>(data[block + 4 * i + j])); };
            w[i] = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        }
        // Each further word depends on words up to 16 places back, so the schedule has to be
        // filled in ascending order. The sums rely on uint32_t wrapping modulo 2^32.
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The eight working values shift down by one place. The assignments run from hh back
            // to a so that each value is copied before it is overwritten; t1 and t2 were computed
            // first from the old ones.
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adding to the previous state, instead of replacing it, chains the blocks together.
        h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
    }
    std::array<uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i) {
        // Writes each state word big-endian: j = 0 shifts by 24 and yields the top byte, j = 3
        // shifts by 0 and yields the lowest.
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(h[i] >> (24 - 8 * j));
    }
    return out;
}

// The coin balance as a plain decimal number ("1000", "12.5").
std::string DecimalText(float value) {
    std::ostringstream out;
    // With the stream's default of six significant digits, 1234567 would print as 1.23457e+06;
    // nine digits keep it as 1234567.
    out.precision(9);
    out << value;
    return out.str();
}

// Both overloads accept an empty reference and then do nothing, so a template without one of the
// widgets still works.
void SetActive(const eng::Ref<eng::SceneObject>& object, bool active) {
    if (eng::SceneObject* o = object.Get()) o->SetActive(active);
}

void SetActive(const eng::Ref<eng::Button>& button, bool active) {
    if (eng::Button* b = button.Get()) b->gameObject()->SetActive(active);
}

}  // namespace

void UITest::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Go_Operation", &UITest::Go_Operation);
    r.Ref("Go_Verify", &UITest::Go_Verify);
    r.Ref("InputField_MiMa", &UITest::InputField_MiMa);
    r.Ref("Dropdown_Language", &UITest::Dropdown_Language);
    r.Ref("Toggle_LookAD", &UITest::Toggle_LookAD);
    r.Ref("Btn_ShowBtn", &UITest::Btn_ShowBtn);
    r.Ref("But_Close", &UITest::But_Close);
    r.Ref("But_Close2", &UITest::But_Close2);
    r.Ref("Btn_VerifyClose", &UITest::Btn_VerifyClose);
    r.Ref("Btn_AddGold", &UITest::Btn_AddGold);
    r.Ref("Btn_AddAD", &UITest::Btn_AddAD);
    r.Ref("Btn_AddLoginDay", &UITest::Btn_AddLoginDay);
    r.Ref("Btn_ClearPlayerPre", &UITest::Btn_ClearPlayerPre);
    r.Ref("Text_AddGold", &UITest::Text_AddGold);
    r.Ref("Text_AddLoginDay", &UITest::Text_AddLoginDay);
    r.Field("TestPasswordHash", &UITest::TestPasswordHash);
}

UITest* UITest::Open() { return Qel::UIManager::Instance().OpenCanvas<UITest>(); }

// --- the stored switch --------------------------------------------------------------------------

bool UITest::IsTest_LookAd() { return eng::Prefs::GetInt(kLookAdKey, 1) != 0; }
// Stored as 1 or 0. The getter falls back to 1, so the switch reads as on until it has been stored
// once.
void UITest::SetIsTest_LookAd(bool on) { eng::Prefs::SetInt(kLookAdKey, on ? 1 : 0); }

// --- creation -----------------------------------------------------------------------------------

void UITest::Awake() {
    Qel::UIBase::Awake();
    mCanvasScaler = gameObject()->GetComponent<eng::CanvasScaler>();
    if (eng::Button* button = Btn_ShowBtn.Get()) ShowBtnRectTransform = button->gameObject()->GetComponent<eng::RectTransform>();
    // Seeds the fallback place, so that OutScreenHoldPos has a position to return to even if its
    // first check finds the button off the screen.
    if (eng::RectTransform* rect = ShowBtnRectTransform.Get()) Vector3Cache = rect->transform().position();

    eng::Ref<UITest> self = ref<UITest>();
    if (eng::Dropdown* list = Dropdown_Language.Get()) {
        std::vector<std::string> names;
        // Options are added in enum order from 0 through Unknown, so an option's index equals its
        // SystemLanguage value. ShowLanguage relies on this when it selects by index.
        for (int i = 0; i <= static_cast<int>(Qel::SystemLanguage::Unknown); ++i) {
            names.emplace_back(Qel::SystemLanguageName(static_cast<Qel::SystemLanguage>(i)));
        }
        list->ClearOptions();
        list->AddOptions(names);
        list->onValueChanged.AddListener([self](int index) {
            if (UITest* panel = self.Get()) panel->ChangLanguage(index);
        });
    }
    if (eng::InputField* field = InputField_MiMa.Get()) {
        // Dots on the screen whatever the template says.
        field->contentType = eng::ContentType::Password;
        field->onEndEdit.AddListener([self](const std::string& text) {
            if (UITest* panel = self.Get()) panel->EnterPasswordComplete(text);
        });
    }
    auto bind = [&self](const eng::Ref<eng::Button>& button, void (UITest::*handler)()) {
        if (!button) return;
        Qel::AudioExtend::AddButtonEvent(button.Get(), [self, handler] {
            if (UITest* panel = self.Get()) (panel->*handler)();
        });
    };
    // This button folds the window and leaves the panel open, whereas the next two close the whole
    // panel.
    bind(But_Close, &UITest::CloseUIFrom);
    bind(But_Close2, &UITest::BtnClose1Click);
    bind(Btn_VerifyClose, &UITest::BtnClose1Click);
    bind(Btn_ShowBtn, &UITest::OnShowClick);
    bind(Btn_AddGold, &UITest::OnAddGoldClick);
    bind(Btn_AddAD, &UITest::OnAddAd);
    bind(Btn_AddLoginDay, &UITest::OnAddLoginDay);
    bind(Btn_ClearPlayerPre, &UITest::OnClearPlayerPre);
    if (eng::Toggle* toggle = Toggle_LookAD.Get()) {
        toggle->onValueChanged.AddListener([self](bool on) {
            if (UITest* panel = self.Get()) panel->OnLookADClick(on);
        });
    }
    if (EventManager* hub = EventManager::Instance()) {
        hub->UpdateGoldEvent.Add(this, &UITest::ShowGold);
        // Kept so that OnDestroy unsubscribes from the same hub that was joined here. Without a
        // hub at creation the reference stays empty, and the coin label is refreshed by UpdateShow
        // alone.
        hub_ = hub->ref<EventManager>();
    }
}

void UITest::OnDestroy() {
    if (EventManager* hub = hub_.Get()) hub->UpdateGoldEvent.Remove(this, &UITest::ShowGold);
    // Both tweens drive transforms that belong to the panel, so they are stopped before the base
    // class tears it down.
    foldTween_.Kill();
    dockTween_.Kill();
    Qel::UIBase::OnDestroy();
}

// --- showing ------------------------------------------------------------------------------------

void UITest::OnOpen() {
    SetActive(Btn_ShowBtn, false);
    // A panel closed while folded would otherwise come back as an empty screen.
    CanDrag = false;
    // CloseUIFrom leaves the window at scale 0 and inactive, possibly with its tween still
    // running. The tween is stopped first, since it would go on shrinking the window after the
    // scale is reset to 1.
    foldTween_.Kill();
    if (eng::SceneObject* window = Go_Operation.Get()) window->transform().SetLocalScale(eng::Vec3{1.0f});
    SetActive(Go_Operation, EnterPassCOmponlete);
    SetActive(Go_Verify, !EnterPassCOmponlete);
    UpdateShow();
}

void UITest::UpdateShow() {
    // Set without notifying, because the toggle's listener would otherwise write the value just
    // read back to Prefs.
    if (eng::Toggle* toggle = Toggle_LookAD.Get()) toggle->SetIsOnWithoutNotify(IsTest_LookAd());
    ShowLanguage();
    ShowGold();
    if (eng::Text* text = Text_AddLoginDay.Get()) text->text = std::to_string(Qel::QelData::CurLoginDay());
}

// Several languages can share one text column, so the shown column does not name a single option.
// The device language is preferred if it maps to that column; otherwise the loop takes the lowest
// enum value that does. If none matches, pick stays -1 and the list keeps its selection.
void UITest::ShowLanguage() {
    eng::Dropdown* list = Dropdown_Language.Get();
    const Qel::LanguageManager* manager = Qel::LanguageManager::Instance();
    if (!list || !manager) return;
    // The device's own language when it reads the shown column, else the first that does.
    const Qel::SystemLanguage device = Qel::SystemLanguageFromCode(eng::AppServices::DeviceLanguage());
    int pick = manager->ColumnOf(device) == manager->LanguageCustomType ? static_cast<int>(device) : -1;
    for (int i = 0; pick < 0 && i <= static_cast<int>(Qel::SystemLanguage::Unknown); ++i) {
        if (manager->ColumnOf(static_cast<Qel::SystemLanguage>(i)) == manager->LanguageCustomType) pick = i;
    }
    // The silent setter keeps ChangLanguage from running just because the list was brought up to
    // date.
    if (pick >= 0) list->SetValueWithoutNotify(pick);
}

void UITest::ShowGold() {
    if (eng::Text* text = Text_AddGold.Get()) text->text = DecimalText(ValueData::gold());
}

// --- password -----------------------------------------------------------------------------------

std::string UITest::PasswordHash(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : Sha256(text)) {
        // The high four bits go first, so byte 0x5b becomes "5b"; 32 bytes give 64 characters.
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xf]);
    }
    return out;
}

void UITest::EnterPasswordComplete(const std::string& text) {
    std::string expected = TestPasswordHash;
    // The setting may be written in either case of hex digits.
    for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (PasswordHash(text) == expected) {
        // Lives in the panel object and is not written to Prefs; OnOpen reads it to skip the
        // prompt on later opens.
        EnterPassCOmponlete = true;
        SetActive(Go_Operation, true);
        SetActive(Go_Verify, false);
        UpdateShow();
        return;
    }
    Qel::UITip::Show(kWrongPasswordTip);
    if (eng::InputField* field = InputField_MiMa.Get()) field->SetText("");
}

// --- actions ------------------------------------------------------------------------------------

void UITest::OnAddGoldClick() { ValueData::SetGold(ValueData::gold() + kAddGold); }

void UITest::OnAddAd() {
    // One call per ad, kAddAds in total, each adding to the counter for TaskType::adv.
    for (int i = 0; i < kAddAds; ++i) ValueData::AddCurSevenDayLoginReward(TaskType::adv);
}

void UITest::OnAddLoginDay() {
    Qel::QelData::SetCurLoginDay(Qel::QelData::CurLoginDay() + 1);
    // The day is read back from QelData, so the label shows what was actually stored. The panel
    // follows no event for it and must write the label here.
    if (eng::Text* text = Text_AddLoginDay.Get()) text->text = std::to_string(Qel::QelData::CurLoginDay());
}

void UITest::OnClearPlayerPre() {
    eng::Prefs::DeleteAll();
    eng::AppServices::Quit();
}

void UITest::OnLookADClick(bool on) { SetIsTest_LookAd(on); }

// Looks the language up by the option's text, not its index. The range check covers an empty or
// shortened list, and a text that matches no name ends up as Unknown.
void UITest::ChangLanguage(int index) {
    eng::Dropdown* list = Dropdown_Language.Get();
    if (!list || index < 0 || index >= static_cast<int>(list->options.size())) return;
    const std::string& name = list->options[static_cast<size_t>(index)];
    Qel::SystemLanguage language = Qel::SystemLanguage::Unknown;
    for (int i = 0; i <= static_cast<int>(Qel::SystemLanguage::Unknown); ++i) {
        if (Qel::SystemLanguageName(static_cast<Qel::SystemLanguage>(i)) == name) {
            language = static_cast<Qel::SystemLanguage>(i);
        }
    }
    if (Qel::LanguageManager* manager = Qel::LanguageManager::Instance()) manager->ChangeCurrentLanguage(language);
}

void UITest::BtnClose1Click() { Qel::UIManager::Instance().CloseCanvas(this); }

// --- folding and the floating button ------------------------------------------------------------

void UITest::OpenUIFrom() {
    if (eng::SceneObject* window = Go_Operation.Get()) {
        window->SetActive(true);
        // A fold still in progress would switch the window off when it completes, so it is stopped
        // before the unfold starts.
        foldTween_.Kill();
        window->transform().SetLocalScale(eng::Vec3{0.0f});
        foldTween_ = eng::Tween::Scale(window->transform(), 1.0f, kUnfoldSeconds);
    }
    SetActive(Btn_ShowBtn, false);
    CanDrag = false;
}

// The window is deactivated only once the shrink has finished, so that the animation stays
// visible. The button appears at once and starts docking meanwhile.
void UITest::CloseUIFrom() {
    CanDrag = true;
    if (eng::SceneObject* window = Go_Operation.Get()) {
        foldTween_.Kill();
        eng::Ref<eng::SceneObject> target = window->ref();
        foldTween_ = eng::Tween::Scale(window->transform(), 0.0f, kUnfoldSeconds).OnComplete([target] {
            if (eng::SceneObject* w = target.Get()) w->SetActive(false);
        });
    }
    SetActive(Go_Verify, false);
    SetActive(Btn_ShowBtn, true);
    UpdateShowBtnPos();
}

void UITest::OnShowClick() {
    OpenUIFrom();
    UpdateShow();
}

void UITest::UpdateShowBtnPos() {
    eng::RectTransform* rect = ShowBtnRectTransform.Get();
    if (!rect) return;
    // Local x is taken to be 0 at the middle of the reference width. With a width of 1080 and a
    // button 160 wide, h is 80, so the targets are -460 and 460 and the button's outer edge
    // touches the side. An x of exactly 0 goes left.
    const float x = rect->transform().localPosition().x;
    const float h = rect->rect().width * 0.5f;
    const float r = mCanvasScaler ? mCanvasScaler->referenceResolution.x : 1080.0f;
    dockTween_.Kill();
    dockTween_ = eng::Tween::LocalMoveX(rect->transform(), x <= 0 ? h - r / 2 : r / 2 - h, kDockSeconds);
}

void UITest::Update() { OutScreenHoldPos(); }

// Runs every frame from Update: a position on the screen is remembered, and one off the screen is
// replaced by the last remembered. This also limits drags, since OnDrag itself does no clamping.
void UITest::OutScreenHoldPos() {
    eng::RectTransform* rect = ShowBtnRectTransform.Get();
    if (!rect) return;
    if (JudgeOutScreen(*rect)) {
        rect->transform().SetPosition(Vector3Cache);
    } else {
        Vector3Cache = rect->transform().position();
    }
}

bool UITest::JudgeOutScreen(const eng::RectTransform& tran) const {
    // Measured in screen pixels through the canvas, so that it holds on every screen size, not
    // only where one canvas unit is one pixel.
    const eng::Canvas* canvas = gameObject()->GetComponent<eng::Canvas>();
    // Without a canvas the position cannot be converted, so it counts as on the screen.
    if (!canvas) return false;
    const eng::Vec2 p = canvas->WorldToScreen(tran.transform().position());
    const int halfWidth = eng::Screen::width() / 2;
    const int halfHeight = eng::Screen::height() / 2;
    // Shifts the origin to the screen's middle. On a 1080-pixel-wide screen halfWidth is 540, so
    // p.x = 0 gives -540 and p.x = 1080 gives 540, and both count as out.
    const float x = p.x - static_cast<float>(halfWidth);
    const float y = p.y - static_cast<float>(halfHeight);
    return x <= -halfWidth || x >= halfWidth || y <= -halfHeight || y >= halfHeight;
}

// --- pointer callbacks --------------------------------------------------------------------------

void UITest::OnPointerClick(eng::PointerEventData& e) {
    (void)e;
    // Only a folded panel unfolds: a tap on the open window's own background leaves it alone.
    if (IsDrag || !CanDrag) return;
    OpenUIFrom();
}

void UITest::OnBeginDrag(eng::PointerEventData& e) {
    (void)e;
    // Set even while the window is unfolded; OnDrag checks CanDrag separately before it moves
    // anything.
    IsDrag = true;
}

void UITest::OnDrag(eng::PointerEventData& e) {
    if (!CanDrag) return;
    eng::RectTransform* rect = ShowBtnRectTransform.Get();
    const eng::Canvas* canvas = gameObject()->GetComponent<eng::Canvas>();
    if (!rect || !canvas) return;
    // A docking tween left from the previous release would pull the button away from the pointer.
    dockTween_.Kill();
    const eng::Vec3 world = canvas->ScreenToWorld(e.position);
    // Only x and y follow the pointer; z is kept, so the button stays at its depth.
    rect->transform().SetPosition({world.x, world.y, rect->transform().position().z});
}

void UITest::OnEndDrag(eng::PointerEventData& e) {
    (void)e;
    // Cleared before docking, so that taps can unfold the panel again.
    IsDrag = false;
    UpdateShowBtnPos();
}

}  // namespace GameMain::Runtime
