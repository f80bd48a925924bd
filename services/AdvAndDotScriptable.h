#pragma once
// The ad and attribution configuration asset "AdvAndDotScriptable": the application
// identifier, the attribution developer key and the ad-unit identifiers of both formats on
// both mobile platforms. Every field is required text.
#include <string>

#include "platform/core/Json.h"

namespace GameMain::Runtime {

struct AdvAndDotScriptable {
    static constexpr const char* kResourcePath = "AdvAndDotScriptable";

    std::string AppIdentifier;   // carried only
    std::string AppsFlyerDevId;  // the attribution developer key: a secret, never logged
    std::string AdmobAndroidRV;  // the rewarded video's ad unit
    std::string AdmobIosRV;      // carried only
    std::string AdmobAndroidIV;  // the interstitial's ad unit
    std::string AdmobIosIV;      // carried only
};

// Reads the six fields by name; a missing or non-text field throws naming it.
void from_json(const eng::Json& j, AdvAndDotScriptable& a);

}  // namespace GameMain::Runtime
