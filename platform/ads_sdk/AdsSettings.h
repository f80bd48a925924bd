#pragma once
// How the ads SDK stand-in behaves: how soon it initialises (or never), how many loads fill,
// how long a load takes, how many shows fail and how long a shown ad runs. Read from a JSON
// file in the data folder (`ads.json`) and changed at run time (the app's --ads-* options,
// the drive command "ads"); every key is optional and a bad value is refused as a whole.
#include <cstdint>
#include <string>

#include "platform/core/Json.h"

namespace eng {

struct AdsSettings {
    // The file name the app looks for in the data folder.
    static constexpr const char* kFileName = "ads.json";

    float initDelay = 0.5f;        // seconds from Initialize to its completion
    bool neverInitialize = false;  // Initialize never completes (a device without the network)
    float fillRate = 1.0f;         // share of loads that get an ad, 0..1
    float loadLatency = 1.0f;      // seconds from a load request to its completion
    float showFailureRate = 0.0f;  // share of shows that fail to open, 0..1
    float runSeconds = 5.0f;       // a shown ad's countdown before it can be closed
    bool autoClose = false;        // headless: a shown ad closes itself when its countdown ends
    uint32_t seed = 1;             // the fill and show-failure draws
    // The frame waits until the worker has handed over every event that is due, so a run with
    // a fixed step sees each event in the same frame every time. Off: events land whenever the
    // worker gets to them (the stress test).
    bool settleEachFrame = true;

    // --- reading and changing ---
    // Applies the keys present in `changes` (the names above) onto `settings`. On an unknown
    // key, a wrong type or a value out of range nothing changes and `error` names the key.
    static bool Apply(const Json& changes, AdsSettings& settings, std::string& error);
    // The settings in `path` over the defaults; a missing file gives the defaults silently, a
    // bad one is logged with the file and the key and gives the defaults.
    static AdsSettings LoadFile(const std::string& path);
    // Every key with its value, in the file's form.
    Json ToJson() const;
};

}  // namespace eng
