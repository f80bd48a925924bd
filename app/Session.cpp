#include "app/Session.h"

#include "platform/ads_sdk/AdsSdk.h"
#include "platform/app/AppServices.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefRecovery.h"
#include "platform/prefs/Prefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/GlesRenderDevice.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "framework/FrameworkModule.h"
#include "platform/render/Window.h"
#include "platform/systems/StandardSystems.h"

#include <filesystem>

namespace app {

Session::Session(Options options) : options_(std::move(options)) {}

Session::~Session() {
    world_.reset();  // components may still write the store while they are destroyed
    // Cached templates hold components whose module registries are static: free them first.
    eng::Resources::UnloadAll();
    if (ads_) eng::AdsSdk::Install(nullptr);
    ads_.reset();
    window_.reset();
    eng::Prefs::Install(nullptr);
    // A clean exit is a safe point too: what is kept in memory gets one more try, then the copy.
    if (store_ && started_) {
        std::string error;
        if (!store_->SaveBackup(error)) eng::Log::Warning(error);
    }
}

bool Session::Start(std::string& error) {
    if (!options_.dataDir.empty()) eng::AppServices::SetDataFolder(options_.dataDir);
    if (!options_.language.empty()) eng::AppServices::SetDeviceLanguageOverride(options_.language);
    const std::filesystem::path folder = eng::AppServices::DataFolder();

    // The log first, so that what the store's recovery did is in it.
    eng::Log::OpenFile((folder / "heaptrio.log").string());
    store_ = eng::PrefRecovery::OpenInFolder(folder.string(), error);
    if (!store_) return false;
    eng::Prefs::Install(store_.get());

    if (!options_.resources.empty()) eng::Resources::AddRoot(options_.resources);
    eng::Resources::AddRoot(HEAP_RESOURCE_DIR);
    eng::Resources::AddRoot(HEAP_GENERATED_RESOURCE_DIR);
    if (options_.seed) eng::Random::InitState(*options_.seed);

    if (!OpenAds(error)) return false;
    eng::RegisterRenderModule();
    Qel::RegisterFrameworkComponents();
    if (!OpenVideo(error)) return false;
    world_ = std::make_unique<eng::World>();
    AddSystems();
    lastFrame_ = std::chrono::steady_clock::now();
    started_ = true;
    return true;
}

bool Session::OpenAds(std::string& error) {
    const std::filesystem::path file = std::filesystem::path(eng::AppServices::DataFolder()) / eng::AdsSettings::kFileName;
    eng::AdsSettings settings = eng::AdsSettings::LoadFile(file.string());
    // Nobody closes an ad in a headless run: it closes itself when its countdown ends.
    settings.autoClose = settings.autoClose || options_.headless;
    if (options_.seed) settings.seed = *options_.seed;
    // Applied last, so these changes win over ads.json and over the values just taken from
    // --headless and --seed.
    if (!options_.ads.empty()) {
        std::optional<eng::Json> changes = eng::ParseJson(options_.ads, "--ads", error);
        if (!changes || !eng::AdsSettings::Apply(*changes, settings, error)) {
            error = "--ads: " + error;
            return false;
        }
    }
    ads_ = std::make_unique<eng::AdsSdk>(settings);
    eng::AdsSdk::Install(ads_.get());
    return true;
}

bool Session::OpenVideo(std::string& error) {
    // Headless runs draw nothing unless a picture is asked for; then an offscreen GL context.
    const bool wantWindow = !options_.headless || options_.pictures || !options_.screenshot.empty();
    eng::Screen::SetSafeArea({options_.safeTop, options_.safeBottom, options_.safeLeft, options_.safeRight});
    if (!wantWindow) {
        eng::Screen::SetSize(options_.width, options_.height);
        return true;
    }
    eng::WindowOptions windowOptions;
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    if (options_.headless) {
        eng::Window::ChooseHeadlessVideoDriver();
        windowOptions.hidden = true;
        windowOptions.vsync = false;
    }
    window_ = eng::Window::Open(windowOptions, error);
    if (!window_) {
        error = "no window: " + error;
        return false;
    }
    eng::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    return true;
}

void Session::AddSystems() {
    eng::SystemOptions systems;
    if (window_) {
        std::string error;
        systems.device = eng::GlesRenderDevice::Create(*window_, error);
        if (!systems.device) eng::Log::Warning("GL ES renderer unavailable, drawing nothing: " + error);
    }
    systems.audio = options_.headless ? eng::AudioOutput::Silent : eng::AudioOutput::Device;
    const eng::WorldSystems added = eng::AddStandardSystems(*world_, eng::kAllSystems, std::move(systems));
    render_ = added.render;
    eng::AudioSystem* audio = added.audio;
    // Music and effects hold while the app is in the background; the game state stays as it is.
    if (window_) window_->SetLifecycleCallback([audio](bool foreground) { audio->SetPaused(!foreground); });
}

bool Session::Screenshot(const std::string& path, std::string& error) {
    // Stays null until AddSystems has run, so this answers a call made before Start succeeded.
    if (!render_) {
        error = "no renderer";
        return false;
    }
    return render_->Screenshot(path, error);
}

void Session::KeepSaving() {
    // Writes the disk refused wait in memory; try them again about once a second.
    if (++framesSinceRetry_ < kRetryFrames || !store_->WritesPending()) return;
    framesSinceRetry_ = 0;
    store_->RetryPendingWrites();
}

void Session::Frame() {
    KeepSaving();
    if (window_ && !window_->PumpEvents()) eng::AppServices::Quit();
    if (options_.fast || options_.drive) {
        world_->Step(kFixedFrame);
        if (window_) window_->Present();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const float delta = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    world_->Step(delta);
    if (window_) window_->Present();
}

void Session::Step(int64_t frames, float delta) {
    // Only the last frame of a run is seen (or read by a screenshot): the others are stepped
    // without being drawn, which in software GL is most of their cost.
    const bool drawing = render_ && render_->drawing();
    for (int64_t i = 0; i < frames && !QuitRequested(); ++i) {
        const bool last = i + 1 == frames;
        KeepSaving();
        if (window_ && !window_->PumpEvents()) eng::AppServices::Quit();
        if (render_) render_->SetDrawing(drawing && last);
        world_->Step(delta);
        if (window_ && last) window_->Present();
    }
    if (render_) render_->SetDrawing(drawing);
}

void Session::Resize(int width, int height) {
    if (window_) {
        window_->SetSize(width, height);
    } else {
        eng::Screen::SetSize(width, height);
    }
}

bool Session::QuitRequested() const { return eng::AppServices::QuitRequested(); }

}  // namespace app
