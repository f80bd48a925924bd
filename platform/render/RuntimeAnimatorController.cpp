/*
 * Turns a JSON description of animation clips into a controller, validating it on the way.
 * FromText parses the text and passes the document to FromJson, which runs Read inside a try
 * block; Read calls ReadClip for each list entry, and ReadClip calls ReadCurve for each curve
 * entry. The helpers report failure by returning false with a short reason, and their callers put
 * the place in front of it, so a message runs from the origin down to the key. The first failure
 * ends the read and the half-built controller is dropped.
 */
#include "platform/render/RuntimeAnimatorController.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Largest magnitude a key value may have. Two such values differ by at most 2e9, while a float
// reaches about 3.4e38.
constexpr float kMaxValue = 1e9f;

// What a property text resolves to. Axis 0, 1 or 2 stands for x, y or z; a Float property carries
// 0, so it counts as a single curve and not as a vector.
struct PropertyName {
    AnimatedProperty property;
    int axis;  // -1: all three
};

// Splits the text at its first dot and compares the head with the three vector names.
// "localPosition.y" gives LocalPosition with axis 1, and "Light.range" gives Float with axis 0. A
// head that matches a vector name never falls through to the float case, so "localScale.w" is an
// error and not a float called w.
bool ParseProperty(const std::string& text, PropertyName& out, std::string& error) {
    static const std::pair<const char*, AnimatedProperty> kVectors[] = {
        {"localPosition", AnimatedProperty::LocalPosition},
        {"localScale", AnimatedProperty::LocalScale},
        {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
    };
    const size_t dot = text.find('.');
    // Without a dot, `dot` is npos and substr returns the whole text, so a bare "localScale"
    // matches as well.
    const std::string head = text.substr(0, dot);
    for (const auto& [name, property] : kVectors) {
        if (head != name) continue;
        out.property = property;
        if (dot == std::string::npos) {
            out.axis = -1;
            return true;
        }
        const std::string axis = text.substr(dot + 1);
        if (axis == "x" || axis == "y" || axis == "z") {
            out.axis = axis[0] - 'x';
            return true;
        }
        error = "property \"" + text + "\": the axis must be x, y or z";
        return false;
    }
    // A float needs text on both sides of the first dot: ".x" and "Light." are refused. Further
    // dots are not looked at, so "A.b.c" passes.
    if (dot != std::string::npos && dot > 0 && dot + 1 < text.size()) {
        out.property = AnimatedProperty::Float;
        out.axis = 0;
        return true;
    }
    error = "property \"" + text +
            "\" is not localPosition, localScale, localEulerAngles (or one axis) nor a \"Type.field\" float";
    return false;
}

// Reads one curve entry into one (axis or float) or three (vector) curves.
bool ReadCurve(const Json& j, std::vector<AnimationClip::Curve>& out, float& lastTime, std::string& error) {
    if (!j.is_object()) {
        error = "must be an object";
        return false;
    }
    const std::string path = j.value("path", std::string());
    if (!j.contains("property") || !j.at("property").is_string()) {
        error = "\"property\" must be a string";
        return false;
    }
    const std::string propertyText = j.at("property").get<std::string>();
    PropertyName name{};
    if (!ParseProperty(propertyText, name, error)) return false;
    if (!j.contains("keys") || !j.at("keys").is_array() || j.at("keys").empty()) {
        error = "\"keys\" must be a list of at least one key";
        return false;
    }
    // A whole vector becomes three curves, one for each component; a single axis or a float
    // becomes one.
    const int width = name.axis < 0 ? 3 : 1;
    std::vector<AnimationClip::Curve> curves(static_cast<size_t>(width));
    for (int c = 0; c < width; ++c) {
        AnimationClip::Curve& curve = curves[static_cast<size_t>(c)];
        curve.path = path;
        curve.property = name.property;
        curve.axis = name.axis < 0 ? c : name.axis;
        // The enum value alone does not say which float is meant, so the full "Type.field" text is
        // kept with the curve.
        if (name.property == AnimatedProperty::Float) curve.floatProperty = propertyText;
    }
    const Json& keys = j.at("keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        const std::string where = "key " + std::to_string(i) + ": ";
        if (!k.is_object() || !k.contains("time") || !k.at("time").is_number() || !k.contains("value")) {
            error = where + "needs a number \"time\" and a \"value\"";
            return false;
        }
        Keyframe key;
        key.time = k.at("time").get<float>();
        // A missing tangent counts as "smooth", for which the key keeps its default mode.
        const std::string tangent = k.value("tangent", std::string("smooth"));
        if (tangent == "linear") key.tangent = TangentMode::Linear;
        else if (tangent != "smooth") {
            error = where + "tangent \"" + tangent + "\" is not \"linear\" or \"smooth\"";
            return false;
        }
        // Key i is not stored yet, so back() is key i-1. The first curve can speak for the others
        // because each key is pushed to all of them with the same time. Equal times are refused
        // too: 0, 0.5, 0.5 fails at key 2, which keeps the gap between neighbours above zero.
        if (!std::isfinite(key.time) || key.time < 0 || (i > 0 && key.time <= curves[0].keys.back().time)) {
            error = where + "times must start at 0 or later and increase from key to key";
            return false;
        }
        const Json& value = k.at("value");
        // The shape is settled before any number is read: exactly three numbers for a vector, one
        // plain number otherwise.
        const bool fits = width == 3 ? value.is_array() && value.size() == 3 &&
                                           std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); })
                                     : value.is_number();
        if (!fits) {
            error = where + (width == 3 ? "\"value\" must be [x, y, z]" : "\"value\" must be a number");
            return false;
        }
        for (int c = 0; c < width; ++c) {
            key.value = width == 3 ? value[static_cast<size_t>(c)].get<float>() : value.get<float>();
            // Far below a float's end, so the interpolation between two keys stays finite.
            if (!(std::abs(key.value) <= kMaxValue)) {
                error = where + "\"value\" must lie within -1e9 and 1e9";
                return false;
            }
            curves[static_cast<size_t>(c)].keys.push_back(key);
        }
        // `lastTime` is shared by the curves of a clip, so curves ending at 2 and 3 seconds leave
        // it at 3.
        lastTime = std::max(lastTime, key.time);
    }
    for (auto& curve : curves) {
        curve.ComputeSlopes();
        for (size_t i = 0; i < curve.keys.size(); ++i) {
            // The limit on values does not bound the slopes: a change of 1e9 within 1e-30 seconds
            // is a slope of 1e39, more than a float can hold.
            if (!std::isfinite(curve.keys[i].inSlope) || !std::isfinite(curve.keys[i].outSlope)) {
                error = "key " + std::to_string(i) + ": too close in time to its neighbour for its change in value";
                return false;
            }
        }
        // Curves before a failing one may already be in `out` when this function returns false;
        // the callers then discard the whole clip.
        out.push_back(std::move(curve));
    }
    return true;
}

// Fills `clip` in place and leaves it partly filled on failure. The name is read first because the
// later messages quote it.
bool ReadClip(const Json& j, AnimationClip& clip, std::string& error) {
    if (!j.is_object() || !j.contains("name") || !j.at("name").is_string() || j.at("name").get<std::string>().empty()) {
        error = "needs a non-empty \"name\"";
        return false;
    }
    clip.name = j.at("name").get<std::string>();
    const std::string where = "clip \"" + clip.name + "\": ";
    // value() would throw on a wrong type by itself, but that message would lack the clip's name,
    // so the type is tested beforehand.
    if (j.contains("loop") && !j.at("loop").is_boolean()) {
        error = where + "\"loop\" must be true or false";
        return false;
    }
    clip.loop = j.value("loop", false);
    float lastTime = 0;
    if (j.contains("curves")) {
        if (!j.at("curves").is_array()) {
            error = where + "\"curves\" must be a list";
            return false;
        }
        const Json& curves = j.at("curves");
        for (size_t i = 0; i < curves.size(); ++i) {
            std::string why;
            if (!ReadCurve(curves[i], clip.curves, lastTime, why)) {
                error = where + "curve " + std::to_string(i) + ": " + why;
                return false;
            }
        }
    }
    // The last key's time is only the default. A clip without curves gets 0, and a given "length"
    // wins even when it is shorter: keys up to 3 seconds with a length of 2 give 2.
    clip.length = lastTime;
    if (j.contains("length")) {
        if (!j.at("length").is_number() || !std::isfinite(j.at("length").get<float>()) || j.at("length").get<float>() < 0) {
            error = where + "\"length\" must be a number of seconds, 0 or more";
            return false;
        }
        clip.length = j.at("length").get<float>();
    }
    return true;
}

}  // namespace

std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::FromJson(const Json& json, std::string_view origin,
                                                                               std::string& error) {
    const std::string prefix = std::string(origin) + ": ";
    try {
        return Read(json, prefix, error);
    } catch (const std::exception& e) {
        // A wrongly typed optional field ("path": 3) throws from nlohmann's value().
        error = prefix + JsonErrorText(e);
        return nullptr;
    }
}

// Reads the clips before "defaultClip", since the default is looked up by name among them.
// Exceptions from the JSON library pass through to FromJson.
std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Read(const Json& json, const std::string& prefix,
                                                                           std::string& error) {
    if (!json.is_object() || !json.contains("clips") || !json.at("clips").is_array()) {
        error = prefix + "an animator controller needs a \"clips\" list";
        return nullptr;
    }
    auto controller = std::make_shared<RuntimeAnimatorController>();
    for (const Json& entry : json.at("clips")) {
        AnimationClip clip;
        std::string why;
        if (!ReadClip(entry, clip, why)) {
            error = prefix + why;
            return nullptr;
        }
        // Clips may share a name; a lookup then finds the earlier one.
        controller->animationClips.push_back(std::move(clip));
    }
    if (json.contains("defaultClip")) {
        const Json& d = json.at("defaultClip");
        // A value that is not a string is treated like an unknown name, and dump() shows it in the
        // message as it was written.
        const AnimationClip* found = d.is_string() ? controller->FindClip(d.get<std::string>()) : nullptr;
        if (!found) {
            error = prefix + "\"defaultClip\" " + d.dump() + " names no clip of the list";
            return nullptr;
        }
        // Stored as an index (the third clip gives 2), because a pointer into the vector would
        // dangle once the vector reallocates.
        controller->default_ = static_cast<size_t>(found - controller->animationClips.data());
    }
    return controller;
}

std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::FromText(std::string_view text,
                                                                               std::string_view origin,
                                                                               std::string& error) {
    std::optional<Json> json = ParseJson(text, origin, error);
    return json ? FromJson(*json, origin, error) : nullptr;
}

// The result points into `animationClips`, so it is valid only as long as that vector is not
// changed.
const AnimationClip* RuntimeAnimatorController::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : animationClips)
        if (clip.name == name) return &clip;
    return nullptr;
}

// The index starts at 0, which makes the first clip the default when none is named; the bounds
// test covers an empty list.
const AnimationClip* RuntimeAnimatorController::defaultClip() const {
    return default_ < animationClips.size() ? &animationClips[default_] : nullptr;
}

}  // namespace eng
