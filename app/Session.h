#pragma once
// One run of the game: the data folder and its store, the log file, the world with its engine
// systems, and the clock that paces frames. Every run mode (window, headless, drive) goes
// through a Session, so they differ only in who decides when a frame runs.
#include "app/Options.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"

#include <chrono>
#include <memory>
#include <string>

namespace eng {
class AdsSdk;
class Window;
class RenderSystem;
}  // namespace eng

namespace app {

class Session {
public:
    explicit Session(Options options);
    ~Session();

    // Opens the store and the log, makes the world and its systems. False with `error` set
    // when the run cannot go on (the store cannot be opened: nothing would be saved).
    bool Start(std::string& error);

    // Runs one frame: a fixed 1/60 s in fast mode, else the real time since the last frame
    // (eng::MainLoop paces the frames).
    void Frame();
    // Runs `frames` frames of exactly `delta` seconds (drive mode); only the last one is drawn.
    void Step(int64_t frames, float delta);

    bool QuitRequested() const;
    // Gives the game a new screen size in pixels, as a window resized or a phone turned would:
    // the window's when there is one, else the headless screen's. The next frame lays out anew.
    void Resize(int width, int height);
    // Writes the last frame to PNG (needs the GL backend: a window, or --screenshot headless).
    bool Screenshot(const std::string& path, std::string& error);
    const Options& options() const { return options_; }
    eng::World& world() { return *world_; }
    eng::PrefStore& store() { return *store_; }
    eng::AdsSdk& ads() { return *ads_; }

    static constexpr float kFixedFrame = 1.0f / 60.0f;

private:
    bool OpenVideo(std::string& error);
    bool OpenAds(std::string& error);
    void AddSystems();
    void KeepSaving();

    Options options_;
    std::unique_ptr<eng::PrefStore> store_;
    std::unique_ptr<eng::AdsSdk> ads_;     // installed for the ad service; outlives the world
    std::unique_ptr<eng::Window> window_;  // none when headless without --screenshot
    std::unique_ptr<eng::World> world_;
    eng::RenderSystem* render_ = nullptr;  // owned by the world
    std::chrono::steady_clock::time_point lastFrame_;
    bool started_ = false;
    static constexpr int kRetryFrames = 60;
    int framesSinceRetry_ = 0;
};

}  // namespace app
