#include "app/Session.h"

#include "platform/app/AppServices.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

#include <filesystem>
#include <thread>

namespace app {

Session::Session(Options options) : options_(std::move(options)) {}

Session::~Session() {
    world_.reset();  // components may still write the store while they are destroyed
    eng::Prefs::Install(nullptr);
}

bool Session::Start(std::string& error) {
    if (!options_.dataDir.empty()) eng::AppServices::SetDataFolder(options_.dataDir);
    if (!options_.language.empty()) eng::AppServices::SetDeviceLanguageOverride(options_.language);
    const std::filesystem::path folder = eng::AppServices::DataFolder();

    store_ = eng::PrefStore::Open((folder / eng::PrefStore::kFileName).string(), error);
    if (!store_) return false;
    eng::Prefs::Install(store_.get());
    eng::Log::OpenFile((folder / "heaptrio.log").string());

    eng::Resources::AddRoot(HEAP_RESOURCE_DIR);
    eng::Resources::AddRoot(HEAP_GENERATED_RESOURCE_DIR);
    if (options_.seed) eng::Random::InitState(*options_.seed);

    world_ = std::make_unique<eng::World>();
    if (options_.headless) eng::Screen::SetSize(1080 / 2, 1920 / 2);
    lastFrame_ = std::chrono::steady_clock::now();
    started_ = true;
    return true;
}

void Session::Frame() {
    if (options_.fast || options_.drive) {
        world_->Step(kFixedFrame);
        return;
    }
    // Pace by the target frame rate; the window's vsync may already have waited.
    const int fps = eng::Time::targetFrameRate();
    if (fps > 0) {
        const auto frameLength = std::chrono::duration<double>(1.0 / fps);
        const auto due = lastFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
        if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
    }
    const auto now = std::chrono::steady_clock::now();
    const float delta = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    world_->Step(delta);
}

void Session::Step(int64_t frames, float delta) {
    for (int64_t i = 0; i < frames && !QuitRequested(); ++i) world_->Step(delta);
}

bool Session::QuitRequested() const { return eng::AppServices::QuitRequested(); }

}  // namespace app
