#pragma once
// The clips an Animator can play, read from a JSON asset by resource path
// (Resources::Load<RuntimeAnimatorController>("Animations/BalloonPanel")):
//   {"defaultClip": "Fly",                       optional; the first clip otherwise
//    "clips": [{"name": "Fly", "length": 3,      length optional: the last key's time
//               "loop": true,                    optional, false
//               "curves": [{"path": "Balloon",   below the animator's object; "" or absent: itself
//                           "property": "localPosition",   or localScale, localEulerAngles, a ".x"/".y"/".z"
//                                                          axis of one, or "Type.field" (a float)
//                           "keys": [{"time": 0, "value": [0, -900, 0], "tangent": "smooth"}, ...]}]}]}
// Vector properties take [x, y, z] values; an axis or a float property takes a number. Tangent
// "linear" or "smooth" (the default). Immutable once read; shared by every animator using it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"
#include "platform/render/AnimationClip.h"

namespace eng {

class RuntimeAnimatorController {
public:
    // --- reading ---
    // nullptr and `error` ("<origin>: clip \"Fly\": curve 1: key 2: ...") when the asset is faulty.
    static std::shared_ptr<RuntimeAnimatorController> FromJson(const Json& json, std::string_view origin,
                                                               std::string& error);
    static std::shared_ptr<RuntimeAnimatorController> FromText(std::string_view text, std::string_view origin,
                                                               std::string& error);

    // --- the clips ---
    std::vector<AnimationClip> animationClips;
    // The first clip named `name`, or nullptr.
    const AnimationClip* FindClip(std::string_view name) const;
    // The clip played when the animator is enabled (nullptr when there are no clips).
    const AnimationClip* defaultClip() const;

private:
    static std::shared_ptr<RuntimeAnimatorController> Read(const Json& json, const std::string& prefix,
                                                           std::string& error);
    size_t default_ = 0;
};

}  // namespace eng
