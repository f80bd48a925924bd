#pragma once
// One keyframed animation of an object and its children: named, with a length in seconds, looping
// or not. Each curve drives one number: an axis of a child's local position, local scale or local
// rotation (Euler degrees), or a named float property ("CanvasGroup.alpha") found through
// AnimatorBindings. Curves are checked when the controller is read; past that they are trusted.
#include <string>
#include <vector>

namespace eng {

enum class TangentMode {
    Linear,  // straight towards the neighbouring key
    Smooth,  // the slope through both neighbours; flat at the first and last key
};

struct Keyframe {
    float time = 0;   // seconds from the clip's start
    float value = 0;
    TangentMode tangent = TangentMode::Smooth;
    // Slopes (value per second) into and out of the key, from the tangent modes.
    float inSlope = 0, outSlope = 0;
};

enum class AnimatedProperty { LocalPosition, LocalScale, LocalEulerAngles, Float };

class AnimationClip {
public:
    struct Curve {
        std::string path;  // of the animated object below the animator's ("" for its own)
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        int axis = 0;               // 0..2 for the transform properties
        std::string floatProperty;  // "CanvasGroup.alpha" for AnimatedProperty::Float
        std::vector<Keyframe> keys;  // times strictly increasing, at least one key

        // The value at `time`: held flat before the first key and after the last.
        float Evaluate(float time) const;
        // Fills inSlope/outSlope of every key from the tangent modes.
        void ComputeSlopes();
    };

    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<Curve> curves;
};

}  // namespace eng
