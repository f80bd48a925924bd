/*
 * Steps the fixture's world in 1/60 s frames and reads alpha, height and queue sizes between steps
 * to check a delayed fade-in and a pooled tip layer. Tips move between two queues, CurTipQueue for
 * those on screen and InitTipQueue for those ready for reuse, so queue sizes are compared with the
 * layer's active children. Each test builds its fixture first, because the objects are created in
 * that fixture's world.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/TweenerCanvasGroup.h"
#include "framework/UITip.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Qel::test {
namespace {

TEST(TweenerCanvasGroup, HidesAtOnceFadesInAfterTheDelayAndARestartDropsTheFirstCallback) {
    FrameworkFixture f;
    auto* button = eng::SceneObject::Create("Btn_Close");
    auto* fader = button->AddComponent<TweenerCanvasGroup>();
    eng::CanvasGroup* group = button->GetComponent<eng::CanvasGroup>();
    ASSERT_NE(group, nullptr);

    int first = 0, second = 0;
    fader->DoHideToShow(1.0f, 0.5f, [&] { ++first; });
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    f.Step(1.2f);
    EXPECT_GT(group->alpha, 0.0f);
    // At 1.2 s the first run is inside its fade, which spans 1.0 to 1.5 s. The restart puts alpha
    // back to 0 and begins a full new delay.
    fader->DoHideToShow(1.0f, 0.5f, [&] { ++second; });
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // This is 2.1 s after the first call, so its callback would have run by now had it survived.
    // The next step reaches 1.6 s of the second run, past its end at 1.5 s.
    f.Step(0.9f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    f.Step(0.7f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// Pooled tips stay children of the layer but inactive, so only active children count; each bool
// adds 0 or 1.
int ShowingTips(UITip& layer) {
    int n = 0;
    for (int i = 0; i < layer.transform().childCount(); ++i) n += layer.transform().GetChild(i)->gameObject()->activeSelf();
    return n;
}

TEST(UITip, TheEighthTipAtOnceGetsANewOneAndEveryTipReturnsToThePool) {
    FrameworkFixture f;
    eng::Log::Capture log;
    UITip* layer = UITip::CreateLayer();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "初始高度：1520"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "最终高度：1820"));
    EXPECT_EQ(UITip::Instance(), layer);
    EXPECT_EQ(layer->InitTipQueue.size(), 7u);

    // The eighth tip opens at 1.75 s, before any of the seven pooled ones has come back, so the
    // layer has to make one more.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(layer->Open("tip " + std::to_string(i)), layer);
        f.Step(0.25f);
    }
    EXPECT_EQ(layer->transform().childCount(), 8);
    EXPECT_EQ(layer->CurTipQueue.size(), 8u);
    EXPECT_EQ(ShowingTips(*layer), 8);
    // The first tip has faded out and is still rising.
    eng::SceneObject* oldest = layer->CurTipQueue.front().Get();
    EXPECT_FLOAT_EQ(oldest->GetComponentInChildren<eng::Text>()->color.a, 0.0f);
    EXPECT_GT(oldest->transform().position().y, 1520.0f);
    EXPECT_LT(oldest->transform().position().y, 1820.0f);

    // The newest tip was 0.25 s old, so it is 3.35 s old after this step and all eight have
    // finished. The extra one joins the pool, which grows from 7 to 8, and the idle layer switches
    // itself off.
    f.Step(3.1f);
    EXPECT_TRUE(layer->CurTipQueue.empty());
    EXPECT_EQ(layer->InitTipQueue.size(), 8u);
    EXPECT_EQ(ShowingTips(*layer), 0);
    EXPECT_FALSE(layer->gameObject()->activeSelf());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);

    // A reused tip starts over: opaque, at the start height, with the new text.
    layer->Open("again");
    eng::SceneObject* reused = layer->CurTipQueue.back().Get();
    EXPECT_EQ(reused->GetComponentInChildren<eng::Text>()->text, "again");
    EXPECT_FLOAT_EQ(reused->GetComponentInChildren<eng::Text>()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(reused->transform().position().y, 1520.0f);
}

TEST(UITip, AScreenOf1081PixelsPlacesTipsAtX540) {
    FrameworkFixture f(1081, 1921);
    UITip* layer = UITip::CreateLayer();
    // Half of 1081 is cut to the whole pixel 540. The heights stay 400 and 100 below the screen
    // height: 1921 gives 1521 and 1821.
    EXPECT_EQ(layer->TextInitPos, eng::Vec3(540, 1521, 0));
    EXPECT_EQ(layer->TextTargetPos, eng::Vec3(540, 1821, 0));
    layer->Open("hello");
    f.Step(1.0f);
    EXPECT_FLOAT_EQ(layer->CurTipQueue.front()->transform().position().x, 540.0f);
}

}  // namespace
}  // namespace Qel::test
