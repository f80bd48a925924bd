/*
 * Follows a gold counter's label as the stored balance changes: it climbs smoothly when gold is
 * earned and drops at once when gold is spent. Each test sets the balance through ValueData, steps
 * a bare world at 60 frames a second and reads the label's text. The preference store is in memory
 * and installed before the counter is made. No panel or canvas is involved.
 */
#include "game/rewards/Btn_Gold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/data/ValueData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime::test {
namespace {

// A counter made like the title bar's: the label first, so Awake finds it.
class Btn_GoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Prefs::Install(store_.get());
        ValueData::ResetForTests();
    }
    void TearDown() override {
        // The world goes first, so the counters are destroyed while the store is still installed.
        world_.reset();
        eng::Prefs::Install(nullptr);
        ValueData::ResetForTests();
    }
    Btn_Gold* MakeCounter() {
        eng::SceneObject* holder = eng::SceneObject::Create("Btn_Gold");
        // Kept inactive while it is put together, so the counter does not start before its label
        // exists and is assigned.
        holder->SetActive(false);
        label_ = holder->AddComponent<eng::Text>();
        Btn_Gold* counter = holder->AddComponent<Btn_Gold>();
        counter->Text = label_;
        holder->SetActive(true);
        return counter;
    }
    void Step(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 1/60 s is one frame even if the product falls
        // just under 1.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world_->Step(1.0f / 60.0f);
    }
    std::string Shown() const { return label_->text; }

    std::unique_ptr<eng::PrefStore> store_ = eng::PrefStore::OpenInMemory();
    std::unique_ptr<eng::World> world_ = std::make_unique<eng::World>();
    eng::Text* label_ = nullptr;
};

TEST_F(Btn_GoldTest, TheCounterCountsUpFromZeroToTheStoredBalanceAndStops) {
    ValueData::SetGold(1000);
    Btn_Gold* counter = MakeCounter();
    EXPECT_EQ(Shown(), "0");
    // After one second about 950 of the 1000 should show; the tolerance of 10 allows for stepping
    // by frames and for rounding the text.
    Step(1);
    // The gap shrinks by about e^-3 a second.
    EXPECT_NEAR(std::stof(Shown()), 1000 * (1 - std::exp(-3.0f)), 10);
    // An exponential approach never quite arrives, so the exact 1000 and the cleared UpdateNum
    // show that the counter snaps to its target and stops.
    Step(5);
    EXPECT_EQ(Shown(), "1000");
    EXPECT_FALSE(counter->UpdateNum);
    EXPECT_EQ(counter->tempNum, 1000);
}

TEST_F(Btn_GoldTest, EarningCountsUpFromTheShownValueAndSpendingJumpsDownAtOnce) {
    ValueData::SetGold(200);
    MakeCounter();
    Step(6);
    ASSERT_EQ(Shown(), "200");
    ValueData::SetGold(300);
    // One frame closes about a twentieth of the gap of 100, so roughly 205 shows. Starting again
    // from zero would break the lower bound, and a jump to 300 the upper one.
    Step(1.0f / 60);
    EXPECT_GT(std::stoi(Shown()), 200);
    EXPECT_LT(std::stoi(Shown()), 210);
    Step(6);
    EXPECT_EQ(Shown(), "300");
    ValueData::SetGold(120);
    // A single frame is enough on the way down; easing would still show about 291.
    Step(1.0f / 60);
    EXPECT_EQ(Shown(), "120");
}

TEST_F(Btn_GoldTest, TheCounterShowsWholeNumbersOnly) {
    // 12.6 tells rounding from truncation, which would show 12.
    ValueData::SetGold(12.6f);
    MakeCounter();
    Step(6);
    EXPECT_EQ(Shown(), "13");
}

TEST_F(Btn_GoldTest, ADestroyedCounterNoLongerListensToTheBalance) {
    Btn_Gold* counter = MakeCounter();
    eng::SceneObject::Destroy(counter->gameObject());
    // Destruction is completed here, so the balance changes only after the counter is really gone.
    world_->FlushDestroyed();
    ValueData::SetGold(50);  // would reach a freed counter if it still listened (sanitizer build)
    Step(0.1f);
}

}  // namespace
}  // namespace GameMain::Runtime::test
