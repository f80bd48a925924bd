// Animator controllers (keyframe clips): an accepted file gives clips whose lengths and curve
// values are finite at every time, since the animator writes them straight into transforms.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/render/RuntimeAnimatorController.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // The input is parsed straight from memory, and the name passed here is what a refusal must
    // put at the start of its error text.
    auto controller = eng::RuntimeAnimatorController::FromText(fuzz::Text(data, size), "Fuzz/Clips", error);
    if (!controller) {
        FUZZ_CHECK(error.rfind("Fuzz/Clips", 0) == 0, "the error does not name the file: " + error);
        return 0;
    }
    // Checked both ways: no clips means a null default, and at least one clip means there is a
    // default.
    FUZZ_CHECK(controller->animationClips.empty() == (controller->defaultClip() == nullptr), "default clip");
    for (const eng::AnimationClip& clip : controller->animationClips) {
        FUZZ_CHECK(std::isfinite(clip.length) && clip.length >= 0, clip.name + ": length " + std::to_string(clip.length));
        for (const eng::AnimationClip::Curve& curve : clip.curves) {
            FUZZ_CHECK(!curve.keys.empty(), clip.name + ": a curve without keys");
            for (size_t i = 0; i < curve.keys.size(); ++i) {
                const float t = curve.keys[i].time;
                // The last key has no successor, so an end one unit later makes the samples run
                // past the end of the curve.
                const float next = i + 1 < curve.keys.size() ? curve.keys[i + 1].time : t + 1.0f;
                // Keys at 0 and 2 are sampled at 0, 0.5, 1 and 1.8, which catches interpolation
                // that is finite on a key but not between two.
                for (float at : {t, t + (next - t) * 0.25f, t + (next - t) * 0.5f, t + (next - t) * 0.9f}) {
                    const float v = curve.Evaluate(at);
                    FUZZ_CHECK(std::isfinite(v), clip.name + ": curve " + curve.path + " is not finite at " +
                                                     std::to_string(at));
                }
            }
        }
    }
    return 0;
}
