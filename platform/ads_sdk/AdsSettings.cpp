/*
 * Turns JSON into checked settings and back. LoadFile parses a file and gives the tree to Apply,
 * which reads key by key into a copy through the typed readers and stores the copy only when every
 * key was good. Errors travel as text in `error`, and only LoadFile logs them. A new setting needs
 * its key in both Apply and ToJson, or the written form no longer matches the accepted one.
 */
#include "platform/ads_sdk/AdsSettings.h"

#include <fstream>
#include <sstream>

#include "platform/log/Log.h"

namespace eng {
namespace {

// Writes `out` only on success; on failure `error` names the key and what was found. Both ends of
// the range are allowed.
bool ReadNumber(const Json& value, const std::string& key, float min, float max, float& out, std::string& error) {
    if (!value.is_number()) {
        error = "\"" + key + "\" must be a number, but is " + JsonTypeName(value);
        return false;
    }
    const double v = value.get<double>();
    // Written as a negated "inside" test so that a NaN, for which each comparison is false, is
    // refused too.
    if (!(v >= min && v <= max)) {
        error = "\"" + key + "\" must lie in [" + Json(min).dump() + ", " + Json(max).dump() + "], but is " + value.dump();
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ReadBool(const Json& value, const std::string& key, bool& out, std::string& error) {
    if (!value.is_boolean()) {
        error = "\"" + key + "\" must be true or false, but is " + JsonTypeName(value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

constexpr float kLongest = 3600.0f;  // seconds; more is a typo, not a setting

}  // namespace

bool AdsSettings::Apply(const Json& changes, AdsSettings& settings, std::string& error) {
    if (!changes.is_object()) {
        error = std::string("ads settings must be an object, but are ") + JsonTypeName(changes);
        return false;
    }
    // Work goes into a copy because a bad key may follow good ones: with a valid "loadLatency" and
    // a "fillRate" of 1.5, neither is changed.
    AdsSettings next = settings;
    for (const auto& [key, value] : changes.items()) {
        bool ok = true;
        if (key == "initDelay") ok = ReadNumber(value, key, 0, kLongest, next.initDelay, error);
        else if (key == "neverInitialize") ok = ReadBool(value, key, next.neverInitialize, error);
        else if (key == "fillRate") ok = ReadNumber(value, key, 0, 1, next.fillRate, error);
        else if (key == "loadLatency") ok = ReadNumber(value, key, 0, kLongest, next.loadLatency, error);
        else if (key == "showFailureRate") ok = ReadNumber(value, key, 0, 1, next.showFailureRate, error);
        else if (key == "runSeconds") ok = ReadNumber(value, key, 0, kLongest, next.runSeconds, error);
        else if (key == "autoClose") ok = ReadBool(value, key, next.autoClose, error);
        else if (key == "settleEachFrame") ok = ReadBool(value, key, next.settleEachFrame, error);
        else if (key == "seed") {
            // The unsigned test refuses -1 and 1.0, and the limit is checked on 64 bits, so
            // 4294967296 is refused instead of wrapping round to 0.
            ok = value.is_number_unsigned() && value.get<uint64_t>() <= UINT32_MAX;
            if (ok) next.seed = value.get<uint32_t>();
            else error = "\"seed\" must be a whole number from 0 to 4294967295, but is " + value.dump();
        } else {
            error = "unknown ads setting \"" + key + "\"";
            ok = false;
        }
        if (!ok) return false;
    }
    settings = next;
    return true;
}

AdsSettings AdsSettings::LoadFile(const std::string& path) {
    AdsSettings settings;
    std::ifstream in(path, std::ios::binary);
    if (!in) return settings;
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Json> tree = ParseJson(text.str(), path, error);
    if (tree && Apply(*tree, settings, error)) return settings;
    // Apply's errors name only the key, so the path is put in front here; ParseJson was given the
    // path itself.
    Log::Error("ads settings ignored, defaults used: " + (tree ? path + ": " : std::string()) + error);
    return AdsSettings{};
}

Json AdsSettings::ToJson() const {
    return Json{{"initDelay", initDelay},         {"neverInitialize", neverInitialize},
                {"fillRate", fillRate},           {"loadLatency", loadLatency},
                {"showFailureRate", showFailureRate}, {"runSeconds", runSeconds},
                {"autoClose", autoClose},         {"seed", seed},
                {"settleEachFrame", settleEachFrame}};
}

}  // namespace eng
