// The service registry: one registered instance per controller type, found three ways.
//
// Each controller derives from Singleton<Itself> and names itself with kTypeName. The slot is a
// liveness-aware reference, so a destroyed controller counts as empty everywhere.
#pragma once

#include <string>

#include "platform/engine.h"

namespace gf {

template <class T>
class Singleton : public Component {
  public:
    // The registry step; controllers that override Awake call this first.
    void Awake() override {
        if (!instance) {
            instance = static_cast<T*>(this);
        } else if (instance.get() != static_cast<T*>(this)) {
            // A second controller of a registered type: its whole object goes.
            scene().Destroy(&gameObject());
        }
    }

    // The registered controller, searching the scene for an active one when the slot is empty.
    static T* Instance() {
        if (!instance) {
            Scene* s = Scene::Current();
            instance = s ? s->FindObjectOfType<T>() : nullptr;
        }
        return instance.get();
    }

    // The slot as it is; an empty slot is a scene set-up fault worth shouting about.
    static T* Request() {
        if (!instance) {
            Log::Error(std::string("There is no instance of ") + T::kTypeName + " in the scene");
            Debug::Break();
        }
        return instance.get();
    }

    // The registered controller, making one on a new object when there is none.
    static T* ForceRequest() {
        if (!instance) {
            GameObject* go = CreateGameObject(T::kTypeName);
            instance = go->AddComponent<T>();
        }
        return instance.get();
    }

  private:
    static inline Ref<T> instance;
};

}  // namespace gf
