/*
 * Turns game events into named attribution events and guards the SDK behind one flag. The event
 * methods build a name, SendNamed wraps it in a one-pair map under the lock, and SendAFEvent
 * passes it on only while IsInitFinish is true. Init opens, initialises and starts the SDK before
 * raising that flag, and OnDestroy lowers it again, so named events outside that span vanish
 * without a log.
 */
#include "services/AppflysManager.h"

#include <cstdlib>

#include "platform/app/AppServices.h"
#include "platform/attribution_sdk/AttributionSdk.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(AppflysManager);

AppflysManager::AppflysManager() = default;
AppflysManager::~AppflysManager() = default;

std::string AppflysManager::DeveloperKey(const AdvAndDotScriptable* asset) {
    // A variable that is set but empty counts as unset and falls through to the asset; with no
    // asset either, the key is empty.
    if (const char* fromEnv = std::getenv(kDevKeyVariable); fromEnv && *fromEnv) return fromEnv;
    return asset ? asset->AppsFlyerDevId : std::string();
}

void AppflysManager::Init() {
    // Only a completed start blocks a second one: after a failed Open the flag is still false, so
    // another call tries again.
    if (IsInitFinish) return;
    able = eng::Resources::LoadConfig<AdvAndDotScriptable>(AdvAndDotScriptable::kResourcePath);
    std::string error;
    sdk_ = eng::AttributionSdk::Open(eng::AppServices::DataFolder(), error);
    if (!sdk_) {
        // The game goes on; its events are lost for this run.
        eng::Log::Error(error);
        return;
    }
    const std::string appId(eng::AppServices::ApplicationIdentifier());
    sdk_->Initialize(DeveloperKey(able.get()), appId, this);
    eng::Log::Info("AppsFlyer初始化完成：");
    eng::Log::Info("包名：" + appId);
    sdk_->Start();
    // Raised last, because SendAFEvent relies on it alone before using sdk_.
    IsInitFinish = true;
}

void AppflysManager::EnterGame() { SendNamed("EnterGame"); }

void AppflysManager::PlayGame(int level, std::string_view suffix) {
    SendNamed("PlayGame_" + std::string(suffix) + std::to_string(level));
}

void AppflysManager::GameFaile(int level, std::string_view suffix) {
    SendNamed("GameFaile_" + std::string(suffix) + std::to_string(level));
}

void AppflysManager::GetThemeGame(std::string_view themename) { SendNamed("GetThemeGame_" + std::string(themename)); }
void AppflysManager::LoadRV() { SendNamed("LoadRV"); }
void AppflysManager::PlayRV(std::string_view suffix) { SendNamed("PlayRV" + std::string(suffix)); }
void AppflysManager::LoadIV() { SendNamed("LoadIV"); }
void AppflysManager::PlayIV(std::string_view suffix) { SendNamed("PlayIV" + std::string(suffix)); }
void AppflysManager::PlayRVToIV(std::string_view suffix) { SendNamed("PlayRVToIV" + std::string(suffix)); }

void AppflysManager::SendNamed(std::string name) {
    // One map serves every event, so two events in flight must not share it.
    std::lock_guard lock(eventMutex_);
    // Without this, LoadRV followed by LoadIV would send the second event with both pairs.
    ExtraInfos.clear();
    ExtraInfos[name] = "1";
    SendAFEvent(name, &ExtraInfos);
}

void AppflysManager::SendAFEvent(const std::string& name, const Values* extraInfos) {
    if (!IsInitFinish) return;
    if (extraInfos == nullptr) {
        eng::Log::Error("空的传值");
        return;
    }
    sdk_->SendEvent(name, *extraInfos);
}

void AppflysManager::OnDestroy() {
    MonoSingleton<AppflysManager>::OnDestroy();
    sdk_.reset();
    IsInitFinish = false;
}

}  // namespace GameMain::Runtime
