#pragma once
// Plays the keyframe clips of a RuntimeAnimatorController on its object and the children the
// curves name. Enabling the animator (or its object) plays the default clip from the start; each
// frame advances it by the scaled frame time. A looping clip wraps; one that does not holds its
// last pose and stops. Disabling leaves the pose where it is.
// Template field: "runtimeAnimatorController" (resource path of the controller's JSON).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/render/AnimatorBindings.h"
#include "platform/render/RuntimeAnimatorController.h"

namespace eng {

class Transform;

class Animator : public Component {
public:
    static void Reflect(Reflector& r);

    // --- the controller ---
    // Its clips, with `.name` and `.length`; nullptr when none is set.
    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_.asset; }
    // Plays the new controller's default clip from the start when the animator is enabled.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    // --- playing ---
    // Plays the clip named `clipName` from its start; an unknown name logs a warning and changes
    // nothing.
    void Play(std::string_view clipName);
    // The clip playing or last played, or nullptr.
    const AnimationClip* currentClip() const { return clip_; }
    float time() const { return time_; }  // seconds into the current clip
    // A clip is running: true for a looping clip, until its end for one that does not loop.
    bool isPlaying() const { return clip_ != nullptr && running_; }
    // Writes the current clip's values at time() into the animated objects.
    void Sample();

    void OnEnable() override;
    void Update() override;

private:
    // One animated transform property; up to three axis curves of the current clip.
    struct TransformTrack {
        Ref<Transform> target;
        AnimatedProperty property;
        Vec3 rest{0.0f};  // axes no curve drives keep this (Euler: read once, never back from a quaternion)
        int curve[3] = {-1, -1, -1};
    };
    struct FloatTrack {
        FloatPropertyTarget target;
        int curve = -1;
    };
    void StartClip(const AnimationClip* clip);
    void Bind();
    Transform* FindTarget(const std::string& path) const;

    AssetRef<RuntimeAnimatorController> controller_;
    const AnimationClip* clip_ = nullptr;  // inside controller_, which outlives it
    float time_ = 0;
    bool running_ = false;
    std::vector<TransformTrack> transformTracks_;
    std::vector<FloatTrack> floatTracks_;
};

// Registers the Animator component and the Resources loader for RuntimeAnimatorController
// (.json). RegisterRenderModule calls it.
void RegisterAnimator();

}  // namespace eng
