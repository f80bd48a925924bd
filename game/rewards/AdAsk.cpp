/*
 * Passes a request for an ad to the ad service and, when the caller supplies noAnswer, keeps a
 * service that has not started from leaving the press hanging. Interstitial and Video both go
 * through Ask, which wraps the callbacks so that an answer sets a shared flag; a timer later reads
 * that flag.
 */
#include "game/rewards/AdAsk.h"

#include <memory>
#include <string>
#include <utility>

#include "framework/LanguageManager.h"
#include "framework/MonoExtension.h"
#include "framework/UITip.h"
#include "platform/log/Log.h"
#include "services/AdmonManager.h"

namespace GameMain::Runtime {
namespace {

bool Ask(bool rewarded, AdAsk::For purpose, AdAsk::Action closed, AdAsk::Action failed, AdAsk::Action noAnswer) {
    AdmonManager* ads = AdmonManager::Instance();
    const bool available = ads && (rewarded ? ads->CanShowVideo() : ads->CanShowInterstitial());
    if (!available && purpose == AdAsk::For::Reward)
        if (Qel::LanguageManager* language = Qel::LanguageManager::Instance())
            Qel::UITip::Show(language->GetText(std::to_string(AdAsk::kNoVideoTipCode)));
    if (!ads) return false;
    // Any answer of the service, even one with nothing to run, means it heard the request.
    auto answered = std::make_shared<bool>(false);
    auto mark = [answered](AdAsk::Action act) {
        // The wrapper records an answer but holds none back: one that comes after noAnswer has run
        // still runs its callback, so callers must cope with more than one call.
        return [answered, act = std::move(act)] {
            *answered = true;
            if (act) act();
        };
    };
    if (rewarded) ads->ShowRVAd(mark(std::move(closed)), mark(std::move(failed)));
    else ads->ShowIntersitial(mark(std::move(closed)), mark(std::move(failed)));
    // The service may answer inside the Show call itself, so the flag is read before a timer is
    // started.
    if (*answered || ads->IsInitialised() || !noAnswer) return available;
    Qel::MonoExtension::Instance()->Delay(AdAsk::kNoAnswerSeconds, [answered, noAnswer = std::move(noAnswer)] {
        if (*answered) return;
        *answered = true;
        eng::Log::Warning("the ad service did not answer; going on without the ad");
        noAnswer();
    });
    return available;
}

}  // namespace

bool AdAsk::Interstitial(For purpose, Action closed, Action failed, Action noAnswer) {
    return Ask(false, purpose, std::move(closed), std::move(failed), std::move(noAnswer));
}

bool AdAsk::Video(Action closed, Action failed, Action noAnswer) {
    return Ask(true, For::Reward, std::move(closed), std::move(failed), std::move(noAnswer));
}

}  // namespace GameMain::Runtime
