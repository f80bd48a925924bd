/*
 * Starts the game, leads it from panel to panel and level to level, and holds its state. Awake
 * credits the day's login, loads the level table and ends at the loading panel; LaunchGame and
 * SelectedGame lead to the level choice, and StarGame to play. GameWin or GameFail ends a level,
 * and ResetGameLevel or NextLevel starts the board again after a short delay. UIManager reports
 * opened and closed panels, and ChangeUnderwy lets play go on only while GamePauseUIBases is
 * empty.
 */
#include "game/flow/GameMain.h"

#include <algorithm>
#include <array>

#include "framework/AudioManager.h"
#include "framework/MonoExtension.h"
#include "framework/UIBase.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "framework/UITip.h"
#include "game/board/AssetsDataRandomRewards.h"
#include "game/board/CameraManager.h"
#include "game/board/InitialObjectManager.h"
#include "hub/EventManager.h"
#include "game/data/QelData.h"
#include "game/data/TaskType.h"
#include "game/data/ValueData.h"
#include "game/level/UIGameMain.h"
#include "game/level/UIGetProp.h"
#include "game/rewards/BubbleItem.h"
#include "game/rewards/Btn_Gold.h"
#include "game/rewards/PointManager.h"
#include "game/rewards/UIBubble.h"
#include "game/rewards/UICloseAnAccount.h"
#include "game/screens/ThemeManager.h"
#include "game/screens/UIEvaluate.h"
#include "game/screens/UILoading.h"
#include "game/screens/UISelectedLevel.h"
#include "game/screens/UITheme.h"
#include "game/screens/UITitle.h"
#include "platform/core/Assert.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "services/AdmonManager.h"
#include "services/AppflysManager.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(GameMain, "GameMain");

namespace {

constexpr const char* kStartSound = "游戏开始前准备音效";
// The restart and next-level steps wait this long so that the pause is announced first.
constexpr float kLevelStepDelay = 0.02f;

void PlayStartSound() {
    if (Qel::AudioManager* audio = Qel::AudioManager::Instance()) audio->PlaySoundNormal(kStartSound);
}

void RaiseResetLevelData() {
    EventManager* events = EventManager::Instance();
    if (events && !events->ResetLevelData.Empty()) events->ResetLevelData.Raise();
}

}  // namespace

GameMain::~GameMain() = default;

void GameMain::Reflect(eng::Reflector& r) {
    r.Ref("BgPanelMaterial", &GameMain::BgPanelMaterial);
    r.Ref("Tran_Wall", &GameMain::Tran_Wall);
    r.Ref("WallRight", &GameMain::WallRight);
    r.Ref("WallLeft", &GameMain::WallLeft);
}

// --- start-up ---

void GameMain::Awake() {
    Serve();
    eng::Time::SetTargetFrameRate(60);
    eng::Log::Info("限制刷新率：" + std::to_string(eng::Time::targetFrameRate()));
    if (AdmonManager* ads = AdmonManager::Instance()) ads->Init();
    if (Qel::AudioManager* audio = Qel::AudioManager::Instance()) audio->SetInit();
    Qel::UIManager& ui = Qel::UIManager::Instance();
    uITitle = eng::Ref<UITitle>(ui.OpenCanvas<UITitle>());
    iBubble = eng::Ref<UIBubble>(ui.OpenCanvas<UIBubble>());
    Qel::QelData::Init();
    // After Init: the start is credited to the day it works out, not to the one stored before it.
    ValueData::AddCurSevenDayLoginReward(TaskType::Login);
    TableLevel = AssetsDataRandomRewards::Load();
    GenerateObject = gameObject()->GetComponentInChildren<InitialObjectManager>(true);
    // The walls keep colliding but are not drawn.
    if (Tran_Wall)
        for (eng::MeshRenderer* renderer : Tran_Wall->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true))
            renderer->SetEnabled(false);
    // Added before LoadGame, so that panels opened from there on can pause the game. OnDestroy has
    // to remove the same three handlers.
    Qel::UIManager::CloseUIArges.Add(this, &GameMain::CloseUIArges);
    Qel::UIManager::OpenUIArges.Add(this, &GameMain::OpenUIArges);
    EventManager::Instance()->UpdateCurTheme.Add(this, &GameMain::ChangeBG);
    LoadGame();
    IsGameWin = true;
    ChangeWallBoundray();
}

void GameMain::Update() {
    // Writes the disk refused wait in memory, so play goes on; the player should still know.
    if (toldCannotSave_ || !eng::Prefs::WritesPending()) return;
    // Not cleared when a later write succeeds, so a store that fails again and again gives one
    // message and not one in every frame.
    toldCannotSave_ = true;
    Qel::UITip::Show(Qel::LanguageManager::Instance()->GetText(std::to_string(kCannotSaveTipCode)));
}

void GameMain::OnDestroy() {
    // These two events are static and outlive this component, so its handlers must go before it
    // does. EventManager may already be gone at this point, hence the test below.
    Qel::UIManager::CloseUIArges.Remove(this, &GameMain::CloseUIArges);
    Qel::UIManager::OpenUIArges.Remove(this, &GameMain::OpenUIArges);
    if (EventManager* events = EventManager::Instance()) events->UpdateCurTheme.Remove(this, &GameMain::ChangeBG);
    StopServing();
    MonoSingleton<GameMain>::OnDestroy();
}

// --- the road of a level ---

void GameMain::LoadGame() { Qel::UIManager::Instance().OpenCanvas<UILoading>(); }

void GameMain::LaunchGame() {
    Qel::UIManager::Instance().OpenCanvas("BalloonPanel");
    SelectedGame();
}

// Readies the panels that a level will show. CheckGuideComplete(1) is true while tutorial 1 is
// still pending, so the guide panel is prepared only for a player who has yet to do it.
void GameMain::PrepareLevelScreen() {
    Qel::UIManager& ui = Qel::UIManager::Instance();
    ui.PrepareCanvas(Qel::UIManager::PanelName<UIGameMain>(), UIGameMain::CounterGlyphs());
    // A new player's first level is the guided one.
    if (Qel::QelData::CheckGuideComplete(1)) ui.PrepareCanvas("Guide_ClickItem", "");
}

void GameMain::SelectedGame() {
    Qel::UIManager::Instance().OpenCanvas<UISelectedLevel>();
    EventManager* events = EventManager::Instance();
    if (!events->ExitGame.Empty()) events->ExitGame.Raise();
    // Set last: opening the panel above can reach OpenUIArges and set Pause, which would otherwise
    // replace GameSelected.
    ChangeGameSelected();
}

void GameMain::StarGame() {
    PlayStartSound();
    Qel::UIManager::Instance().OpenCanvas<UIGameMain>();
    ChangeBG();
    if (InitialObjectManager* board = GenerateObject.Get()) board->StarGame(ValueData::CurrentSelectedLevel());
    ChangeUnderwy();
}

void GameMain::GameWin() {
    ChangeGameOver();
    ValueData::AddCurSevenDayLoginReward(TaskType::Win);
    // Set before the result panel opens, so that code run by the opening sees this level's outcome
    // and not the last one.
    IsGameWin = true;
    Qel::UIManager::Instance().OpenCanvas<UICloseAnAccount>();
}

void GameMain::GameFail() {
    ValueData::AddCurSevenDayLoginReward(TaskType::Win);  // a lost level counts like a won one
    IsGameWin = false;
    if (AppflysManager* events = AppflysManager::Instance()) events->GameFaile(ValueData::CurrentSelectedLevel(), "");
    ChangeGameOver();
    // The level screen shows why first ("Time's up!", "Tray full!"); the result panel follows,
    // unless the level was left in between.
    eng::Ref<GameMain> self = ref<GameMain>();
    // The lambda holds a Ref and not a bare this, because the component can be destroyed during
    // the wait; Get() then gives null and the step is dropped. The delayed steps of ResetGameLevel
    // and NextLevel work the same way.
    Qel::MonoExtension::Instance()->Delay(kFailReasonSeconds, [self] {
        Qel::UIManager& ui = Qel::UIManager::Instance();
        GameMain* game = self.Get();
        // The last test keeps a result panel that is already open from being opened a second time.
        if (!game || !ui.IsOpen<UIGameMain>() || ui.IsOpen<UICloseAnAccount>()) return;
        ui.OpenCanvas<UICloseAnAccount>(Qel::UIArgs{});
        // The result panel pauses the game as it opens; a lost level stays over under it.
        game->ChangeGameOver();
    });
}

void GameMain::ResetGameLevel() {
    ChangeGamePause();
    PlayStartSound();
    eng::Ref<GameMain> self = ref<GameMain>();
    Qel::MonoExtension::Instance()->Delay(kLevelStepDelay, [self] {
        GameMain* game = self.Get();
        if (!game) return;
        RaiseResetLevelData();
        if (InitialObjectManager* board = game->GenerateObject.Get()) board->StarGame(ValueData::CurrentSelectedLevel());
        game->ChangeUnderwy();
        eng::Prefs::SaveBackup();  // a level completed: its outcome is the copy a spoilt store comes back from
    });
}

void GameMain::NextLevel() {
    ChangeGamePause();
    PlayStartSound();
    eng::Ref<GameMain> self = ref<GameMain>();
    Qel::MonoExtension::Instance()->Delay(kLevelStepDelay, [self] {
        GameMain* game = self.Get();
        if (!game) return;
        // Must be stored before StarGame below reads it: after level 4 the board starts with 5. At
        // kMaxLevel the setter clamps 1000001 back to 1000000, so that level starts again.
        ValueData::SetCurrentSelectedLevel(ValueData::CurrentSelectedLevel() + 1);
        ValueData::SetCurrentMaxLevel(ValueData::CurrentMaxLevel() + 1);
        RaiseResetLevelData();
        if (InitialObjectManager* board = game->GenerateObject.Get()) board->StarGame(ValueData::CurrentSelectedLevel());
        game->ChangeUnderwy();
        eng::Prefs::SaveBackup();
    });
    Qel::UIManager& ui = Qel::UIManager::Instance();
    // Opens at once, while the level step still waits. If UITheme is listed in GamePauseUIType,
    // that step cannot resume play while the panel is open; closing it does. The rating panel may
    // follow from level 3 on.
    ui.OpenCanvas<UITheme>(Qel::UIArgs{});
    // Reads the level just finished: the increment comes with the delayed step.
    if (ValueData::CurrentSelectedLevel() > 2 && ValueData::PromptEvaluation() <= 0)
        ui.OpenCanvas<UIEvaluate>(Qel::UIArgs{});
}

// --- state ---

void GameMain::ChangeUnderwy() {
    // Callers may ask for Underway at any time, but an open pausing panel wins: the state stays as
    // it is, and CloseUIArges asks again when a panel closes.
    if (GamePauseUIBases.empty()) gameState.SetVar(GameState::Underway);
}
void GameMain::ChangeGamePause() { gameState.SetVar(GameState::Pause); }
void GameMain::ChangeGameOver() { gameState.SetVar(GameState::Over); }
void GameMain::ChangeGameSelected() { gameState.SetVar(GameState::GameSelected); }

// --- pausing panels ---

void GameMain::OpenUIArges(Qel::UIBase* obj) {
    if (obj) {
        // typeid gives the object's actual class, which must itself be in GamePauseUIType; a class
        // derived from a listed one does not match. A null obj is kept out, since typeid would
        // throw on it.
        const std::type_index type(typeid(*obj));
        if (std::find(GamePauseUIType.begin(), GamePauseUIType.end(), type) != GamePauseUIType.end())
            GamePauseUIBases.push_back(eng::Ref<Qel::UIBase>(obj));
    }
    // Also runs for a panel that is not listed: while a pausing one is open, each further opening
    // sets Pause again, even over a state such as Over.
    if (!GamePauseUIBases.empty()) ChangeGamePause();
}

void GameMain::CloseUIArges(Qel::UIBase* uI) {
    // A panel destroyed with the scene can no longer close: drop its entries too.
    std::erase_if(GamePauseUIBases, [](const eng::Ref<Qel::UIBase>& p) { return !p; });
    auto it = std::find_if(GamePauseUIBases.begin(), GamePauseUIBases.end(),
                           [uI](const eng::Ref<Qel::UIBase>& p) { return p.Get() == uI; });
    // Takes out one entry per close, as each opening added one. With two pausing panels open, the
    // first close leaves one entry and the state as it is; the second empties the list and play
    // goes on.
    if (it != GamePauseUIBases.end()) GamePauseUIBases.erase(it);
    ChangeUnderwy();
}

// --- props ---

void GameMain::OnRefreshPosClick() {
    ValueData::AddCurSevenDayLoginReward(TaskType::prop);
    if (InitialObjectManager* board = GenerateObject.Get()) board->OnRefreshPosClick();
}

void GameMain::OnExplodeClick(const std::string& modelName, int count) {
    if (InitialObjectManager* board = GenerateObject.Get()) board->OnExplodeClick(modelName, count);
    ValueData::AddCurSevenDayLoginReward(TaskType::prop);
}

Qel::UIBase* GameMain::OfferProp(RewardType kind) { return UIGetProp::OfferOne(kind); }

// --- tables, pictures, places ---

LevelItem GameMain::GetLevelTable(int currentShowLevel) const {
    HEAP_ASSERT(TableLevel, "GameMain has no level table: fix AssetsData/AssetsDataRandomRewards (see the log)");
    return TableLevel->GetLevelTable(currentShowLevel);
}

void GameMain::ChangeBG() {
    eng::MeshRenderer* panel = BgPanelMaterial.Get();
    ThemeManager* themes = ThemeManager::Instance();
    if (!panel || !themes) return;
    const std::shared_ptr<eng::Sprite>& bg = themes->CurrentItem().Bg;
    if (!bg || !bg->texture) return;  // logged where the theme was loaded
    eng::Material& material = panel->material();
    // Runs at each StarGame and theme change, so an unchanged picture is not cut again. A material
    // without a texture would equal the null that lock() gives for a texture that is gone, hence
    // the separate mainTexture test.
    if (paintedBg_.lock() == bg && material.mainTexture() && material.mainTexture() == paintedBgTexture_.lock()) return;
    // A texture of the picture's own size: its block of the source, shared when that is all of it.
    std::shared_ptr<eng::Texture> texture =
        eng::Texture::Block(bg->texture, static_cast<int>(bg->rect.x), static_cast<int>(bg->rect.y),
                            static_cast<int>(bg->rect.width), static_cast<int>(bg->rect.height));
    // Leaves both painted records as they were, so the next call tries again.
    if (!texture) return;
    material.SetTexture("_MainTex", texture);
    paintedBg_ = bg;
    paintedBgTexture_ = texture;
}

void GameMain::ChangeWallBoundray() {
    if (CameraManager* cameras = CameraManager::Instance()) cameras->FrameHeap();
}

eng::Vec3 GameMain::GetBtn_GoldPos(bool isUICamera) const {
    PointManager* points = PointManager::Instance();
    return points ? points->goldPoint(isUICamera) : eng::Vec3{0.0f};
}

void GameMain::GetMainCameraToUICameraPos(eng::Vec3& v) const { v = Qel::UIManager::Instance().MainCameraToUICameraPos(v); }

// --- bubbles ---

eng::Ref<BubbleItem> GameMain::CreateBubbleReward(InitialObjectItem* item) {
    // The returned Ref is empty when the bubble panel is gone, so callers must test it before use.
    UIBubble* bubbles = iBubble.Get();
    return bubbles ? eng::Ref<BubbleItem>(bubbles->GetBubble(item)) : eng::Ref<BubbleItem>();
}

void GameMain::RecycleBubble(BubbleItem* bubble) {
    if (UIBubble* bubbles = iBubble.Get(); bubbles && bubble) bubbles->Recycle(bubble);
}

}  // namespace GameMain::Runtime
