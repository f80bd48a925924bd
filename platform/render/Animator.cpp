/*
 * Advances a clip's time and writes its curve values into the scene. Every start goes through
 * StartClip, which rewinds, lets Bind resolve the curves to tracks and samples once; after that
 * Update moves the time and samples again. Tracks store indexes into the current clip's curves, so
 * they are only meaningful together with clip_ and are rebuilt whenever it changes.
 */
#include "platform/render/Animator.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace eng {

void Animator::Reflect(Reflector& r) { r.Field("runtimeAnimatorController", &Animator::controller_); }

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    controller_.path.clear();
    controller_.asset = std::move(controller);
    // The assignment above may have released the old controller, and clip_ points inside it. Clip
    // and tracks are dropped before anything can sample them, and stay empty until OnEnable if the
    // animator is disabled now.
    clip_ = nullptr;
    running_ = false;
    transformTracks_.clear();
    floatTracks_.clear();
    if (isActiveAndEnabled() && controller_.asset) StartClip(controller_.asset->defaultClip());
}

void Animator::Play(std::string_view clipName) {
    // Having no controller is treated like an unknown name: a warning, and the current clip plays
    // on.
    const AnimationClip* clip = controller_.asset ? controller_.asset->FindClip(clipName) : nullptr;
    if (!clip) {
        Log::Warning("Animator on \"" + gameObject()->name() + "\": no clip named \"" + std::string(clipName) + "\"");
        return;
    }
    StartClip(clip);
}

void Animator::OnEnable() {
    if (controller_.asset) StartClip(controller_.asset->defaultClip());
}

// Accepts nullptr, for a controller without a default clip: Bind then only clears the tracks,
// Sample returns at once and nothing is running.
void Animator::StartClip(const AnimationClip* clip) {
    clip_ = clip;
    time_ = 0;
    running_ = clip != nullptr;
    // Bind comes first because Sample works from the tracks. Sampling here shows the first pose at
    // once instead of after the next Update.
    Bind();
    Sample();
}

void Animator::Update() {
    if (!isPlaying()) return;
    time_ += Time::deltaTime();
    if (clip_->loop && clip_->length > 0) {
        // The overshoot is kept: with length 2, a time of 2.25 becomes 0.25. A looping clip of
        // length 0 takes the other branch, since fmod by zero gives NaN.
        time_ = std::fmod(time_, clip_->length);
    } else if (time_ >= clip_->length) {
        // Clamping makes the final Sample write the end pose exactly, however long the last frame
        // was.
        time_ = clip_->length;
        running_ = false;
    }
    Sample();
}

Transform* Animator::FindTarget(const std::string& path) const {
    return path.empty() ? &transform() : transform().Find(path);
}

// Resolves names once so that Sample needs no lookups. A curve that cannot be resolved is skipped
// with a warning and the others still play.
void Animator::Bind() {
    transformTracks_.clear();
    floatTracks_.clear();
    if (!clip_) return;
    for (size_t i = 0; i < clip_->curves.size(); ++i) {
        const AnimationClip::Curve& curve = clip_->curves[i];
        const std::string where = "Animator on \"" + gameObject()->name() + "\", clip \"" + clip_->name + "\": ";
        Transform* target = FindTarget(curve.path);
        if (!target) {
            Log::Warning(where + "no object at \"" + curve.path + "\"; its curve is skipped");
            continue;
        }
        if (curve.property == AnimatedProperty::Float) {
            FloatTrack track;
            std::string error;
            if (!AnimatorBindings::Resolve(*target->gameObject(), curve.floatProperty, track.target, error)) {
                Log::Warning(where + "\"" + curve.path + "\" " + curve.floatProperty + ": " + error + "; skipped");
                continue;
            }
            track.curve = static_cast<int>(i);
            floatTracks_.push_back(std::move(track));
            continue;
        }
        // Curves for the same target and property share a track, because Sample writes whole
        // vectors. The pointer is used only within this iteration, so a later push_back may move
        // the tracks.
        TransformTrack* track = nullptr;
        for (TransformTrack& t : transformTracks_)
            if (t.target.Get() == target && t.property == curve.property) track = &t;
        if (!track) {
            TransformTrack made;
            made.target = target->ref();
            made.property = curve.property;
            made.rest = curve.property == AnimatedProperty::LocalPosition ? target->localPosition()
                        : curve.property == AnimatedProperty::LocalScale  ? target->localScale()
                                                                          : target->localEulerAngles();
            transformTracks_.push_back(made);
            track = &transformTracks_.back();
        }
        // If two curves drive the same axis, the later one wins. The axis must be 0..2.
        track->curve[curve.axis] = static_cast<int>(i);
    }
}

void Animator::Sample() {
    if (!clip_) return;
    for (TransformTrack& track : transformTracks_) {
        Transform* t = track.target.Get();
        if (!t) continue;
        // Undriven axes of position and scale start from the live value, so changes made by other
        // code survive. Undriven rotation axes go back to the value read in Bind on every sample.
        Vec3 v = track.property == AnimatedProperty::LocalPosition ? t->localPosition()
                 : track.property == AnimatedProperty::LocalScale  ? t->localScale()
                                                                   : track.rest;
        for (int axis = 0; axis < 3; ++axis)
            if (track.curve[axis] >= 0) v[axis] = clip_->curves[static_cast<size_t>(track.curve[axis])].Evaluate(time_);
        switch (track.property) {
            case AnimatedProperty::LocalPosition: t->SetLocalPosition(v); break;
            case AnimatedProperty::LocalScale: t->SetLocalScale(v); break;
            default: t->SetLocalEulerAngles(v); break;
        }
    }
    for (FloatTrack& track : floatTracks_) {
        if (Component* c = track.target.component.Get())
            track.target.set(*c, clip_->curves[static_cast<size_t>(track.curve)].Evaluate(time_));
    }
}

void RegisterAnimator() {
    ComponentRegistry::Register<Animator>("Animator");
    Resources::RegisterLoader<RuntimeAnimatorController>(
        {".json"}, [](const std::string& file, std::string& error) -> std::shared_ptr<RuntimeAnimatorController> {
            // Binary mode hands the parser the file's bytes without newline translation.
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                error = file + ": cannot be read";
                return nullptr;
            }
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return RuntimeAnimatorController::FromText(text, file, error);
        });
}

}  // namespace eng
