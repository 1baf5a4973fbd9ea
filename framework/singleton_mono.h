#pragma once
// Singletons that are scene components.
//   SingletonMono<T>:     the component records itself as the instance when it is created;
//                         GetInstance() returns it (null before, and after it is freed).
//   SingletonAutoMono<T>: GetInstance() makes, on first use, a scene object named after the type,
//                         kept across scene changes, with a T on it.

#include <string>

#include "engine/core/component_factory.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

template <class T>
class SingletonMono : public engine::Component {
  public:
    static T* GetInstance() { return static_cast<T*>(Instance().Get()); }

  protected:
    // The derived part is not built yet: keep the base, cast when asked.
    SingletonMono() { Instance() = this; }

  private:
    static engine::Ref<SingletonMono>& Instance() {
        static engine::Ref<SingletonMono> instance;
        return instance;
    }
};

template <class T>
class SingletonAutoMono : public engine::Component {
  public:
    static T* GetInstance() {
        auto& inst = Instance();
        if (!inst.Get()) {
            engine::GameObject* o =
                engine::GameObject::Create(engine::ComponentTypeName(typeid(T)));
            o->dontDestroyOnLoad = true;
            inst = o->AddComponent<T>();
        }
        return inst.Get();
    }

  private:
    static engine::Ref<T>& Instance() {
        static engine::Ref<T> instance;
        return instance;
    }
};
