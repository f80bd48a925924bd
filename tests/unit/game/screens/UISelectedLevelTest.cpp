#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "game/data/ValueData.h"
#include "game/screens/ThemeManager.h"
#include "game/screens/UITitle.h"
#include "game/screens/UISelected_LevelItem.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/systems/StandardSystems.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime::test {
namespace {

using UISelectedLevelTest = ScreensFixture;

// What a card shows: its level, "locked" behind the cover, "" for an empty slot.
std::string Shows(const eng::Ref<UISelected_LevelItem>& slot) {
    const UISelected_LevelItem* card = slot.Get();
    if (!card) return "";
    std::string text = card->Text_level->text;
    if (card->Unlock->activeSelf()) text += " locked";
    // The locked and unlocked covers must be opposites, so a card that shows both or neither fails
    // here, whichever test asked for it.
    EXPECT_NE(card->Unlock->activeSelf(), card->NotUnlock->activeSelf()) << text;
    return text;
}

std::vector<std::string> Carousel(const UISelectedLevel& panel) {
    // Index 0 is the left card, 1 the middle and 2 the right; with level 3 selected the result
    // reads "Level - 2", "Level - 3", "Level - 4".
    return {Shows(panel.Items[0]), Shows(panel.Items[1]), Shows(panel.Items[2])};
}

// Models of a card that have been dropped in (active under its drop parent).
int DroppedOn(const eng::Ref<UISelected_LevelItem>& slot) {
    const UISelected_LevelItem* card = slot.Get();
    if (!card) return 0;
    int shown = 0;
    const eng::Transform& parent = *card->Tran_Dropdown.Get();
    // Models that wait for their turn are already children but inactive, so childCount alone would
    // count them too early.
    for (int i = 0; i < parent.childCount(); ++i) shown += parent.GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    return shown;
}

// Returns the index of the active marker, or -1 when none is lit. A panel at rest gives 1, and a
// move to the right gives 2 until it ends.
int LitPoint(const UISelectedLevel& panel) {
    int lit = -1;
    for (size_t i = 0; i < panel.PointList.size(); ++i) {
        if (panel.PointList[i]->gameObject()->activeSelf()) {
            EXPECT_EQ(lit, -1) << "one marker at a time";
            lit = static_cast<int>(i);
        }
    }
    return lit;
}

// Invokes the click listeners directly, without a pointer or a hit test, so even a hidden button
// can be pressed. Tests use this to check the panel's own limits and not just the button's
// visibility.
void Press(const eng::Ref<eng::Button>& button) { button->onClick.Invoke(); }

// An element's rectangle on the screen, in pixels.
eng::Rect OnScreen(const eng::SceneObject& element) {
    eng::Vec3 corners[4];
    element.GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
    const eng::Canvas* canvas = element.GetComponentInParent<eng::Canvas>()->rootCanvas();
    // Corners 0 and 2 lie on a diagonal. Taking the minimum and maximum gives a positive width and
    // height whichever way the screen's axes run.
    const eng::Vec2 a = canvas->WorldToScreen(corners[0]), b = canvas->WorldToScreen(corners[2]);
    const eng::Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return eng::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST_F(UISelectedLevelTest, OpeningBuildsTheCarouselFromTheStoredLevels) {
    struct Case {
        int maxLevel, selected;
        std::vector<std::string> shown;
        int storedAfter;
    };
    // With 5 as the highest level, a stored 9 is pulled back to 5 and a stored 0 up to 1, and the
    // corrected value is written back. The card after the highest level is locked, and the slot
    // left of level 1 stays empty.
    const Case cases[] = {
        {5, 3, {"Level - 2", "Level - 3", "Level - 4"}, 3},
        {5, 9, {"Level - 4", "Level - 5", "Level - 6 locked"}, 5},
        {5, 0, {"", "Level - 1", "Level - 2"}, 1},
        {1, 1, {"", "Level - 1", "Level - 2 locked"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxLevel) + "/" + std::to_string(c.selected));
        TestSelectedLevel* panel = OpenLevelSelect(c.maxLevel, c.selected);
        ASSERT_NE(panel, nullptr) << Qel::UIManager::Instance().LastError();
        panel->OnOpen();  // every open rebuilds; the panel is already open after the first case
        EXPECT_EQ(Carousel(*panel), c.shown);
        EXPECT_EQ(ValueData::CurrentSelectedLevel(), c.storedAfter);
        EXPECT_EQ(LitPoint(*panel), 1);
    }
}

TEST_F(UISelectedLevelTest, TheMiddleCardsModelsDropInOneEveryThreeTenthsOfASecond) {
    TestSelectedLevel* panel = OpenLevelSelect(5, 3);
    ASSERT_NE(panel, nullptr);
    const int setSize = static_cast<int>(panel->TemplateModel2D.size());
    // With a single model the last step below would be zero seconds long and the interval would go
    // untested.
    ASSERT_GT(setSize, 1);
    // The first model is due at 0.3 s: none at 0.25 s, one at 0.35 s. The last is due at 0.3 s
    // times the set size, and the final check falls 0.05 s after that.
    Step(0.25f);
    EXPECT_EQ(DroppedOn(panel->Items[1]), 0);
    Step(0.1f);
    EXPECT_EQ(DroppedOn(panel->Items[1]), 1);
    Step(0.3f * (setSize - 1));
    EXPECT_EQ(DroppedOn(panel->Items[1]), setSize);
    EXPECT_EQ(DroppedOn(panel->Items[0]) + DroppedOn(panel->Items[2]), 0) << "only the middle card has models";
}

TEST_F(UISelectedLevelTest, MovingRightPastTheLastLevelShowsALockedCardThatCannotBePlayed) {
    TestSelectedLevel* panel = OpenLevelSelect(5, 5);
    ASSERT_NE(panel, nullptr);
    Step(2);
    Press(panel->Btn_RightLevel);
    EXPECT_EQ(LitPoint(*panel), 2) << "the side of the press, during the move";
    Step(0.35f);
    EXPECT_EQ(LitPoint(*panel), 1);
    EXPECT_EQ(Carousel(*panel), (std::vector<std::string>{"Level - 5", "Level - 6 locked", "Level - 7 locked"}));
    // The selection may stand one past the highest level, on the locked card, and it is stored as
    // such.
    EXPECT_EQ(ValueData::CurrentSelectedLevel(), 6);
    Step(2);
    EXPECT_TRUE(panel->Items[1]->model2D.empty());
    EXPECT_EQ(DroppedOn(panel->Items[1]), 0);

    // On the locked card both buttons must do nothing: no start, no close and no step on to level
    // 7. Half a second would be enough for a move to finish if one had begun.
    Press(panel->Btn_PlayNew);
    Press(panel->Btn_RightLevel);
    Step(0.5f);
    EXPECT_EQ(panel->starts, 0);
    EXPECT_TRUE(panel->isOpen);
    EXPECT_EQ(ValueData::CurrentSelectedLevel(), 6);
    EXPECT_EQ(Carousel(*panel)[1], "Level - 6 locked");
}

TEST_F(UISelectedLevelTest, TheLockedCardsPadlockStaysInSightAndClearOfTheArrows) {
    // A tall screen shows a side card's inner edge, a wide one all of it.
    for (auto [width, height] : {std::pair{1920, 1080}, std::pair{1080, 1920}}) {
        eng::Screen::SetSize(width, height);
        TestSelectedLevel* panel = OpenLevelSelect(5, 5);
        ASSERT_NE(panel, nullptr);
        // On the second pass the panel is still open from the first, so the rebuild for the new
        // screen size is asked for directly.
        panel->OnOpen();
        Step(0.5f);
        const UISelected_LevelItem& aside = *panel->Items[2].Get();
        ASSERT_TRUE(aside.Unlock->activeSelf());
        const eng::Rect lock = OnScreen(*aside.Img_Lock->gameObject());
        const eng::Rect arrow = OnScreen(*panel->Btn_RightLevel->gameObject());
        const eng::Rect card = OnScreen(*aside.Img_Theme->gameObject());
        EXPECT_FALSE(lock.Overlaps(arrow)) << width << "x" << height << ": the arrow covers the side card's padlock";
        // On a narrow screen the card runs past the edge, so the limit is whichever comes first,
        // the card's right side or the screen's.
        EXPECT_LE(lock.xMax(), std::min(card.xMax(), static_cast<float>(width))) << width << "x" << height;
        EXPECT_GE(lock.x, card.x) << width << "x" << height;
        EXPECT_FALSE(aside.Text_Lock->activeSelf()) << "the arrow and the screen's edge cut the side card's hint";
    }
    // The screen keeps the 1080 x 1920 size of the loop's last pass from here on.
    TestSelectedLevel* panel = OpenLevelSelect(5, 5);

    Press(panel->Btn_RightLevel);
    Step(0.5f);
    const UISelected_LevelItem& middle = *panel->Items[1].Get();
    EXPECT_TRUE(middle.Text_Lock->activeSelf());
    EXPECT_EQ(middle.Img_Lock->localPosition().x, 0.0f) << "centred on the middle card";
    EXPECT_FALSE(panel->Btn_RightLevel->gameObject()->activeSelf()) << "nothing to the right of the locked level";
    Press(panel->Btn_LeftLevel);
    Step(0.5f);
    EXPECT_TRUE(panel->Btn_RightLevel->gameObject()->activeSelf());
    // After the move back, level 6 is the side card again, so its padlock has to leave the centred
    // place it had in the middle.
    EXPECT_FALSE(OnScreen(*panel->Items[2]->Img_Lock->gameObject()).Overlaps(OnScreen(*panel->Btn_RightLevel->gameObject())))
        << "the padlock moved back aside with its card";
}

TEST_F(UISelectedLevelTest, MovingLeftFromALockedCardReturnsNoModelSet) {
    TestSelectedLevel* panel = OpenLevelSelect(5, 5);
    ASSERT_NE(panel, nullptr);
    Press(panel->Btn_RightLevel);
    Step(0.5f);
    // Level 5's set is the one entry in the pool; the locked level 6 now in the middle took none.
    const size_t pooled = panel->Model2DGoPool.size();
    ASSERT_EQ(pooled, 1u) << "level 5's set went back when it left the middle";
    Press(panel->Btn_LeftLevel);
    Step(0.2f);
    // Level 5 came back to the middle and takes the pooled set when its move ends.
    Step(0.2f);
    EXPECT_EQ(Carousel(*panel), (std::vector<std::string>{"Level - 4", "Level - 5", "Level - 6 locked"}));
    // Level 5 took the single pooled set. If the locked card had handed back an empty set on
    // leaving the middle, the pool would still hold an entry here.
    EXPECT_TRUE(panel->Model2DGoPool.empty());
    EXPECT_FALSE(panel->Items[1]->model2D.empty());
    EXPECT_TRUE(panel->Items[2]->model2D.empty());
}

TEST_F(UISelectedLevelTest, MovingLeftToLevelOneLeavesTheLeftCarrierEmptyHidesTheArrowAndStopsThere) {
    TestSelectedLevel* panel = OpenLevelSelect(5, 2);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Btn_LeftLevel->gameObject()->activeSelf());
    Press(panel->Btn_LeftLevel);
    Step(0.4f);
    EXPECT_EQ(Carousel(*panel), (std::vector<std::string>{"", "Level - 1", "Level - 2"}));
    EXPECT_FALSE(panel->Btn_LeftLevel->gameObject()->activeSelf()) << "nothing lies left of level 1";
    // The arrow is hidden by now, but Press still reaches its listener, so this checks that the
    // panel itself refuses to go below level 1.
    Press(panel->Btn_LeftLevel);
    Step(0.4f);
    EXPECT_EQ(Carousel(*panel), (std::vector<std::string>{"", "Level - 1", "Level - 2"}));
    EXPECT_EQ(ValueData::CurrentSelectedLevel(), 1);
    EXPECT_EQ(LitPoint(*panel), 1);
    Press(panel->Btn_RightLevel);
    Step(0.4f);
    EXPECT_TRUE(panel->Btn_LeftLevel->gameObject()->activeSelf());
}

TEST_F(UISelectedLevelTest, AModelSetThatLeftTheMiddleIsReusedWithoutNewInstances) {
    // The highest level is 9, so level 4 is unlocked and needs models as soon as it reaches the
    // middle.
    TestSelectedLevel* panel = OpenLevelSelect(9, 3);
    ASSERT_NE(panel, nullptr);
    Step(0.1f);
    // Copied by value, because the card's own set is emptied when it leaves the middle and the
    // comparison below needs the old contents.
    const UISelectedLevel::ModelSet first = panel->Items[1]->model2D;
    ASSERT_EQ(first.size(), panel->TemplateModel2D.size());
    const size_t models = eng::Scene::FindObjectsOfType<eng::Animator>(true).size();
    Press(panel->Btn_RightLevel);
    Step(0.4f);
    EXPECT_EQ(panel->Items[1]->model2D, first) << "level 4 took level 3's set";
    EXPECT_TRUE(panel->Items[0]->model2D.empty());
    Step(2);
    // A reused set has to start over: its models drop in one by one on the new card until the
    // whole set is shown, while the number of animators stays as it was.
    EXPECT_EQ(DroppedOn(panel->Items[1]), static_cast<int>(first.size()));
    EXPECT_EQ(eng::Scene::FindObjectsOfType<eng::Animator>(true).size(), models);
}

TEST_F(UISelectedLevelTest, PlayClosesThePanelThenStartsTheSelectedLevel) {
    TestSelectedLevel* panel = OpenLevelSelect(5, 3);
    ASSERT_NE(panel, nullptr);
    Press(panel->Btn_LeftLevel);
    // Play comes with no frame between, while the move to level 2 is still under way. The
    // selection already has to be 2, and the close has to be journalled before the start.
    Press(panel->Btn_PlayNew);
    EXPECT_EQ(gJournal, (std::vector<std::string>{"close:TestSelectedLevel", "start"}));
    EXPECT_EQ(ValueData::CurrentSelectedLevel(), 2);
    // The journal is filled at once, but the panel's object goes inactive only after its closing
    // time has run.
    Step(0.5f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(UISelectedLevelTest, CardsTakeTheNewThemesPictureWhenTheThemeChanges) {
    TestSelectedLevel* panel = OpenLevelSelect(5, 3);
    ASSERT_NE(panel, nullptr);
    ThemeManager* themes = ThemeManager::Instance();
    EXPECT_EQ(panel->Items[1]->Img_Theme->spriteAsset(), themes->GetItem(ThemeType::Fantastic).Falt_BG.get());
    // Changing the theme has to reach the open cards at once, with no reopening and no step, and
    // must leave the levels they show alone.
    ValueData::SetCurrentTheme(ThemeType::Winter);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel->Items[i]->Img_Theme->spriteAsset(), themes->GetItem(ThemeType::Winter).Falt_BG.get()) << i;
    EXPECT_EQ(Carousel(*panel), (std::vector<std::string>{"Level - 2", "Level - 3", "Level - 4"}));
}

TEST_F(UISelectedLevelTest, TheModelsDrawOverTheLevelSelectAndUnderThePanelsAboveIt) {
    // The fixture's world has tweens only, so the systems that produce the draw list are added
    // here.
    eng::RenderSystem* render = eng::AddStandardSystems(*world_, eng::kRenderSystem | eng::kUiRenderSystem).render;
    auto* scene = eng::SceneObject::Create("Main Camera")->AddComponent<eng::Camera>();
    scene->SetMainCamera(true);
    scene->SetDepth(-1);
    // The registry gives UITitle order 14 and the level select 10, so the title must land in the
    // ui pass, after the cards and the models.
    Qel::UIManager::Instance().OpenCanvas<UITitle>();
    TestSelectedLevel* panel = OpenLevelSelect(5, 3);
    ASSERT_NE(panel, nullptr);
    Step(2);

    // Pass by pass: what each camera drew.
    std::vector<std::string> passes;
    // The passes come in drawing order, so comparing the list checks both what each camera drew
    // and what covers what.
    for (const eng::DrawPass& pass : render->lastDrawList().passes) {
        std::string drew = pass.camera == scene                   ? "scene"
                           : pass.camera == panel->CardCamera()   ? "cards"
                           : pass.camera == panel->ModelCamera()  ? "models"
                           : pass.camera == Qel::UIManager::Instance().UICamera() ? "ui"
                                                                                   : "other";
        drew += " canvases:" + std::to_string(pass.canvases.size()) + " meshes:" + std::to_string(pass.meshes.count);
        passes.push_back(drew);
    }
    const std::string models = "models canvases:0 meshes:" + std::to_string(panel->TemplateModel2D.size());
    EXPECT_EQ(passes, (std::vector<std::string>{"scene canvases:0 meshes:0", "cards canvases:1 meshes:0", models,
                                                "ui canvases:1 meshes:0"}));

    Qel::UIManager::Instance().CloseCanvas(panel);
    Step(0.5f);
    // The scene and ui passes remain.
    EXPECT_EQ(render->lastDrawList().passes.size(), 2u) << "the two cameras rest while the panel is closed";
}

}  // namespace
}  // namespace GameMain::Runtime::test
