#pragma once
// The level screen: shown while a level is played, over the board and holding the tray. Runs the
// level's countdown (blinking from 20 s, the level is lost at 0; level 0 has none), the level
// score with its running display, the combo multiplier (up to x9, a 5 s window between merges),
// the reward bar that pays a random reward every five merges, and the buttons of the four props
// (time, shuffle, explode, undo), the pause menu and the themes. Both clocks run only while the game
// is Underway. Its canvas is drawn by the main camera, so the tray's anchors are world points.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/UIBase.h"
#include "game/board/AssetsDataRandomRewards.h"
#include "game/board/LevelItem.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace GameMain::Runtime {

class UIGameMain_Frame;

class UIGameMain : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);
    using Qel::UIBase::OnOpen;

    // --- fixed tuning ---
    static constexpr int kMaxMultiple = 9;
    static constexpr float kInitComboCountdown = 5.0f;
    static constexpr int kRewardSumPro = 5;
    static constexpr float kBlinkFrom = 20.0f;  // seconds left from which the time blinks
    static constexpr float kTimePropSeconds = 60.0f;
    static constexpr int kPointsPerMerge = 10;
    static constexpr const char* kUndoSound = "撤回";
    static constexpr const char* kUndoEmptyCode = "30171";  // tip: nothing to undo
    static constexpr const char* kUndoBusyCode = "30172";   // tip: wait for the merge
    // Text codes of the level chip ("LEVEL {0}") and the score chip ("SCORE: {0}").
    static constexpr const char* kLevelCode = "30180";
    static constexpr const char* kScoreCode = "30181";
    // Every character the screen's counters are written with ("LEVEL 7", "SCORE: 120", "X3",
    // "09:59") in the current language, drawn into the glyph atlas ahead by the loading bar.
    static std::string CounterGlyphs();

    // --- panel life ---
    // Creation: "X1", the reward table, the tray, the five buttons.
    void Awake() override;
    // Before the first frame: the canvas goes to the main camera.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Subscribes the screen's seven handlers, starts the level's data, shows it, opens the tray.
    void OnOpen() override;
    // Leaves the seven subscriptions.
    void OnClose() override;

    // --- level data and display ---
    // Countdown, score, combo, reward bar and tray afresh for ValueData::CurrentSelectedLevel.
    void ResetLevelData();
    // Every text, bar, badge and theme picture.
    void UpdataAllShow();
    // A merge of three: sound, reward bar, score, combo.
    void MergoModel();
    // Leaving the level: closes the screen and empties the tray.
    void ExitGame();
    void UpdataCurTheme();
    void ChangeTheme();
    void UpdatePropRepeal();
    void UpdatePropTime();
    void UpdatePropExpolde();
    void UpdatePropUndo();
    void InitCountDown(float time);

    // --- buttons ---
    void OnTimeClick();
    void OnRefreshPosClick();
    void OnExplodeGetClick();
    // Sends the last item put in the tray back to the heap; on an empty tray or during a merge
    // only a tip says why not, and nothing is spent.
    void OnUndoClick();
    void OnReturnClick();
    void OnThemeClick();

    // --- clocks (each frame while Underway) ---
    void UpdateCountDown();
    void UpdateCombo();

    // --- steps of a merge ---
    void UpDateLevelSCORE();
    void AddCombo();
    void UpDateReward();
    void RandomReawrdCaculate();

    // --- a lost level ---
    // The banner with the text of `code` ("Time's up!", "Tray full!") pops in, the tray shakes
    // and its slots flash red; the banner stays until the level data starts afresh.
    void ShowFailReason(const std::string& code);
    static constexpr const char* kTimeUpCode = "30190";

    // Seconds as "mm:ss", or "hh:mm:ss" with isShowH; negative counts as 0.
    static std::string clockFormat(int time, bool isShowH);
    // The voice of a new multiplier (2..9); empty for any other value.
    static const char* ComboVoice(int combo);

    // --- layout (set in the template) ---
    eng::Ref<eng::Button> Btn_RefreshGet, Btn_TimeGet, Btn_ExplodeGet, Btn_UndoGet, Btn_Return, Btn_Theme;
    eng::Ref<eng::SceneObject> GO_RepealNumGet, GO_TimeNumGet, GO_ExpoldeNumGet, GO_UndoNumGet;
    // Shown instead of the count badge while a booster is at zero: a press offers it (optional).
    eng::Ref<eng::SceneObject> GO_RepealAdd, GO_TimeAdd, GO_ExpoldeAdd, GO_UndoAdd;
    eng::Ref<eng::Text> Text_RepealNum, Text_TimeNum, Text_ExplodeNum, Text_UndoNum;
    eng::Ref<eng::Text> Text_Time, Text_Level, Text_Score, Text_Multiple;
    eng::Ref<eng::Image> Img_MultiplePro, Img_RewardPro, Img_Frame, Img_Bottom;
    // The timer pill; it turns red while the time blinks (optional).
    eng::Ref<eng::Image> Img_TimeBg;
    // The pop in the middle of the screen on every combo step: the multiplier big, with stars in
    // the merged kind's colour (optional; its canvas group fades it).
    eng::Ref<eng::SceneObject> GO_ComboPop;
    eng::Ref<eng::Text> Text_ComboPop;
    // The banner that says why a level is lost, before the result panel (optional).
    eng::Ref<eng::SceneObject> GO_FailBanner;
    eng::Ref<eng::Text> Text_FailBanner;

    // --- state ---
    eng::Ref<UIGameMain_Frame> mFrame;
    LevelItem CurrentData;
    float CountDown = 99.0f;
    eng::TweenHandle blinkTweenCountDown;  // empty while the time does not blink
    int Combo = 1;
    float ComboCountdown = kInitComboCountdown;
    // Merges counted towards the start of a combo; carried into the next level on purpose.
    int eliminatecount = 0;
    float TempScore = 0.0f;  // the score now shown; runs after the stored score
    std::string StrBuild;
    int RewardCurPro = 0;
    std::shared_ptr<AssetsDataRandomRewards> RandomRewardsData;

private:
    void Subscribe(bool on);
    // ValueData::CurrentSelectedLevel, asked again only after the store was written: the
    // countdown needs it every frame, the store changes a few times a level.
    int SelectedLevel();
    void SetBlink(bool on);
    void ShowComboPop();
    void ShowScore(long score);
    // The level's number and `score` in the current language.
    void ShowLevelAndScore(long score);
    void ChangeLanguage() override;
    void FillRewardBar(float amount, float seconds);

    bool subscribed_ = false;
    int selectedLevel_ = 0;
    uint64_t selectedLevelRevision_ = 0;  // the store revision it was read at; 0: not read
    eng::TweenHandle scoreTween_;
    std::string scorePattern_;  // the score chip's text, "SCORE: {0}", in the current language
    eng::TweenHandle scorePunch_, multiplePunch_, comboPop_, failBanner_;
};

}  // namespace GameMain::Runtime
