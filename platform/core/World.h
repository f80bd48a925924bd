#pragma once
// The frame loop and the owner of the active scene. World::Step(dt) runs one frame:
//   1. frame count and clocks advance (dt is clamped to [0, 1/3] s, then scaled by timeScale)
//   2. systems' BeginFrame (input)
//   3. fixed steps of 0.02 s from an accumulator: systems' FixedStep (physics)
//   4. Start of components not started yet, then Update
//   5. routines waiting for seconds or the next frame resume
//   6. systems' AfterUpdate (tweens)
//   7. LateUpdate
//   8. systems' AfterLateUpdate
//   9. end-of-frame routines resume
//  10. deferred destroys: OnDisable, OnDestroy, memory freed
//  11. systems' Render
// Creating a World makes it the active one until it is destroyed (the previous one returns).
#include "platform/core/Assert.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Component;
class SceneObject;
struct RoutineState;

// An engine subsystem plugged into the loop. Hooks run in registration order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
};

enum class FramePhase : uint8_t { Idle, BeginFrame, Fixed, Update, Routines, AfterUpdate, LateUpdate,
                                  AfterLateUpdate, EndOfFrame, Destroy, Render };

class World {
public:
    World();
    ~World();  // destroys every object (OnDisable, OnDestroy), then the systems
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world, or nullptr.
    static World* Active();

    // --- the loop ---
    void Step(float deltaTime);
    // Steps `frames` frames of `deltaTime` each (tests, headless runs).
    void StepFrames(int frames, float deltaTime);
    FramePhase phase() const { return phase_; }

    // --- systems ---
    // Takes ownership; not allowed during Step.
    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddSystem(std::unique_ptr<WorldSystem>(std::move(owned)));
        return raw;
    }
    WorldSystem* AddSystem(std::unique_ptr<WorldSystem> system);
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void RemoveSystem(WorldSystem* system);

    // --- the scene ---
    // Root objects in sibling order (destroyed ones included until they are freed).
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // Destroys every root not marked SetDontDestroyOnLoad (deferred like Destroy).
    void UnloadScene();
    // Applies pending destroys now (the end-of-frame point, for use between frames).
    void FlushDestroyed();
    // Number of live components in the scene.
    size_t componentCount() const;

    // --- clocks (read through Time) ---
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    int64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);  // >= 0
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }  // -1: as fast as the platform goes
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend struct SceneObjectAccess;

    void RegisterComponent(Component* c);
    void StartRoutine(std::shared_ptr<RoutineState> state);
    void QueueDestroy(SceneObject* object);
    void QueueDestroy(Component* component);
    void RunRoutines(bool endOfFrame);
    void ApplyDestroys();
    void DestroyHooks(SceneObject* object);
    void FreeObject(SceneObject* object);

    World* previous_ = nullptr;
    FramePhase phase_ = FramePhase::Idle;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Every component of the scene in the order added; destroyed ones leave at the destroy point.
    std::vector<Component*> components_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<SceneObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    double accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    int64_t frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = -1;
};

}  // namespace eng
