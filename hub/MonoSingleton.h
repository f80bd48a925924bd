#pragma once
// The per-scene single instance of a service component. Instance() hands out the live one: found
// among the scene's active components, or made on demand on a new object named after the class
// that survives scene changes. Derive as `class AudioManager : public MonoSingleton<AudioManager>`.
#include <string>
#include <typeinfo>

#include "hub/ClassName_internal.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

namespace GameMain::Runtime {

template <class T>
class MonoSingleton : public eng::Component {
public:
    // --- reaching the instance ---
    // The live instance, found or made. Logs "场景中存在的单例数量>1" when the scene holds several
    // (the first found serves). nullptr, with "场景中单例物体所挂载的物体" logged, when an object
    // named after the class exists without the component: the scene must not hold one.
    static T* Instance();

protected:
    // Forgets the instance so the next Instance() searches again. A derived OnDestroy calls it.
    void OnDestroy() override;

private:
    // A checked handle: it reads null as soon as the instance is destroyed.
    static inline eng::Ref<T> _instance;
};

template <class T>
T* MonoSingleton<T>::Instance() {
    if (T* live = _instance.Get()) return live;

    const std::vector<T*> found = eng::Scene::FindObjectsOfType<T>();
    if (!found.empty()) {
        _instance = eng::Ref<T>(found.front());
        if (found.size() > 1) eng::Log::Error("场景中存在的单例数量>1" + ClassName(typeid(*found.front())));
        return _instance.Get();
    }

    const std::string name = ClassName(typeid(T));
    // An object destroyed this frame is on its way out and does not block a new instance.
    eng::SceneObject* holder = eng::SceneObject::Find(name);
    if (holder != nullptr && !holder->isDestroyed()) {
        eng::Log::Error("场景中单例物体所挂载的物体" + holder->name());
        return nullptr;
    }
    eng::SceneObject* object = eng::SceneObject::Create(name);
    object->SetDontDestroyOnLoad();
    T* made = object->template AddComponent<T>();
    // Awake may have asked for the instance already and found `made`; either way it is the one.
    _instance = eng::Ref<T>(made);
    return made;
}

template <class T>
void MonoSingleton<T>::OnDestroy() {
    if (_instance.Raw() == static_cast<T*>(this)) _instance.Reset();
}

}  // namespace GameMain::Runtime
