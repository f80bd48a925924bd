/*
 * Checks the loading panel by moving time on with Step and reading the panel's fields. The tests
 * cover how LoadingRatio sets the time the bar takes, how the percentage text keeps up with the
 * bar, and that the hand-over, counted in launches, comes once and after the request to close.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ScreensFixture.h"
#include "framework/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime::test {
namespace {

using UILoadingTest = ScreensFixture;

// Reads the number in front of the percent sign, since atoi stops at the first character that is
// not a digit.
int Percent(const TestLoading& panel) { return std::atoi(panel.Text_Loading->text.c_str()); }

TEST_F(UILoadingTest, TheBarTakesFiveSecondsOverTheRatioThenHandsOverOnce) {
    struct Case {
        float ratio, seconds;
    };
    for (Case c : {Case{1, 5}, Case{2, 2.5f}, Case{4, 1.25f}}) {
        SCOPED_TRACE(c.ratio);
        auto& ui = Qel::UIManager::Instance();
        TestLoading* panel = ui.GetCanvas("TestLoading") ? static_cast<TestLoading*>(ui.GetCanvas("TestLoading")) : nullptr;
        ASSERT_NE(panel, nullptr) << ui.LastError();
        panel->LoadingRatio = c.ratio;
        // One panel instance serves all three cases, so the count of the case before has to be
        // cleared.
        panel->launches = 0;
        ASSERT_EQ(ui.OpenCanvas<TestLoading>(), panel);
        // At ratio 4 the bar needs 5 / 4 = 1.25 s: still short at 1.15 s, handed over by 1.35 s.
        Step(c.seconds - 0.1f);
        EXPECT_EQ(panel->launches, 0);
        EXPECT_LT(panel->Slider_Loading->fillAmount, 1.0f);
        Step(0.2f);
        EXPECT_EQ(panel->launches, 1);
        EXPECT_GT(panel->ElapsedTime, 5.0f);
        Step(1);
        EXPECT_EQ(panel->launches, 1);
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << "closed after its close animation";
    }
}

TEST_F(UILoadingTest, ThePercentageStartsAtZeroRisesWithTheBarAndEndsAtAHundredOrMore) {
    TestLoading* panel = Qel::UIManager::Instance().OpenCanvas<TestLoading>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->Text_Content->gameObject()->activeSelf());
    EXPECT_LE(Percent(*panel), 1);
    int last = Percent(*panel);
    while (panel->launches == 0) {
        Step(1.0f / 60.0f);
        // The step that launches is not compared, so last keeps the value from the step before,
        // which must already be 100 or more.
        if (panel->launches) break;
        EXPECT_GE(Percent(*panel), last);
        EXPECT_NEAR(panel->Slider_Loading->fillAmount * 100, Percent(*panel), 0.5f);
        last = Percent(*panel);
    }
    EXPECT_GE(last, 100);
    EXPECT_EQ(panel->Text_Loading->text.back(), '%');
}

TEST_F(UILoadingTest, ThePanelAsksToBeClosedBeforeItHandsOver) {
    ASSERT_NE(Qel::UIManager::Instance().OpenCanvas<TestLoading>(), nullptr);
    Step(3);
    EXPECT_EQ(gJournal, (std::vector<std::string>{"close:TestLoading", "launch"}));
}

TEST_F(UILoadingTest, ARatioThatWouldNeverFillTheBarIsLoggedAndTakenAsOne) {
    TestLoading* panel = static_cast<TestLoading*>(Qel::UIManager::Instance().GetCanvas("TestLoading"));
    ASSERT_NE(panel, nullptr);
    panel->LoadingRatio = 0;
    // The capture has to exist before the panel opens, because the error is expected during
    // OpenCanvas.
    eng::Log::Capture log;
    Qel::UIManager::Instance().OpenCanvas<TestLoading>();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "LoadingRatio"));
    Step(5.2f);
    EXPECT_EQ(panel->launches, 1);
}

}  // namespace
}  // namespace GameMain::Runtime::test
