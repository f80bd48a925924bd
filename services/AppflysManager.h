#pragma once
// The game's facade over the install-attribution SDK: started once by the ad service, it sends
// the named events of game start, level starts and losses, theme unlocks and every step of the
// ad life cycle. Each event carries one pair, its own name mapped to "1". Events asked for
// before Init are dropped. Safe to call from any thread (the event operations take one lock).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "hub/MonoSingleton.h"
#include "platform/attribution_sdk/AttributionListener.h"
#include "services/AdvAndDotScriptable.h"

namespace eng {
class AttributionSdk;
}

namespace GameMain::Runtime {

class AppflysManager : public MonoSingleton<AppflysManager>, public eng::AttributionListener {
public:
    using Values = std::map<std::string, std::string>;
    // Overrides the asset's developer key when set and not empty (a build or CI secret).
    static constexpr const char* kDevKeyVariable = "HEAPTRIO_ATTRIBUTION_DEV_KEY";

    AppflysManager();
    ~AppflysManager() override;

    // --- start-up ---
    // Loads the asset, opens the SDK's outbox in the data folder, initialises it with the
    // developer key and the application identifier, starts it. Once per run.
    void Init();

    // --- events (names have no separators: PlayGame_rep12, GameFaile_7, GetThemeGame_Forest) ---
    void EnterGame();                                     // "EnterGame"
    void PlayGame(int level, std::string_view suffix);    // "PlayGame_" + suffix + level
    void GameFaile(int level, std::string_view suffix);   // "GameFaile_" + suffix + level
    void GetThemeGame(std::string_view themename);        // "GetThemeGame_" + themename
    void LoadRV();                                        // "LoadRV"
    void PlayRV(std::string_view suffix);                 // "PlayRV" + suffix
    void LoadIV();                                        // "LoadIV"
    void PlayIV(std::string_view suffix);                 // "PlayIV" + suffix
    void PlayRVToIV(std::string_view suffix);             // "PlayRVToIV" + suffix
    // The one door to the SDK. Dropped silently before Init; a null map logs "空的传值".
    void SendAFEvent(const std::string& name, const Values* extraInfos);

    // --- state ---
    bool IsInitialised() const { return IsInitFinish; }
    // The SDK this facade opened (null before Init or when the outbox could not be opened).
    eng::AttributionSdk* sdk() const { return sdk_.get(); }
    // The key Init hands to the SDK: the variable's value when set, else the asset's.
    static std::string DeveloperKey(const AdvAndDotScriptable* asset);

    void OnDestroy() override;

private:
    // Sends stem + suffix, with the pair name -> "1".
    void SendNamed(std::string name);

    bool IsInitFinish = false;  // true once the SDK has been initialised and started
    Values ExtraInfos;          // the map of the event in flight; guarded by eventMutex_
    std::shared_ptr<AdvAndDotScriptable> able;
    std::mutex eventMutex_;
    std::unique_ptr<eng::AttributionSdk> sdk_;
};

}  // namespace GameMain::Runtime
