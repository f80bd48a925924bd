/*
 * Tests the hidden test panel from the tap gesture that opens it to the wipe of the stored data.
 * Most tests share a fixture that opens the panel and then acts like a player, with taps, typed
 * text, drags and stepped frames. The panel starts at a password prompt, shows its window once
 * unlocked, and can fold into a floating button that docks at a screen edge. Hash and gesture
 * timing are tested without a panel, and the last test compares rendered pictures of the locked,
 * unlocked and folded states.
 */
#include "game/screens/UITest.h"

#include <gtest/gtest.h>

#include "framework/UITip.h"
#include "game/data/EverydayLoginAwardItem.h"
#include "game/data/QelData.h"
#include "game/data/TaskType.h"
#include "game/screens/HiddenTestGesture.h"
#include "game/screens/RankPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/DemoScene.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/unit/game/screens/MetaPanelFixture.h"
#include "tests/unit/PictureReference.h"

namespace GameMain::Runtime::Testing {
namespace {

// The game is a member, not a base class, so it exists before SetUp opens the panel. The panel
// pointer does not own anything; it stays usable after a close because the tests rely on the same
// instance being opened again.
class UITestTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MetaPanelFixture::PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
        panel = UITest::Open();
        ASSERT_NE(panel, nullptr) << Qel::UIManager::Instance().LastError();
        game.Step(0.6f);
    }
    // Types into the password field as a player does: tap, type, Return.
    void Type(const std::string& text) {
        game.Tap(panel->InputField_MiMa->transform());
        eng::Input::InjectText(text);
        // Text and Return go in on separate frames, so the field has taken the text before it is
        // submitted.
        game.Frame();
        eng::Input::InjectKey(eng::Key::Return);
        game.Frame();
    }
    void Unlock() {
        Type("mivqor");
        ASSERT_TRUE(panel->EnterPassCOmponlete);
        game.Step(0.1f);
    }
    // An empty reference counts as not shown, so a missing element fails an "is shown" check
    // instead of crashing it.
    bool Shown(const eng::Ref<eng::SceneObject>& o) const { return o && o->activeSelf(); }
    bool Shown(const eng::Ref<eng::Button>& b) const { return b && b->gameObject()->activeSelf(); }
    // Folds the window and lets the floating button dock.
    void Fold() {
        game.Tap(panel->But_Close->transform());
        game.Step(0.8f);
        ASSERT_TRUE(Shown(panel->Btn_ShowBtn));
        ASSERT_FALSE(Shown(panel->Go_Operation));
    }
    float ButtonX() const { return panel->Btn_ShowBtn->transform().localPosition().x; }
    // Positions are measured from the middle of the 1080-wide screen, so the left edge is at -540
    // and the docked centre lies half a button further in. A button 100 wide would dock at -490 on
    // the left and, with the sign turned, at 490 on the right.
    float DockedLeft() const { return panel->ShowBtnRectTransform->rect().width * 0.5f - 540.0f; }

    MetaPanelFixture game;
    UITest* panel = nullptr;
};

TEST(UITestPassword, TheHashIsSha256) {
    EXPECT_EQ(UITest::PasswordHash(""), "e3b021cf675f0899c37facfd21ee4521f41936ef885fcc8988be15649731e707");
    EXPECT_EQ(UITest::PasswordHash("abc"), "ba7636373b41d9e2f21ad155e806639ad2ece9a3b7841b1c721466f4d865d212");
    // Two blocks: the padding spills over.
    EXPECT_EQ(UITest::PasswordHash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // Ties the built-in default hash to the password the other tests type, so the two can only be
    // changed together.
    EXPECT_EQ(UITest::PasswordHash("mivqor"), UITest::kDefaultPasswordHash);
}

TEST_F(UITestTest, AFreshInstallOpensLockedWithTheSwitchOnAndAMaskedField) {
    EXPECT_TRUE(Shown(panel->Go_Verify));
    EXPECT_FALSE(Shown(panel->Go_Operation));
    EXPECT_FALSE(Shown(panel->Btn_ShowBtn));
    // Nothing has been stored yet, so this is the switch's default value.
    EXPECT_TRUE(UITest::IsTest_LookAd());
    EXPECT_TRUE(panel->Toggle_LookAD->isOn());
    EXPECT_EQ(panel->InputField_MiMa->contentType, eng::ContentType::Password);
}

TEST_F(UITestTest, OnlyTheExactPasswordUnlocksAndAWrongOneIsToldAndCleared) {
    // Capturing starts before the first attempt, so the check further down covers what was logged
    // for wrong and right entries alike.
    eng::Log::Capture log;
    // A space at either end, another case, one letter short, one too many, and nothing at all:
    // trimming, case folding or comparing just the start would let one of these through.
    for (const std::string wrong : {"mivqor ", " mivqor", "Mivqor", "mivqo", "mivqorr", ""}) {
        SCOPED_TRACE("\"" + wrong + "\"");
        Type(wrong);
        EXPECT_FALSE(panel->EnterPassCOmponlete);
        EXPECT_TRUE(Shown(panel->Go_Verify));
        EXPECT_FALSE(Shown(panel->Go_Operation));
        EXPECT_EQ(panel->InputField_MiMa->text(), "");
        ASSERT_NE(Qel::UITip::Instance(), nullptr);
        ASSERT_FALSE(Qel::UITip::Instance()->CurTipQueue.empty());
        // The newest tip is at the back of the queue, so this reads the message for the current
        // attempt and not for an earlier one.
        eng::Text* tip = Qel::UITip::Instance()->CurTipQueue.back()->GetComponentInChildren<eng::Text>();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->text, UITest::kWrongPasswordTip);
    }
    // While typed, the field shows dots only.
    game.Tap(panel->InputField_MiMa->transform());
    eng::Input::InjectText("mivqor");
    game.Frame();
    EXPECT_EQ(panel->InputField_MiMa->DisplayText().find("mivqor"), std::string::npos);
    eng::Input::InjectKey(eng::Key::Return);
    game.Frame();
    EXPECT_TRUE(panel->EnterPassCOmponlete);
    EXPECT_TRUE(Shown(panel->Go_Operation));
    EXPECT_FALSE(Shown(panel->Go_Verify));
    for (const eng::LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("mivqor"), std::string::npos) << line.text;

    // Unlocked for the rest of the run: the next open goes straight to the window.
    game.Tap(panel->But_Close2->transform());
    game.Step(0.5f);
    EXPECT_FALSE(panel->isOpen);
    // The result is not needed: the checks below read the old pointer, which works because the
    // closed panel is opened again.
    UITest::Open();
    game.Step(0.6f);
    EXPECT_TRUE(Shown(panel->Go_Operation));
    EXPECT_FALSE(Shown(panel->Go_Verify));
}

TEST_F(UITestTest, TheLockedPromptCanBeClosedSoAStrayGestureLeavesNobodyStuck) {
    game.Tap(panel->Btn_VerifyClose->transform());
    game.Step(0.5f);
    EXPECT_FALSE(panel->isOpen);
}

TEST_F(UITestTest, TheActionsChangeTheStoredValuesAndShowThem) {
    Unlock();
    game.Tap(panel->Btn_AddGold->transform());
    game.Tap(panel->Btn_AddGold->transform());
    // Two taps of 1000 each; the label must follow the stored amount.
    EXPECT_FLOAT_EQ(ValueData::gold(), 2000);
    EXPECT_EQ(panel->Text_AddGold->text, "2000");

    game.Tap(panel->Btn_AddAD->transform());
    EXPECT_EQ(ValueData::GetCurDayRewardItem(TaskType::adv).curCount(), 5);

    const int day = Qel::QelData::CurLoginDay();
    game.Tap(panel->Btn_AddLoginDay->transform());
    EXPECT_EQ(Qel::QelData::CurLoginDay(), day + 1);
    EXPECT_EQ(panel->Text_AddLoginDay->text, std::to_string(day + 1));

    game.Tap(panel->Toggle_LookAD->transform());
    EXPECT_FALSE(UITest::IsTest_LookAd());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(eng::Prefs::GetInt(UITest::kLookAdKey, -1), 0);
    game.Tap(panel->Toggle_LookAD->transform());
    EXPECT_EQ(eng::Prefs::GetInt(UITest::kLookAdKey, -1), 1);
}

TEST_F(UITestTest, TheLanguageListSwitchesTheTextsAndFallsBackToEnglish) {
    Unlock();
    eng::Dropdown& list = *panel->Dropdown_Language;
    // One option for each value of the enum, whose last value is Unknown, hence the plus one.
    ASSERT_EQ(list.options.size(), static_cast<size_t>(Qel::SystemLanguage::Unknown) + 1);
    auto indexOf = [&list](std::string_view name) {
        // A name that is not in the list gives options.size(), one past the last valid index.
        return static_cast<int>(std::find(list.options.begin(), list.options.end(), name) - list.options.begin());
    };
    list.SetValue(indexOf("ChineseSimplified"));
    EXPECT_EQ(Qel::LanguageManager::Instance()->LanguageCustomType, "zh-Hans");
    // Thai can be picked from the list but ends up as English, which shows the fallback.
    list.SetValue(indexOf("Thai"));
    EXPECT_EQ(Qel::LanguageManager::Instance()->LanguageCustomType, "en");
}

TEST_F(UITestTest, TheFloatingButtonDocksToTheNearerEdgeWithinAFifthOfASecond) {
    Unlock();
    Fold();
    EXPECT_NEAR(ButtonX(), -DockedLeft(), 0.5f) << "starts on the right, so it docks right";

    const eng::Vec2 start = MetaPanelFixture::ScreenPoint(panel->Btn_ShowBtn->transform());
    // The drag ends at x = 400, left of the middle at 540, so the button must go left. The later
    // drag ends at 700 and must send it right.
    game.Drag(start, {400, 1000});  // left of the middle of a 1080-wide screen
    EXPECT_FALSE(panel->IsDrag);
    game.Step(0.2f);
    EXPECT_NEAR(ButtonX(), DockedLeft(), 0.5f);
    // Docking moves the button sideways only; the height at which it was let go is kept.
    EXPECT_NEAR(MetaPanelFixture::ScreenPoint(panel->Btn_ShowBtn->transform()).y, 1000, 1.0f);

    game.Drag(MetaPanelFixture::ScreenPoint(panel->Btn_ShowBtn->transform()), {700, 800});
    game.Step(0.2f);
    EXPECT_NEAR(ButtonX(), -DockedLeft(), 0.5f);
    // A tap that ended a drag did not unfold the window.
    game.Step(0.7f);
    EXPECT_FALSE(Shown(panel->Go_Operation));
    EXPECT_TRUE(Shown(panel->Btn_ShowBtn));
}

TEST_F(UITestTest, AButtonDraggedOffTheScreenStaysAtItsLastPlaceOnIt) {
    Unlock();
    Fold();
    const eng::Vec2 start = MetaPanelFixture::ScreenPoint(panel->Btn_ShowBtn->transform());
    eng::Input::InjectPointer(start, true);
    game.Frame();
    // The pointer climbs past the top of a 1920-high screen. 1900 is the last point inside, so the
    // button must stop there while the pointer goes on to 2300 and 2600.
    for (float y : {start.y + 300, start.y + 600, 1900.0f, 2300.0f, 2600.0f}) {
        eng::Input::InjectPointer({start.x, y}, true);
        game.Frame();
        const eng::Vec2 at = MetaPanelFixture::ScreenPoint(panel->Btn_ShowBtn->transform());
        EXPECT_LT(at.y, 1920.0f) << "pointer at " << y;
        EXPECT_GT(at.y, 0.0f);
    }
    // Letting go outside the screen still has to end the drag and start the docking.
    eng::Input::InjectPointer({start.x, 2600}, false);
    game.Frame();
    game.Step(0.3f);
    const eng::Vec2 at = MetaPanelFixture::ScreenPoint(panel->Btn_ShowBtn->transform());
    EXPECT_NEAR(at.y, 1900.0f, 1.0f) << "the last place on the screen";
    EXPECT_NEAR(ButtonX(), -DockedLeft(), 0.5f);
}

TEST_F(UITestTest, ATapOnTheFloatingButtonUnfoldsTheWindow) {
    Unlock();
    Fold();
    game.Tap(panel->Btn_ShowBtn->transform());
    EXPECT_TRUE(Shown(panel->Go_Operation));
    EXPECT_FALSE(Shown(panel->Btn_ShowBtn));
    // Once the window is back, the hidden button must not go on following the pointer.
    EXPECT_FALSE(panel->CanDrag);
    game.Step(0.7f);
    // The unfolding scales the window up, so it has to finish at exactly full size.
    EXPECT_NEAR(panel->Go_Operation->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(UITestTest, WipingTheStoreQuitsAndTheNextStartIsAFirstStart) {
    Unlock();
    // Gives several kinds of stored data a value unlike its default, so that a value the wipe
    // missed shows up below.
    ValueData::SetGold(500);
    ValueData::SetCurrentMaxLevel(12);
    ValueData::AddHavaAccessTheme(ThemeType::Stone);
    Qel::QelData::CompeletedGuide(1);
    eng::Prefs::SetInt(RankPanel::kSelfRankKey, 4321);
    UITest::SetIsTest_LookAd(false);

    game.Tap(panel->Btn_ClearPlayerPre->transform());
    // The panel only asks for the quit, so the test goes on and can play the next start itself.
    EXPECT_TRUE(eng::AppServices::QuitRequested());

    // The next run: nothing cached from this one.
    ValueData::ResetForTests();
    EXPECT_FLOAT_EQ(ValueData::gold(), 0);
    EXPECT_EQ(ValueData::CurrentMaxLevel(), 1);
    EXPECT_EQ(ValueData::HavaAccessTheme(), std::vector<int>{0});
    // Going by the message, true here means that the guide still has to be shown, in spite of the
    // name.
    EXPECT_TRUE(Qel::QelData::CheckGuideComplete(1)) << "the tutorial is pending again";
    EXPECT_EQ(RankPanel::selfRank(), RankPanel::kStartRank);
    EXPECT_TRUE(UITest::IsTest_LookAd());
}

TEST(HiddenTestGesture, FiveTapsWithinTwoSecondsCompleteTheGesture) {
    struct Case {
        std::vector<float> taps;
        bool completes;
    };
    // Taps from 0 to 2.0 s still count, so the limit is inclusive, while 2.4 s is too slow and
    // four taps are too few. In the last row the early tap at 0 drops out and the five from 3 to
    // 3.4 s complete the gesture.
    for (const Case& c : {Case{{0, 0.4f, 0.8f, 1.2f, 1.6f}, true}, Case{{0, 0.5f, 1.0f, 1.5f, 2.0f}, true},
                          Case{{0, 0.6f, 1.2f, 1.8f, 2.4f}, false}, Case{{0, 0.1f, 0.2f, 0.3f}, false},
                          Case{{0, 3, 3.1f, 3.2f, 3.3f, 3.4f}, true}}) {
        HiddenTestGesture gesture;
        bool done = false;
        // Only the answer to the last tap is kept, so the gesture has to complete on exactly that
        // tap.
        for (float t : c.taps) done = gesture.Tap(t);
        EXPECT_EQ(done, c.completes) << "taps ending at " << c.taps.back();
    }
}

TEST(HiddenTestGesture, FiveQuickTapsOnTheTitleOpenTheTestPanel) {
    if (!MetaPanelFixture::PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    MetaPanelFixture game;
    eng::SceneObject* title = eng::SceneObject::Create("Title");
    title->AddComponent<eng::RectTransform>()->SetSizeDelta({600, 200});
    // The title stands alone on its own overlay canvas; its image gives the taps at the middle of
    // the screen something to hit.
    title->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceOverlay;
    title->AddComponent<eng::Image>();
    title->AddComponent<HiddenTestGesture>();
    game.Frame();
    // Four taps must not be enough; the fifth, sent separately below, opens the panel.
    for (int i = 0; i < 4; ++i) game.Tap(eng::Vec2{540, 960});
    EXPECT_FALSE(Qel::UIManager::Instance().IsOpen<UITest>());
    game.Tap(eng::Vec2{540, 960});
    EXPECT_TRUE(Qel::UIManager::Instance().IsOpen<UITest>());
}

TEST(UITestPicture, TheLockedAndUnlockedPanelRenderToPng) {
    if (!MetaPanelFixture::PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    MetaPanelFixture game(true, 540, 960);
    if (!game.pixels) GTEST_SKIP() << "no GL ES context";
    eng::BuildRenderDemo(*game.world);  // something behind the panel, as in play
    UITest* panel = UITest::Open();
    ASSERT_NE(panel, nullptr);
    // Waits for the opening to settle, since a picture taken in mid-animation would depend on the
    // exact frame.
    game.Step(0.8f);
    EXPECT_TRUE(heap_test::MatchesReferencePicture(game.Picture("heap_test_panel_locked"), "test_panel_locked"));
    // Hands the password straight to the panel's handler; typing through the field is covered by
    // other tests.
    panel->EnterPasswordComplete("mivqor");
    ValueData::SetGold(1000);
    game.Step(0.5f);
    EXPECT_TRUE(heap_test::MatchesReferencePicture(game.Picture("heap_test_panel_unlocked"), "test_panel_unlocked"));
    // Folds the window into the floating button, and 0.8 s gives it time to dock before the
    // picture is taken.
    panel->CloseUIFrom();
    game.Step(0.8f);
    EXPECT_TRUE(heap_test::MatchesReferencePicture(game.Picture("heap_test_panel_folded"), "test_panel_folded"));
}

}  // namespace
}  // namespace GameMain::Runtime::Testing
