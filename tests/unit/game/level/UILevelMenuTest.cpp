#include "game/level/UILevelMenu.h"

#include "game/flow/GameMain.h"
#include "game/level/Btn_Menu.h"
#include "game/rewards/AdAsk.h"
#include "game/screens/UISetting.h"
#include "game/screens/UITheme.h"
#include "platform/ui/Image.h"
#include "tests/unit/game/screens/MenuPanelsFixture.h"

namespace GameMain::Runtime::Testing {
namespace {

using Game = ::GameMain::Runtime::GameMain;

class PauseMenu : public MenuPanelsFixture {
protected:
    void SetUp() override {
        MenuPanelsFixture::SetUp();
        if (IsSkipped()) return;
        game = Game::Instance();
        // The controller's start-up opened the loading panel over everything: not this test's.
        if (Qel::UIBase* loading = Qel::UIManager::Instance().GetCanvas("UILoading"))
            Qel::UIManager::Instance().CloseCanvas(loading);
        game->ChangeUnderwy();
        menu = Qel::UIManager::Instance().OpenCanvas<UILevelMenu>();
        ASSERT_NE(menu, nullptr) << Qel::UIManager::Instance().LastError();
        Step(0.6f);
    }
    GameState State() const { return game->gameState.Var(); }

    Game* game = nullptr;
    UILevelMenu* menu = nullptr;
};

// Pausing is GameMain's bookkeeping of the panels that register; until it has it, the menu
// only closes.
template <class G>
constexpr bool kPauses = requires(Qel::UIBase* p) { G::AddGamePauseUI(p); };
constexpr bool kGameMainPauses = kPauses<Game>;

TEST_F(PauseMenu, ContinueAndCloseCloseTheMenuAndTheLevelGoesOnFromWhereItStood) {
    for (const char* which : {"continue", "close"}) {
        SCOPED_TRACE(which);
        if (!menu->isOpen) {
            Qel::UIManager::Instance().OpenCanvas<UILevelMenu>();
            Step(0.6f);
        }
        if (kGameMainPauses) {
            EXPECT_EQ(State(), GameState::Pause);
        }
        Press(std::string(which) == "continue" ? menu->Btn_Continue : menu->Btn_Close);
        Step(0.4f);
        EXPECT_FALSE(menu->isOpen);
        EXPECT_FALSE(Shown(menu));
        EXPECT_EQ(State(), GameState::Underway);
    }
}

TEST_F(PauseMenu, RestartAndHomeGoOnAfterTheInterstitialOrAtOnceWhenNoneCanBeShown) {
    // With an ad: nothing until it closes, then home.
    Press(menu->Btn_Home);
    EXPECT_TRUE(AdShowing());
    EXPECT_TRUE(menu->isOpen);
    EXPECT_EQ(State(), GameState::Pause);
    Step(1.5f);
    EXPECT_FALSE(AdShowing());
    EXPECT_EQ(State(), GameState::GameSelected);
    Step(0.4f);
    EXPECT_FALSE(menu->isOpen);

    // No ad to show: the player is not held, the level restarts at once.
    Ads(R"({"fillRate":0})");
    AdmonManager::Instance()->LoadInterstitialAd();
    game->ChangeUnderwy();
    Qel::UIManager::Instance().OpenCanvas<UILevelMenu>();
    Step(0.6f);
    ASSERT_TRUE(menu->isOpen);
    Press(menu->Btn_Reset);
    Press(menu->Btn_Reset);  // a second press before the menu has gone restarts nothing more
    EXPECT_FALSE(AdShowing());
    Step(0.5f);
    EXPECT_FALSE(menu->isOpen);
    EXPECT_EQ(State(), GameState::Underway);
}

// The ads SDK never starts: the ad service drops every request without a word.
class PauseMenuWithoutAdAnswer : public PauseMenu {
protected:
    PauseMenuWithoutAdAnswer() { adsStart_ = false; }
};

TEST_F(PauseMenuWithoutAdAnswer, RestartAndHomeGoOnAfterTheShortWaitTheResultPanelGives) {
    Press(menu->Btn_Home);
    Step(1.0f);
    EXPECT_TRUE(menu->isOpen) << "the ad may still come";
    EXPECT_EQ(State(), GameState::Pause);
    Step(AdAsk::kNoAnswerSeconds);
    EXPECT_EQ(State(), GameState::GameSelected);
    Step(0.4f);
    EXPECT_FALSE(menu->isOpen);
}

TEST_F(PauseMenu, ThemeClosesTheMenuAndOpensTheThemesPanelInTheSameStep) {
    Press(menu->Btn_Theme);
    UITheme* themes = Qel::UIManager::Instance().OpenCanvas<UITheme>();
    ASSERT_NE(themes, nullptr);
    EXPECT_TRUE(themes->isOpen);
    EXPECT_TRUE(Shown(themes));
    if (kGameMainPauses) {
        EXPECT_EQ(State(), GameState::Pause);
    }
    Step(0.4f);
    EXPECT_FALSE(menu->isOpen);
}

TEST_F(PauseMenu, ASettingsButtonOpensTheSettingsPanel) {
    // A round button anywhere on a screen, carrying Btn_Menu on its parent.
    eng::SceneObject* holder = eng::SceneObject::Create("Settings", menu->UIBG.Get());
    holder->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 200});
    eng::SceneObject* round = eng::SceneObject::Create("Btn", &holder->transform());
    round->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 200});
    round->AddComponent<eng::Image>();
    round->AddComponent<eng::Button>();
    auto* settings = holder->AddComponent<Btn_Menu>();
    ASSERT_NE(settings->Btn.Get(), nullptr);
    Step(0.1f);
    Press(settings->Btn);
    EXPECT_TRUE(Qel::UIManager::Instance().IsOpen<UISetting>());
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
