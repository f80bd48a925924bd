/*
 * Runs the level screen: it shows level, score, combo, countdown and prop stock, and turns merges
 * and button presses into changes of them. Merge events from the EventManager drive the score, the
 * combo and the reward bar, while Update runs the combo and countdown clocks only when the game
 * state is Underway. The level score and the prop stock live in ValueData; the screen keeps only
 * the running values it animates. Opening subscribes to the events and resets the level data
 * before the tray frame opens, and closing or destroying the screen unsubscribes. A lost countdown
 * goes out through LevelRoad::GameFail.
 */
#include "game/level/UIGameMain.h"

#include <cmath>
#include <cstdio>

#include "framework/AudioExtend.h"
#include "framework/AudioManager.h"
#include "framework/LanguageManager.h"
#include "framework/MonoExtension.h"
#include "framework/UITip.h"
#include "framework/UIManager.h"
#include "game/board/InitialObjectManager.h"
#include "game/data/ValueData.h"
#include "game/level/UIGameMain_Frame.h"
#include "game/level/UIGetProp.h"
#include "game/level/UILevelMenu.h"
#include "game/rewards/GetGoldPanel.h"
#include "game/rewards/UICloseAnAccount.h"
#include "game/road/LevelRoad.h"
#include "game/screens/ThemeManager.h"
#include "game/screens/UITheme.h"
#include "hub/EventManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(UIGameMain, "UIGameMain");

namespace {

constexpr const char* kMergeSound = "物品合成";
constexpr const char* kScoreSound = "分数增加";
constexpr const char* kTimeUpLog = "提示用户使用道具";
constexpr float kBlinkScale = 1.08f;
// The combo pop: grows from kComboPopFrom to kComboPopSize with an overshoot, holds, swells a
// little as it fades.
constexpr float kComboPopFrom = 0.4f, kComboPopSize = 1.6f, kComboPopOut = 1.8f;
// One pop lasts 0.25 + 0.45 + 0.25 = 0.95 s, just inside the 1 s after which ShowComboPop removes
// its star burst.
constexpr float kComboPopIn = 0.25f, kComboPopHold = 0.45f, kComboPopFade = 0.25f;
constexpr const char* kLowTimeOutline = "#8E231D";
// One way only: the blink runs back and forth, so a full beat takes 0.6 s.
constexpr float kBlinkSeconds = 0.3f;
constexpr float kScoreRunSeconds = 1.0f;
constexpr float kRewardFillSeconds = 1.0f;
constexpr float kRewardEmptySeconds = 0.2f;
constexpr float kRewardDrawEmptySeconds = 0.5f;
constexpr const char* kTimerPill = "UI/Level/timer_pill";
constexpr const char* kTimerPillRed = "UI/Level/timer_pill_red";

// An empty reference is skipped, so callers need not check whether the panel has the text.
void SetText(const eng::Ref<eng::Text>& text, std::string value) {
    if (eng::Text* t = text.Get()) t->text = std::move(value);
}

void SetAlpha(eng::Text& text, float alpha) { text.color.a = alpha; }

// A changed number punches: up to 1.2 and back in 0.2 s. One punch per text at a time.
void Punch(const eng::Ref<eng::Text>& text, eng::TweenHandle& punch) {
    eng::Text* t = text.Get();
    if (!t) return;
    // The running punch has to stop first, or two sequences would drive the same scale. Setting
    // the scale to 1 then makes each punch start from rest and not from wherever the last one was
    // cut off.
    punch.Kill();
    eng::Transform& tr = t->transform();
    tr.SetLocalScale(eng::Vec3{1.0f});
    punch = eng::Tween::Sequence()
                .Append(eng::Tween::Scale(tr, 1.2f, 0.1f))
                .Append(eng::Tween::Scale(tr, 1.0f, 0.1f))
                .SetLink(*t);
}

// A short floating message in the current language.
void ShowTip(const char* code) {
    // The tip layer is made on first need. Without a language manager there is no text to show, so
    // the tip is dropped.
    Qel::LanguageManager* language = Qel::LanguageManager::Instance();
    Qel::UITip* tips = Qel::UITip::Instance();
    if (!tips) tips = Qel::UITip::CreateLayer();
    if (language && tips) tips->Open(language->GetText(code));
}

// The prop offer popup, opened with no argument and no owner, then told what to offer.
UIGetProp* OpenPropOffer() { return Qel::UIManager::Instance().PopupOpenCanvas<UIGetProp>(Qel::UIArg{}, nullptr); }

}  // namespace

// The strings are the names the references are registered under, odd spellings such as
// "GO_ExpoldeNumGet" included. They have to agree with the panel's data, so correct a spelling in
// both places or in neither.
void UIGameMain::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Btn_RefreshGet", &UIGameMain::Btn_RefreshGet);
    r.Ref("Btn_TimeGet", &UIGameMain::Btn_TimeGet);
    r.Ref("Btn_ExplodeGet", &UIGameMain::Btn_ExplodeGet);
    r.Ref("Btn_UndoGet", &UIGameMain::Btn_UndoGet);
    r.Ref("Btn_Return", &UIGameMain::Btn_Return);
    r.Ref("Btn_Theme", &UIGameMain::Btn_Theme);
    r.Ref("GO_RepealNumGet", &UIGameMain::GO_RepealNumGet);
    r.Ref("GO_TimeNumGet", &UIGameMain::GO_TimeNumGet);
    r.Ref("GO_ExpoldeNumGet", &UIGameMain::GO_ExpoldeNumGet);
    r.Ref("GO_UndoNumGet", &UIGameMain::GO_UndoNumGet);
    r.Ref("GO_RepealAdd", &UIGameMain::GO_RepealAdd);
    r.Ref("GO_TimeAdd", &UIGameMain::GO_TimeAdd);
    r.Ref("GO_ExpoldeAdd", &UIGameMain::GO_ExpoldeAdd);
    r.Ref("GO_UndoAdd", &UIGameMain::GO_UndoAdd);
    r.Ref("Text_RepealNum", &UIGameMain::Text_RepealNum);
    r.Ref("Text_TimeNum", &UIGameMain::Text_TimeNum);
    r.Ref("Text_ExplodeNum", &UIGameMain::Text_ExplodeNum);
    r.Ref("Text_UndoNum", &UIGameMain::Text_UndoNum);
    r.Ref("Text_Time", &UIGameMain::Text_Time);
    r.Ref("Text_Level", &UIGameMain::Text_Level);
    r.Ref("Text_Score", &UIGameMain::Text_Score);
    r.Ref("Text_Multiple", &UIGameMain::Text_Multiple);
    r.Ref("Img_MultiplePro", &UIGameMain::Img_MultiplePro);
    r.Ref("Img_RewardPro", &UIGameMain::Img_RewardPro);
    r.Ref("Img_Frame", &UIGameMain::Img_Frame);
    r.Ref("Img_Bottom", &UIGameMain::Img_Bottom);
    r.Ref("Img_TimeBg", &UIGameMain::Img_TimeBg);
    r.Ref("GO_ComboPop", &UIGameMain::GO_ComboPop);
    r.Ref("Text_ComboPop", &UIGameMain::Text_ComboPop);
    r.Ref("GO_FailBanner", &UIGameMain::GO_FailBanner);
    r.Ref("Text_FailBanner", &UIGameMain::Text_FailBanner);
}

// --- panel life ------------------------------------------------------------------------------

void UIGameMain::Awake() {
    Qel::UIBase::Awake();
    SetText(Text_Multiple, "X1");
    RandomRewardsData = AssetsDataRandomRewards::Load();
    mFrame = gameObject()->GetComponentInChildren<UIGameMain_Frame>(true);
    if (!mFrame) eng::Log::Error("UIGameMain: no UIGameMain_Frame under \"" + gameObject()->name() + "\"");
    // The click handlers hold this reference and ask it again at each click, so a click that
    // arrives after the screen is gone does nothing.
    eng::Ref<UIGameMain> self = this;
    auto bind = [&self](const eng::Ref<eng::Button>& button, void (UIGameMain::*handler)()) {
        // A button the panel does not have is passed over; the others still get their handlers.
        if (!button) return;
        Qel::AudioExtend::AddButtonEvent(button.Get(), [self, handler] {
            if (UIGameMain* screen = self.Get()) (screen->*handler)();
        });
    };
    bind(Btn_TimeGet, &UIGameMain::OnTimeClick);
    bind(Btn_RefreshGet, &UIGameMain::OnRefreshPosClick);
    bind(Btn_ExplodeGet, &UIGameMain::OnExplodeGetClick);
    bind(Btn_UndoGet, &UIGameMain::OnUndoClick);
    bind(Btn_Return, &UIGameMain::OnReturnClick);
    bind(Btn_Theme, &UIGameMain::OnThemeClick);
}

void UIGameMain::Start() {
    // The tray's anchors need world positions in front of the board, so the main camera draws
    // this canvas instead of the UI camera.
    eng::Canvas* canvas = GetComponent<eng::Canvas>();
    eng::Camera* camera = eng::Camera::main();
    // With no canvas or no main camera the canvas keeps the settings it came with.
    if (!canvas || !camera) return;
    canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->UpdatePlacement();
}

void UIGameMain::OnDestroy() {
    // Does nothing when OnClose has unsubscribed already; it matters when the screen is destroyed
    // while still open.
    Subscribe(false);
    blinkTweenCountDown.Kill();
    scoreTween_.Kill();
    scorePunch_.Kill();
    multiplePunch_.Kill();
    comboPop_.Kill();
    failBanner_.Kill();
    Qel::UIBase::OnDestroy();
}

void UIGameMain::OnOpen() {
    // Opening twice without a close adds no second set of handlers, because Subscribe ignores a
    // request for the state it is in. A doubled set would count each merge twice.
    Subscribe(true);
    ResetLevelData();
    UpdataAllShow();
    // Comes after ResetLevelData, which has already reset the frame for the level about to run.
    if (UIGameMain_Frame* frame = mFrame.Get()) frame->OnOpen(this);
}

void UIGameMain::OnClose() {
    Qel::UIBase::OnClose();
    Subscribe(false);
}

// Adds or removes all the event handlers as one set. A new event needs a line in both branches, or
// its handler would stay behind after the screen closes.
void UIGameMain::Subscribe(bool on) {
    if (on == subscribed_) return;
    EventManager* hub = EventManager::Instance();
    if (!hub) return;
    // Set only once the hub is found, so a call made without a hub leaves the flag as it was and a
    // later call can still do the work.
    subscribed_ = on;
    if (on) {
        hub->UpdatePropRepeal.Add(this, &UIGameMain::UpdatePropRepeal);
        hub->UpdatePropTime.Add(this, &UIGameMain::UpdatePropTime);
        hub->UpdatePropExplode.Add(this, &UIGameMain::UpdatePropExpolde);
        hub->UpdatePropUndo.Add(this, &UIGameMain::UpdatePropUndo);
        hub->ModelMergo.Add(this, &UIGameMain::MergoModel);
        hub->ExitGame.Add(this, &UIGameMain::ExitGame);
        hub->UpdateCurTheme.Add(this, &UIGameMain::UpdataCurTheme);
        hub->ResetLevelData.Add(this, &UIGameMain::ResetLevelData);
    } else {
        hub->UpdatePropRepeal.Remove(this, &UIGameMain::UpdatePropRepeal);
        hub->UpdatePropTime.Remove(this, &UIGameMain::UpdatePropTime);
        hub->UpdatePropExplode.Remove(this, &UIGameMain::UpdatePropExpolde);
        hub->UpdatePropUndo.Remove(this, &UIGameMain::UpdatePropUndo);
        hub->ModelMergo.Remove(this, &UIGameMain::MergoModel);
        hub->ExitGame.Remove(this, &UIGameMain::ExitGame);
        hub->UpdateCurTheme.Remove(this, &UIGameMain::UpdataCurTheme);
        hub->ResetLevelData.Remove(this, &UIGameMain::ResetLevelData);
    }
}

void UIGameMain::Update() {
    LevelRoad* road = LevelRoad::Instance();
    // Both clocks stand still in any other state, so a pausing panel costs the player neither time
    // nor combo.
    if (!road || road->gameState.Var() != GameState::Underway) return;
    UpdateCombo();
    UpdateCountDown();
}

// --- level data and display ------------------------------------------------------------------

void UIGameMain::ResetLevelData() {
    // When the road or its table is missing, CurrentData keeps the row it had and the countdown
    // below starts from that row's levelTime.
    if (LevelRoad* road = LevelRoad::Instance(); road && road->TableLevel)
        CurrentData = road->GetLevelTable(ValueData::CurrentSelectedLevel());
    CountDown = static_cast<float>(CurrentData.levelTime);
    ValueData::SetCurrentLevelScore(0);
    // Merges counted towards a reward do not carry over from one level to the next.
    RewardCurPro = 0;
    // A score still running from the last level would write its old total over the new 0.
    scoreTween_.Kill();
    TempScore = 0.0f;
    // A combo of 1 is the resting state: UpdateCombo returns at once there, so the full bar set
    // below stays full until a merge raises the combo.
    Combo = 1;
    ComboCountdown = kInitComboCountdown;
    if (eng::Image* bar = Img_MultiplePro.Get()) bar->fillAmount = 1.0f;
    if (UIGameMain_Frame* frame = mFrame.Get()) frame->ResetLevelData();
    failBanner_.Kill();
    if (eng::SceneObject* banner = GO_FailBanner.Get()) banner->SetActive(false);
    // Last, so that the texts and bars are drawn from the values just reset.
    UpdataAllShow();
}

// Looks up both language texts, but keeps the score's pattern in scorePattern_, so that ShowScore
// can fill in a new number each frame without another lookup.
void UIGameMain::ShowLevelAndScore(long score) {
    if (Qel::LanguageManager* language = Qel::LanguageManager::Instance()) {
        SetText(Text_Level, language->GetText(kLevelCode, std::to_string(ValueData::CurrentSelectedLevel())));
        scorePattern_ = language->GetText(kScoreCode);
    }
    ShowScore(score);
}

std::string UIGameMain::CounterGlyphs() {
    // The fixed characters serve the multiple ("X3"), the numbers and the clock ("02:05"). The
    // level and score texts add those of the current language, so the result differs after a
    // language change.
    std::string glyphs = "X0123456789:";
    if (Qel::LanguageManager* language = Qel::LanguageManager::Instance())
        glyphs += language->GetText(kLevelCode) + language->GetText(kScoreCode);
    return glyphs;
}

// Uses the number on display, not the stored total, so a language change while the score counts up
// does not make it jump to the end.
void UIGameMain::ChangeLanguage() { ShowLevelAndScore(std::lround(TempScore)); }

void UIGameMain::UpdataAllShow() {
    ShowLevelAndScore(ValueData::CurrentLevelScore());
    FillRewardBar(static_cast<float>(RewardCurPro) / kRewardSumPro, kRewardFillSeconds);
    SetText(Text_Multiple, "X" + std::to_string(Combo));
    ChangeTheme();
    UpdatePropRepeal();
    UpdatePropTime();
    UpdatePropExpolde();
    UpdatePropUndo();
}

// Starts a fill towards `amount` (0 empty, 1 full) from what the bar shows now; without a bar it
// does nothing.
void UIGameMain::FillRewardBar(float amount, float seconds) {
    if (eng::Image* bar = Img_RewardPro.Get()) eng::UiTween::Fill(*bar, amount, seconds);
}

void UIGameMain::ExitGame() {
    Qel::UIManager::Instance().CloseCanvas(this);
    if (UIGameMain_Frame* frame = mFrame.Get()) frame->ResetLevelData();
}

void UIGameMain::UpdataCurTheme() { ChangeTheme(); }

void UIGameMain::ChangeTheme() {
    // One of the two pictures is enough to go on; the theme is looked up only if there is
    // something to paint.
    if (!Img_Frame && !Img_Bottom) return;
    ThemeManager* themes = ThemeManager::Instance();
    if (!themes) return;
    const AssetsThemeItem& theme = themes->CurrentItem();
    if (eng::Image* frame = Img_Frame.Get()) frame->SetSprite(theme.Frame);
    if (eng::Image* bottom = Img_Bottom.Get()) bottom->SetSprite(theme.Bottom);
}

namespace {

// The count badge and the add sign trade places: a stock of 3 shows the badge with "3" and hides
// the sign, a stock of 0 hides the badge and shows the sign.
void ShowStock(int stock, const eng::Ref<eng::Text>& count, const eng::Ref<eng::SceneObject>& badge,
               const eng::Ref<eng::SceneObject>& add) {
    SetText(count, std::to_string(stock));
    if (eng::SceneObject* b = badge.Get()) b->SetActive(stock > 0);
    if (eng::SceneObject* a = add.Get()) a->SetActive(stock <= 0);
}

}  // namespace

void UIGameMain::UpdatePropRepeal() { ShowStock(ValueData::propRefreshPos(), Text_RepealNum, GO_RepealNumGet, GO_RepealAdd); }
void UIGameMain::UpdatePropTime() { ShowStock(ValueData::propTime(), Text_TimeNum, GO_TimeNumGet, GO_TimeAdd); }
void UIGameMain::UpdatePropExpolde() { ShowStock(ValueData::propExplode(), Text_ExplodeNum, GO_ExpoldeNumGet, GO_ExpoldeAdd); }
void UIGameMain::UpdatePropUndo() { ShowStock(ValueData::propUndo(), Text_UndoNum, GO_UndoNumGet, GO_UndoAdd); }

// Writes the clock text at once, because Update would not refresh it while the game is not
// Underway.
void UIGameMain::InitCountDown(float time) {
    CountDown = time;
    SetText(Text_Time, clockFormat(static_cast<int>(CountDown), false));
}

// --- countdown ---------------------------------------------------------------------------------

int UIGameMain::SelectedLevel() {
    // Revision 0 means no store: each call asks, and the store's facade reports the misuse.
    const uint64_t revision = eng::Prefs::Revision();
    // While the revision stays the same the kept level is returned, which spares the countdown a
    // read of the store every frame.
    if (revision == 0 || revision != selectedLevelRevision_) {
        selectedLevel_ = ValueData::CurrentSelectedLevel();
        selectedLevelRevision_ = revision;
    }
    return selectedLevel_;
}

void UIGameMain::UpdateCountDown() {
    // Level 0 is the tutorial: it has no countdown, and shows no empty timer. (The tutorial
    // board turns the level to 0 after the screen has opened.)
    const bool counting = SelectedLevel() != 0;
    // The active state is compared first, so SetActive is called only when it would change
    // something.
    if (eng::Image* pill = Img_TimeBg.Get(); pill && pill->gameObject()->activeSelf() != counting)
        pill->gameObject()->SetActive(counting);
    if (!counting) return;
    // The tween itself is the flag for blinking, so SetBlink runs once per crossing of kBlinkFrom
    // and not every frame. The second branch covers a time prop that lifts the countdown above the
    // limit again.
    const bool blinking = blinkTweenCountDown.IsActive();
    if (CountDown <= kBlinkFrom && !blinking) SetBlink(true);
    else if (CountDown > kBlinkFrom && blinking) SetBlink(false);

    // Tested before the subtraction, so the loss comes one running frame after the clock reaches
    // zero. With 0.010 s left and a 0.016 s frame the value becomes -0.006 and the clock reads
    // 00:00; the next Underway frame lands here. A time prop used in between still keeps the level
    // alive.
    if (CountDown <= 0.0f) {
        CountDown = 0.0f;
        SetText(Text_Time, clockFormat(0, false));
        eng::Log::Warning(kTimeUpLog);
        // The reason goes up before GameFail, which opens the result panel 1.2 s later; the banner
        // needs 0.35 s of that to grow.
        ShowFailReason(kTimeUpCode);
        if (LevelRoad* road = LevelRoad::Instance()) road->GameFail();
        return;
    }
    CountDown -= eng::Time::deltaTime();
    // The cast drops the fraction, so 59.9 s reads 00:59.
    SetText(Text_Time, clockFormat(static_cast<int>(CountDown), false));
}

void UIGameMain::SetBlink(bool on) {
    eng::Text* text = Text_Time.Get();
    eng::Image* pill = Img_TimeBg.Get();
    // The handle is cleared as well as killed, because UpdateCountDown reads it to tell whether
    // the blink is on.
    blinkTweenCountDown.Kill();
    blinkTweenCountDown = eng::TweenHandle{};
    if (text) SetAlpha(*text, 1.0f);
    // The low time beats: the pill swells and settles. Fading the digits would leave them pink
    // on red, unreadable just when the time matters.
    eng::Transform* beating = pill ? &pill->transform() : text ? &text->transform() : nullptr;
    // A killed beat can stop anywhere between 1 and 1.08; without this the pill would keep that
    // size after the blink ends.
    if (beating) beating->SetLocalScale(eng::Vec3{1.0f});
    if (on && beating) {
        // Minus one loop means no end: the beat goes on until SetBlink kills it or the screen
        // goes.
        blinkTweenCountDown = eng::Tween::Scale(*beating, kBlinkScale, kBlinkSeconds)
                                  .SetEase(eng::Ease::InOutSine)
                                  .SetLoops(-1, eng::LoopType::Yoyo)
                                  .SetLink(*this);
    }
    if (pill) {
        if (auto sprite = eng::Resources::Load<eng::Sprite>(on ? kTimerPillRed : kTimerPill)) pill->SetSprite(sprite);
        // Dark brown on the cream pill; white with a deep red outline on the red one (white on
        // the pill's face 4.7:1 at its lightest, on the outline 8.7:1).
        if (text) {
            const eng::Color ink = eng::Color::FromHex(on ? "#FFFFFF" : "#4A3426");
            // Only the ink changes; the alpha set to 1 above is carried over.
            text->color = {ink.r, ink.g, ink.b, text->color.a};
            text->effectColor = eng::Color::FromHex(on ? kLowTimeOutline : "#FFF6E6");
        }
    }
}

// Marks the tray through ShowFull and then grows the banner from 0.3 to full size with a slight
// overshoot. Without a banner the tray part still happens. Nothing here hides the banner again;
// ResetLevelData does that for the next run.
void UIGameMain::ShowFailReason(const std::string& code) {
    if (UIGameMain_Frame* frame = mFrame.Get()) frame->ShowFull();
    eng::SceneObject* banner = GO_FailBanner.Get();
    if (!banner) return;
    if (Qel::LanguageManager* language = Qel::LanguageManager::Instance()) SetText(Text_FailBanner, language->GetText(code));
    failBanner_.Kill();
    banner->SetActive(true);
    eng::Transform& t = banner->transform();
    t.SetLocalScale(eng::Vec3{0.3f});
    failBanner_ = eng::Tween::Scale(t, 1.0f, 0.35f).SetEase(eng::Ease::OutBack).SetLink(*this);
}

// Splits whole seconds into two-digit fields: 125 without hours gives "02:05", 3725 with hours
// gives "01:02:05".
std::string UIGameMain::clockFormat(int time, bool isShowH) {
    // A negative time would put minus signs into the fields, so it reads as zero.
    if (time < 0) time = 0;
    const int h = time / 3600;
    const int m = (time - 3600 * h) / 60;
    const int s = time % 60;
    char buffer[32];
    if (isShowH) std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", h, m, s);
    else std::snprintf(buffer, sizeof buffer, "%02d:%02d", m, s);
    return buffer;
}

// --- a merge: score, combo, reward bar ---------------------------------------------------------

void UIGameMain::MergoModel() {
    if (Qel::AudioManager* audio = Qel::AudioManager::Instance()) audio->PlaySoundNormal(kMergeSound);
    ++eliminatecount;
    UpDateReward();
    // The score is added before the combo grows, so a merge pays the multiple that was on display
    // when it happened. Starting from a count of 0 and a combo of 1, four merges in one run pay 1,
    // 1, 2 and 3 times kPointsPerMerge.
    UpDateLevelSCORE();
    // The first merge of a run only counts; from the second on, each merge raises the combo.
    if (eliminatecount > 1) AddCombo();
}

void UIGameMain::UpDateLevelSCORE() {
    const int score = ValueData::CurrentLevelScore() + Combo * kPointsPerMerge;
    // The stored score jumps to the new total at once; only the text takes a second to catch up.
    // Code that needs the true score reads ValueData, not TempScore.
    ValueData::SetCurrentLevelScore(score);
    if (Qel::AudioManager* audio = Qel::AudioManager::Instance()) audio->PlaySoundNormal(kScoreSound);
    Punch(Text_Score, scorePunch_);
    // A new run starts from TempScore, where the killed one stopped. With the text at 14 and a new
    // total of 30 it counts on from 14, without a step back.
    scoreTween_.Kill();
    eng::Ref<UIGameMain> self = this;
    // Both callbacks go through the reference, so a step after the screen is gone reads 0 and
    // writes nothing.
    scoreTween_ = eng::Tween::To<float>([self] { return self ? self->TempScore : 0.0f; },
                                        [self](float v) {
                                            if (UIGameMain* screen = self.Get()) {
                                                screen->TempScore = v;
                                                screen->ShowScore(std::lround(v));
                                            }
                                        },
                                        static_cast<float>(score), kScoreRunSeconds)
                      .SetLink(*this);
}

void UIGameMain::ShowScore(long score) {
    // Runs every frame while the score counts up: the text is built in kept memory.
    StrBuild.assign(scorePattern_);
    char digits[24];
    // 24 characters hold any 64-bit number with its sign and the closing zero (21 at most). A
    // failed print gives an empty number, not a huge length.
    const int n = std::snprintf(digits, sizeof digits, "%ld", score);
    Qel::LanguageManager::Fill(StrBuild, std::string_view(digits, n > 0 ? static_cast<size_t>(n) : 0));
    SetText(Text_Score, StrBuild);
}

const char* UIGameMain::ComboVoice(int combo) {
    static constexpr const char* kVoices[] = {"voice_good",         "voice_great",       "voice_excellent",
                                              "voice_Amazing",      "voice_unbelievable", "voice_Extraordinary",
                                              "voice_Spectacular",  "voice_Awesome"};
    // The list starts at combo 2, so 2 gives "voice_good" and 3 gives "voice_great"; other values
    // give an empty name. With eight voices kMaxMultiple must not go above 9, or the index would
    // run past the list.
    if (combo < 2 || combo > kMaxMultiple) return "";
    return kVoices[combo - 2];
}

void UIGameMain::AddCombo() {
    // At the top multiple the number, the voice and the punch stay as they are, but the merge
    // still restarts the combo's time and shows the pop.
    if (Combo < kMaxMultiple) {
        ++Combo;
        if (Qel::AudioManager* audio = Qel::AudioManager::Instance()) audio->PlaySoundNormal(ComboVoice(Combo));
        SetText(Text_Multiple, "X" + std::to_string(Combo));
        Punch(Text_Multiple, multiplePunch_);
    }
    ComboCountdown = kInitComboCountdown;
    ShowComboPop();
}

void UIGameMain::ShowComboPop() {
    eng::SceneObject* pop = GO_ComboPop.Get();
    if (!pop) return;
    // Also stops the old pop's closing callback, which would otherwise switch the new pop off
    // partway through.
    comboPop_.Kill();
    SetText(Text_ComboPop, "\u00D7" + std::to_string(Combo));
    pop->SetActive(true);
    eng::Transform& t = pop->transform();
    t.SetLocalScale(eng::Vec3{kComboPopFrom});
    eng::CanvasGroup* group = pop->GetComponent<eng::CanvasGroup>();
    // The last pop faded to 0, so the group has to be made visible again.
    if (group) group->alpha = 1.0f;
    eng::Ref<eng::SceneObject> handle = pop;
    comboPop_ = eng::Tween::Sequence()
                    .Append(eng::Tween::Scale(t, kComboPopSize, kComboPopIn).SetEase(eng::Ease::OutBack))
                    .AppendInterval(kComboPopHold)
                    .Append(eng::Tween::Scale(t, kComboPopOut, kComboPopFade).SetEase(eng::Ease::InQuad));
    // Join runs the fade beside the tween appended last, the final swell. It has to stay between
    // that tween and the callback below, which hides the pop only after both have ended.
    if (group) comboPop_.Join(eng::UiTween::Fade(*group, 0.0f, kComboPopFade));
    comboPop_.AppendCallback([handle] {
                 if (eng::SceneObject* live = handle.Get()) live->SetActive(false);
             })
        .SetLink(*this);
    // The stars: the tray's merge effect, bigger, in the colour of the kind that merged.
    UIGameMain_Frame* frame = mFrame.Get();
    // Without the tray frame or its merge effect the pop shows without stars.
    if (!frame || !frame->MergoParticle.asset) return;
    eng::SceneObject* burst = eng::Instantiate(*frame->MergoParticle.asset);
    // The burst is an object of its own in the world, placed where the pop is, so it does not take
    // part in the pop's scaling and fading.
    burst->transform().SetPosition(t.position());
    if (auto* stars = burst->GetComponent<eng::ParticleSystem>()) {
        const eng::Color color = frame->LastMergeColor;
        eng::ParticleSettings settings = eng::ParticleSettings::MergePuff(color);
        settings.burstCount = 22;
        settings.size *= 2.2f;
        settings.speed *= 1.8f;
        settings.lifetime = 0.8f;
        stars->SetSettings(settings);
        stars->Play();
    }
    eng::Ref<eng::SceneObject> stars = burst;
    // One second outlasts the 0.8 s lifetime set above. The reference is checked because the burst
    // may have been destroyed in the meantime.
    Qel::MonoExtension::Instance()->Delay(1.0f, [stars] {
        if (eng::SceneObject* live = stars.Get()) eng::SceneObject::Destroy(live);
    });
}

void UIGameMain::UpdateCombo() {
    if (Combo == 1) return;
    ComboCountdown -= eng::Time::deltaTime();
    // When the time runs out the whole combo is lost, not one step of it. The merge count goes
    // back to 0 too, so the next merge is a first one again and raises nothing.
    if (ComboCountdown <= 0.0f) {
        Combo = 1;
        eliminatecount = 0;
        SetText(Text_Multiple, "X1");
        ComboCountdown = kInitComboCountdown;
    }
    // The bar shows the share of time left, so half the time gives half a bar. After a reset the
    // countdown is whole again and the bar jumps to full.
    if (eng::Image* bar = Img_MultiplePro.Get()) bar->fillAmount = ComboCountdown / kInitComboCountdown;
}

void UIGameMain::UpDateReward() {
    ++RewardCurPro;
    eng::Image* bar = Img_RewardPro.Get();
    eng::Ref<UIGameMain> self = this;
    auto filled = [self] {
        UIGameMain* screen = self.Get();
        // Runs at the end of each merge's fill, but only a full count pays. A level reset during
        // the fill sets the count to 0, and the reward is then not drawn.
        if (!screen || screen->RewardCurPro < kRewardSumPro) return;
        ValueData::AddCurSevenDayLoginReward(TaskType::box);
        // Cleared before the draw, so another fill that ends later finds 0 and cannot pay for the
        // same merges again.
        screen->RewardCurPro = 0;
        screen->RandomReawrdCaculate();
        // Needed here because RandomReawrdCaculate can return before it empties the bar itself.
        screen->FillRewardBar(0.0f, kRewardEmptySeconds);
    };
    // The reward waits for the bar's one-second fill, so the player sees it full first.
    if (bar) eng::UiTween::Fill(*bar, static_cast<float>(RewardCurPro) / kRewardSumPro, kRewardFillSeconds).OnComplete(filled);
    // Without a bar there is no fill to wait for; the count still pays.
    else filled();
}

void UIGameMain::RandomReawrdCaculate() {
    Qel::UIManager& ui = Qel::UIManager::Instance();
    // While UICloseAnAccount is open nothing is drawn, so no claim popup opens over it.
    if (ui.IsOpen<UICloseAnAccount>()) return;
    if (!RandomRewardsData || RandomRewardsData->Items.empty()) return;
    const std::vector<RandomRewards_Item>& items = RandomRewardsData->Items;
    // A weighted draw: the loop adds up the weights and takes the first row whose running total
    // reaches r. With weights 10, 30 and 60 and r = 25 the totals run 10, 40, so the second row
    // wins. If the weights add up to 0, r is 0 and the first row is taken.
    const int r = RandomRewardsData->SumWeight > 0 ? eng::Random::Range(0, RandomRewardsData->SumWeight) : 0;
    const RandomRewards_Item* chosen = &items.front();
    int total = 0;
    for (const RandomRewards_Item& item : items) {
        total += item.mWeight;
        if (total >= r) {
            chosen = &item;
            break;
        }
    }
    FillRewardBar(0.0f, kRewardDrawEmptySeconds);
    if (chosen->mRewardType != RewardType::gold) return;
    // The amount goes in as the opening argument; SetRV can only follow once the popup exists, and
    // is skipped if none opened.
    if (GetGoldPanel* claim = ui.PopupOpenCanvas<GetGoldPanel>(Qel::UIArg{chosen->mNum}, nullptr)) claim->SetRV(true);
}

// --- buttons -----------------------------------------------------------------------------------

void UIGameMain::OnTimeClick() {
    // With no stock the click opens an offer for one prop and changes nothing else; the other
    // three props do the same.
    if (ValueData::propTime() <= 0) {
        if (UIGetProp* offer = OpenPropOffer()) offer->OpenTime(1);
        return;
    }
    // Added to what is left, not to the level's full time. If this lifts the countdown above
    // kBlinkFrom, UpdateCountDown ends the blink on its next run.
    CountDown += kTimePropSeconds;
    ValueData::AddCurSevenDayLoginReward(TaskType::prop);
    ValueData::SetPropTime(ValueData::propTime() - 1);
}

void UIGameMain::OnRefreshPosClick() {
    if (ValueData::propRefreshPos() <= 0) {
        if (UIGetProp* offer = OpenPropOffer()) offer->OpenReset(1);
        return;
    }
    if (LevelRoad* road = LevelRoad::Instance()) road->OnRefreshPosClick();
    ValueData::SetPropRefreshPos(ValueData::propRefreshPos() - 1);
}

void UIGameMain::OnExplodeGetClick() {
    if (ValueData::propExplode() <= 0) {
        if (UIGetProp* offer = OpenPropOffer()) offer->OpenExplode(1);
        return;
    }
    // Handed to the tray frame, which supplies the kind and the count, so the prop is spent when
    // the frame calls back and not at the click. It captures nothing of the screen and does not
    // depend on it being alive.
    auto spend = [](const std::string& kind, int count) {
        if (LevelRoad* road = LevelRoad::Instance()) road->OnExplodeClick(kind, count);
        ValueData::SetPropExplode(ValueData::propExplode() - 1);
    };
    if (UIGameMain_Frame* frame = mFrame.Get()) frame->OnExplodeGetClick(spend);
    else spend(std::string(), 0);
}

void UIGameMain::OnUndoClick() {
    UIGameMain_Frame* frame = mFrame.Get();
    // A missing frame counts as an empty tray, so the code below the check can use `frame` without
    // testing it again.
    const UIGameMain_Frame::UndoCheck check = frame ? frame->CheckUndo() : UIGameMain_Frame::UndoCheck::Empty;
    // Checked before the stock, so a player without the prop is not offered one while there is
    // nothing to undo or the tray is busy.
    if (check != UIGameMain_Frame::UndoCheck::Ready) {
        ShowTip(check == UIGameMain_Frame::UndoCheck::Busy ? kUndoBusyCode : kUndoEmptyCode);
        return;
    }
    if (ValueData::propUndo() <= 0) {
        if (UIGetProp* offer = OpenPropOffer()) offer->OpenUndo(1);
        return;
    }
    // The frame may still refuse; the sound, the task progress and the spending follow only an
    // undo that took place.
    if (!frame->OnRepealClick()) return;
    if (Qel::AudioManager* audio = Qel::AudioManager::Instance()) audio->PlaySoundNormal(kUndoSound);
    ValueData::AddCurSevenDayLoginReward(TaskType::prop);
    ValueData::SetPropUndo(ValueData::propUndo() - 1);
}

void UIGameMain::OnReturnClick() { Qel::UIManager::Instance().OpenCanvas<UILevelMenu>(); }

void UIGameMain::OnThemeClick() { Qel::UIManager::Instance().OpenCanvas<UITheme>(); }

}  // namespace GameMain::Runtime
