#pragma once
// The loading panel: opened once at start-up. It starts the background music and fills a bar
// with a percentage over MaxTime / LoadingRatio seconds of game time; when the bar is full it
// closes itself, reports the start of play to the attribution service and hands over to
// LevelRoad::LaunchGame, which goes on to the level select.
#include "framework/UIBase.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace GameMain::Runtime {

class UILoading : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);

    // --- the panel ---
    // Hides Text_Content, shows "0%", starts the music "背景音效" and the loading routine.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;

    // One pass per frame: the bar and the percentage follow ElapsedTime; once it has passed
    // MaxTime the panel asks to be closed and then calls StarGame. A close before that ends it.
    eng::Routine Loading();
    void OnClose() override;
    // The attribution event "EnterGame", then the hand-over to the game flow.
    void StarGame();

    // --- set in the template ---
    eng::Ref<eng::Text> Text_Content;    // hidden whenever the panel opens
    eng::Ref<eng::Text> Text_Loading;    // the percentage
    eng::Ref<eng::Image> Slider_Loading;  // the bar, drawn by its fill amount (0..1)
    // Progress seconds per second of game time. Must be positive: a value of 0 or less would
    // never fill the bar, so it is logged and taken as 1.
    float LoadingRatio = 2;

    // --- kept by the routine ---
    int MaxTime = 5;          // seconds of progress for a full bar
    float ElapsedTime = 0;    // seconds of progress so far

    static constexpr const char* kMusic = "背景音效";

protected:
    // The hand-over: LevelRoad::LaunchGame. Tests stand in for the game flow here.
    virtual void LaunchGame();

private:
    eng::RoutineHandle loading_;
    bool closed_ = false;
};

}  // namespace GameMain::Runtime
