/*
 * Checks the gold counter in the title bar: that it shows the stored balance, and that
 * PointManager returns its place both as a point in the UI world and as a scene point which the
 * main camera sees at the same pixel.
 */
#include "game/screens/UITitle.h"

#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "game/data/ValueData.h"
#include "game/rewards/Btn_Gold.h"
#include "game/rewards/PointManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime::test {
namespace {

using UITitleTest = ScreensFixture;

TEST_F(UITitleTest, TheTitleBarsCounterShowsTheStoredBalance) {
    ValueData::SetGold(345);
    UITitle* title = Qel::UIManager::Instance().OpenCanvas<UITitle>();
    ASSERT_NE(title, nullptr) << Qel::UIManager::Instance().LastError();
    ASSERT_NE(title->Btn_Gold.Get(), nullptr);
    Step(6);
    EXPECT_EQ(title->Btn_Gold->Text->text, "345");
}

TEST_F(UITitleTest, CoinFlightsFindTheCounterInTheUiWorldAndUnderTheSameScreenPointInTheScene) {
    eng::SceneObject* holder = eng::SceneObject::Create("Main Camera");
    auto* main = holder->AddComponent<eng::Camera>();
    main->SetMainCamera(true);
    // The camera stands off the origin and is tilted by 40 degrees, so the scene point has to come
    // from a real projection.
    holder->transform().SetPosition({0, 10, -12});
    holder->transform().SetEulerAngles({40, 0, 0});
    UITitle* title = Qel::UIManager::Instance().OpenCanvas<UITitle>();
    ASSERT_NE(title, nullptr);
    Step(1);  // the title has popped in

    const eng::Vec3 counter = title->Btn_Gold->transform().position();
    PointManager* points = PointManager::Instance();
    const eng::Vec3 ui = points->goldPoint(true);
    EXPECT_FLOAT_EQ(ui.x, counter.x);
    EXPECT_FLOAT_EQ(ui.y, counter.y);

    const eng::Vec3 onScreen = Qel::UIManager::Instance().UICamera()->WorldToScreenPoint(counter);
    const eng::Vec3 seen = main->WorldToScreenPoint(points->goldPoint(false));
    EXPECT_NEAR(seen.x, onScreen.x, 0.5f);
    EXPECT_NEAR(seen.y, onScreen.y, 0.5f);
    EXPECT_GT(onScreen.x, 1080 * 0.5f) << "the counter sits at the top right";
    // On a screen of 1080 by 1920 the counter must lie right of x 540 and above y 1632, with y
    // growing upwards.
    EXPECT_GT(onScreen.y, 1920 * 0.85f);
}

}  // namespace
}  // namespace GameMain::Runtime::test
