#pragma once
// A headless scene with the ad service over an installed ads SDK stand-in, a data folder of
// its own and the repository's resources; reads back the attribution events sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads_sdk/AdsSdk.h"
#include "platform/app/AppServices.h"
#include "platform/attribution_sdk/AttributionSdk.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "services/AdmonManager.h"
#include "services/AppflysManager.h"

namespace GameMain::Runtime::Testing {

struct TempFolder {
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "heaptrio-ads-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// Quick defaults: initialisation and loads complete on the next frame, ads run 2 s.
inline eng::AdsSettings QuickAds() {
    eng::AdsSettings s;
    s.initDelay = 0;
    s.loadLatency = 0;
    s.runSeconds = 2;
    return s;
}

// Callbacks and events on one line: each callback notes how many events were sent before it.
class Timeline {
public:
    explicit Timeline(std::string eventLog) : eventLog_(std::move(eventLog)) {}
    std::function<void()> Callback(std::string name) {
        return [this, name] { calls_.emplace_back(name, Events().size()); };
    }
    // Events sent since the last Mark, with the callbacks in their places.
    std::vector<std::string> Merged() const {
        const std::vector<std::string> events = Events();
        std::vector<std::string> out;
        size_t e = 0;
        for (const auto& [name, before] : calls_) {
            for (; e < before; ++e) out.push_back(events[e]);
            out.push_back(name);
        }
        for (; e < events.size(); ++e) out.push_back(events[e]);
        return out;
    }
    // Events sent since the last Mark.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        const auto all = eng::AttributionSdk::ReadEventLog(eventLog_);
        for (size_t i = mark_; i < all.size(); ++i) names.push_back(all[i].name);
        return names;
    }
    void Mark() {
        mark_ = eng::AttributionSdk::ReadEventLog(eventLog_).size();
        calls_.clear();
    }

private:
    std::string eventLog_;
    size_t mark_ = 0;
    std::vector<std::pair<std::string, size_t>> calls_;
};

class AdsFixture {
public:
    static constexpr float kFrame = 0.1f;

    explicit AdsFixture(eng::AdsSettings settings = QuickAds(), bool init = true)
        : sdk(std::make_unique<eng::AdsSdk>(settings)), timeline(folder.path + "/events.jsonl") {
        eng::AppServices::SetDataFolder(folder.path);
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        eng::AdsSdk::Install(sdk.get());
        admon = AdmonManager::Instance();
        if (init) admon->Init();
    }
    ~AdsFixture() {
        world.reset();
        eng::AdsSdk::Install(nullptr);
        eng::AppServices::ResetState();
    }

    void Step(int frames = 1) { world->StepFrames(frames, kFrame); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Changes the SDK's settings by a JSON object.
    void Configure(const char* json) {
        std::string error;
        ASSERT_TRUE(sdk->Configure(eng::Json::parse(json), error)) << error;
    }

    TempFolder folder;
    std::unique_ptr<eng::AdsSdk> sdk;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    AdmonManager* admon = nullptr;
    Timeline timeline;
};

}  // namespace GameMain::Runtime::Testing
