#pragma once
// The ads SDK's vocabulary: ad formats, handles, errors, paid values, rewards and the six
// per-ad events a caller may listen to.
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

enum class AdFormat { Interstitial, Rewarded };

// Names one loaded ad. Ids are never reused, so a handle to a destroyed ad is detected (the
// SDK treats it as an ad that cannot be shown). The empty handle (id 0) names none.
struct AdHandle {
    uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const AdHandle& a, const AdHandle& b) { return a.id == b.id; }
};

// A failed load or show: a code and a text for people.
struct AdError {
    int code = 0;
    std::string message;
};

// What an impression earned: an amount in millionths of the currency unit, and the currency.
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

// What a rewarded ad grants once its run is over.
struct Reward {
    double amount = 0;
    std::string type;
};

// A load request; the game asks for the default one (no targeting, no extras).
struct AdRequest {};

// The per-ad events. Each runs on the SDK's worker thread, never on the frame loop: a listener
// must not touch game state there. Empty ones are skipped.
struct AdEvents {
    std::function<void(AdValue)> paid;
    std::function<void()> impressionRecorded;
    std::function<void()> clicked;
    std::function<void()> fullScreenOpened;
    std::function<void()> fullScreenClosed;
    std::function<void(AdError)> fullScreenFailed;
};

}  // namespace eng
