/*
 * Runs a timed loading screen that leads into the game. OnOpen resets the widgets and starts the
 * Loading routine, which adds scaled frame time to ElapsedTime until it passes MaxTime, then
 * closes the panel and calls StarGame. OnClose only raises closed_, and the routine notices it on
 * its next pass.
 */
#include "game/screens/UILoading.h"

#include <algorithm>
#include <cmath>

#include "framework/AudioManager.h"
#include "framework/UIManager.h"
#include "game/road/LevelRoad.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AppflysManager.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UILoading);

void UILoading::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Text_Content", &UILoading::Text_Content);
    r.Ref("Text_Loading", &UILoading::Text_Loading);
    r.Ref("Slider_Loading", &UILoading::Slider_Loading);
    r.Field("LoadingRatio", &UILoading::LoadingRatio);
}

void UILoading::OnOpen() {
    if (eng::Text* content = Text_Content.Get()) content->gameObject()->SetActive(false);
    if (eng::Text* percent = Text_Loading.Get()) percent->text = "0%";
    Qel::AudioManager::Instance()->PlaySoundBg(kMusic);
    // Written as a negated test so that NaN, for which every comparison is false, is caught too;
    // isfinite catches infinity.
    if (!(LoadingRatio > 0) || !std::isfinite(LoadingRatio)) {
        eng::Log::Error("UILoading: LoadingRatio must be a positive number, is " + std::to_string(LoadingRatio) +
                        "; the bar fills at 1");
        LoadingRatio = 1;
    }
    loading_.Stop();
    // Must be cleared before the routine starts, or a reopened panel would leave Loading on its
    // first pass.
    closed_ = false;
    loading_ = StartRoutine(Loading());
}

eng::Routine UILoading::Loading() {
    MaxTime = 5;
    ElapsedTime = 0;
    if (eng::Image* bar = Slider_Loading.Get()) bar->fillAmount = 0;
    for (int frame = 0; true; ++frame) {
        // Closed by someone else (tests stay on the screen they build): no more loading.
        if (closed_) co_return;
        if (LevelRoad* road = LevelRoad::Instance(); road && frame == 1) road->PrepareLevelScreen();
        if (ElapsedTime > static_cast<float>(MaxTime)) {
            Qel::UIManager::Instance().CloseCanvas(this);
            // Called directly after the close, without another look at closed_, so the panel's own
            // close does not cancel the hand-over.
            StarGame();
            co_return;
        }
        // With MaxTime 5 and LoadingRatio 2 the bar takes about 2.5 seconds; a frame of 0.05
        // seconds adds 0.1, which is 2% of the bar.
        ElapsedTime += eng::Time::deltaTime() * LoadingRatio;
        const float fill = ElapsedTime / static_cast<float>(MaxTime);
        if (eng::Image* bar = Slider_Loading.Get()) bar->fillAmount = fill;
        if (eng::Text* percent = Text_Loading.Get())
            percent->text = std::to_string(static_cast<int>(std::lround(std::clamp(fill, 0.0f, 101.0f) * 100.0f))) + "%";
        co_await eng::WaitForEndOfFrame{};
    }
}

void UILoading::StarGame() {
    if (AppflysManager* attribution = AppflysManager::Instance()) attribution->EnterGame();
    LaunchGame();
}

void UILoading::OnClose() {
    closed_ = true;
    Qel::UIBase::OnClose();
}

void UILoading::LaunchGame() {
    if (LevelRoad* road = LevelRoad::Instance()) road->LaunchGame();
}

}  // namespace GameMain::Runtime
