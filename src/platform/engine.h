// The engine: scene objects, components, transforms, templates, the scene and its frame.
//
// The game is written against these rules; keep them here and test them in EngineTest.
//
// * A GameObject has a name, an active flag, a layer and a Transform, and owns its components.
//   The Scene owns every object. Components hold Ref<T> to each other, never owning pointers;
//   a Ref to something destroyed compares equal to nothing.
// * Instantiate(template) builds the whole hierarchy with its authored values first, then runs
//   Awake on every component of it in creation order, before it returns. A component added to a
//   live object runs Awake at once. Awake runs whether or not the object is active.
// * A frame (Scene::Step), in this order:
//     1. systems' frame begin (the backend fills Input);
//     2. Start for every active component that has not started (one made during a frame starts
//        at the beginning of the next, before its first fixed step or Update);
//     3. fixed steps of 0.02 s game time: FixedUpdate, then the systems' fixed step (soft bodies);
//        a frame hands them at most kMaximumDeltaTime of game time, so they never run away;
//     4. pointer events (UI first, then OnPointerDown / OnPointerEnter on colliders);
//     5. Update for all, in creation order;
//     6. routines waiting on a frame, on seconds or on a condition, then due delayed calls;
//     7. the tween step;
//     8. LateUpdate;
//     9. render;
//    10. end-of-frame routines;
//    11. objects marked for destruction are destroyed (OnDestroy), their Refs turn empty.
//   Components of inactive objects, disabled components and components marked for destruction
//   get no Start, Update, FixedUpdate or LateUpdate. Creation order makes every run repeatable.
// * Time: deltaTime is game time (real frame time × time scale); waits, delayed calls and
//   tweens run on game time unless told otherwise. Tests drive the clock: Step(dt) is one frame.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/type.h"

namespace gf {

class Component;
class GameObject;
class Scene;
struct Platform;

// ---------------------------------------------------------------------------------------------
class Transform : public Object {
  public:
    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        Moved();
    }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    const Matrix4& LocalToWorld() const;
    const Matrix4& WorldToLocal() const;
    // Changes whenever this transform or one above it moves, once its world rotation has been
    // read since the last change. A reader that keeps what it worked out from the world pose
    // (a camera's view) reads rotation() and keeps this with it: while it stays the same,
    // neither the transform nor one above it has moved.
    std::uint32_t poseVersion() const { return poseVersion_; }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorld().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return WorldToLocal().MultiplyPoint(p); }

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and (as far as it can) scale unless told otherwise.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    Transform* Find(std::string_view childName) const;  // direct children only
    bool IsChildOf(const Transform* other) const;

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};

    // The world matrix, its inverse and the world rotation are remembered until this transform
    // or an ancestor moves. A forgotten value implies forgotten values below it, so forgetting
    // stops at the first transform that knows nothing.
    void Moved() {
        if (worldKnown_ || rotationKnown_) ForgetWorld();
    }
    void ForgetWorld();
    mutable Matrix4 world_;
    mutable Matrix4 worldInverse_;
    mutable Quaternion worldRotation_{};
    mutable bool worldKnown_ = false;
    mutable bool inverseKnown_ = false;
    mutable bool rotationKnown_ = false;
    mutable std::uint32_t poseVersion_ = 0;
};

// ---------------------------------------------------------------------------------------------
class GameObject : public Object {
  public:
    std::string name;
    int layer = 0;
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const;  // this object first, then its ancestors
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool IsMarkedForDestruction() const { return markedForDestroy_; }

  private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    explicit GameObject(Scene& scene, std::string n);
    Component* AttachComponent(std::unique_ptr<Component> c);

    Scene* scene_;
    Transform transform_;
    bool active_ = true;
    bool markedForDestroy_ = false;
    std::uint64_t creationIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    // The frame asks once per component whether its object is active in the hierarchy, and
    // walking up to the root each time is what a big scene cannot afford: the answer is
    // remembered until an active flag or a parent changes on the way up. As with the world
    // matrix, an object that has forgotten implies descendants that have forgotten too.
    void ForgetActiveState();
    mutable bool activeKnown_ = false;
    mutable bool activeInHierarchy_ = false;
};

// ---------------------------------------------------------------------------------------------
class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    Scene& scene() const { return gameObject_->scene(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInParent() const {
        return gameObject_->GetComponentInParent<T>();
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentsInChildren<T>(includeInactive);
    }

    // Runs the routine at once up to its first co_await; the scene resumes it from then on.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    // Calls one of this component's own operations after `seconds` of game time.
    template <class C>
    void Invoke(void (C::*method)(), float seconds) {
        C* self = static_cast<C*>(this);
        InvokeAfter([self, method] { (self->*method)(); }, seconds);
    }
    void InvokeAfter(std::function<void()> call, float seconds);
    void CancelInvoke();

    // The lifecycle hooks.
    virtual void Awake() {}
    virtual void Start() {}
    // The per-frame hooks a component does not override mark themselves unused the first
    // time they run, so the frame skips them from then on (so never call these base versions
    // from an override).
    virtual void Update() { skipUpdate_ = true; }
    virtual void FixedUpdate() { skipFixedUpdate_ = true; }
    virtual void LateUpdate() { skipLateUpdate_ = true; }
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerEnter() {}

    std::uint64_t creationIndex() const { return creationIndex_; }
    bool started() const { return started_; }

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    std::uint64_t creationIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool skipUpdate_ = false;
    bool skipFixedUpdate_ = false;
    bool skipLateUpdate_ = false;
};

// ---------------------------------------------------------------------------------------------
// A named builder of an object hierarchy. The name matters: game code may know a kind of object
// by its template's name. Building must only set authored values; Awake runs after the whole
// build.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};
using TemplateRef = std::shared_ptr<const Template>;

TemplateRef MakeTemplate(std::string name, std::function<void(GameObject&)> build);

// Makes the platform's systems of a new scene, in their declared order (systems.cpp).
void MakePlatformSystems(Scene& scene);

// How soon a scene, a system or a source needs its next frame, in seconds of real time: 0 while
// something moves or animates, the time to the next change while only timers run, kNoWake while
// nothing will change until the player touches the screen.
inline constexpr double kNoWake = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------------------------------------
// A per-scene service the frame drives (tweens, pointer dispatch, soft bodies, rendering).
// The platform's own systems are made with the scene, in one declared order (systems.cpp);
// any other kind is made on first use with Scene::System<T>(), after them. Each hook runs in
// its step of the frame, systems in the order they were made. Each kind has a slot of its own,
// so finding one is an index, never a search.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    virtual void OnFrameBegin(float /*unscaledDelta*/) {}
    virtual void OnFixedStep(float /*fixedDelta*/) {}
    virtual void OnPointerEvents() {}
    virtual void OnTweenStep(float /*gameDelta*/, float /*unscaledDelta*/) {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
    // An object is about to be destroyed (its components' OnDestroy has run).
    virtual void OnObjectDestroyed(GameObject& /*object*/) {}
    // How soon what this system drives next changes on screen (see kNoWake).
    virtual double NextWake() { return kNoWake; }
};

// ---------------------------------------------------------------------------------------------
class Scene {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // The most game time one frame hands the fixed steps (a third of a second: 16 or 17 steps).
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // A scene on null backends (tests, tools).
    Scene();
    // A scene on the platform its host hands it (platform.h).
    explicit Scene(Platform platform);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The backends the scene's components reach (sound, haptics, analytics).
    Platform& platform() { return *platform_; }

    // The scene the game code's free functions act on: the most recently made one still alive.
    static Scene* Current();

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Vector3 position, Vector3 eulerAngles,
                            Transform* parent = nullptr);

    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);

    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    GameObject* Find(std::string_view name) const;  // first active object with that name

    // Runs exactly one frame of `dt` real seconds.
    void Step(float dt);
    // How soon, after the frame just run, the scene needs its next one (see kNoWake): what
    // waits to start or to be destroyed, its routines and delayed calls (a routine waiting on
    // a condition is not a timer: it waits for what the rest does), and its systems'
    // answers (tweens, particles, soft bodies, input, and the sources of WakeSources). A host
    // that draws for a player may wait that long; headless runs keep their fixed step.
    double NextWake();
    void Pause(bool paused);  // OnApplicationPause on every component
    void Quit();              // OnApplicationQuit on every component

    template <class T>
    T& System() {
        const std::size_t slot = SystemSlot<T>();
        if (slot < bySlot_.size() && bySlot_[slot]) return *static_cast<T*>(bySlot_[slot]);
        return static_cast<T&>(AddSystem(slot, std::make_unique<T>(*this)));
    }
    template <class T>
    T* FindSystem() const {
        const std::size_t slot = SystemSlot<T>();
        return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
    }

    // The clock.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    long long frameCount() const { return frameCount_; }
    int phase() const { return phase_; }

    const std::vector<Component*>& components() const { return components_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Bumped whenever an object's active flag, a component's enabled flag or a parent changes,
    // a component wakes or something is destroyed: what is shown, laid out or started can only
    // change with it.
    std::uint64_t activityGeneration() const { return activityGeneration_; }
    // Bumped whenever a parent changes, a component is added or something is destroyed: what
    // lies in a tree and what it carries can only change with it (an active or enabled flag
    // does not move it). Lists kept of a tree's contents rebuild when it moved.
    std::uint64_t hierarchyGeneration() const { return hierarchyGeneration_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NewSystemSlot();
        return slot;
    }
    static std::size_t NewSystemSlot();
    SceneSystem& AddSystem(std::size_t slot, std::unique_ptr<SceneSystem> system);

    // First, so it outlives everything the scene owns (a sound stops as the scene unloads).
    std::unique_ptr<Platform> platform_;

    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner;
        std::shared_ptr<Life> ownerLife;
    };
    struct DelayedCall {
        std::function<void()> call;
        Component* owner;
        std::shared_ptr<Life> ownerLife;
        double dueTime;
        long long frame;
    };
    struct DelayedDestroy {
        GameObject* object;
        std::shared_ptr<Life> life;
        double dueTime;
    };

    void RegisterComponent(Component* c);
    void AwakeComponent(Component* c);
    void RunStarts();
    void RunRoutines(bool endOfFrame);
    void RunDelayedCalls();
    void DestroyMarked();
    void MarkForDestroy(GameObject* object);
    void DestroyNow(GameObject* object);
    void Resume(RoutineEntry& entry);
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    static bool Runnable(const Component* c);
    struct Pose {
        Vector3 position;
        Vector3 eulerAngles;
    };
    GameObject* Build(const Template& tmpl, Transform* parent, const Pose* pose);
    void RunHook(std::vector<Component*>& list, bool Component::*skip, void (Component::*hook)());
    void SweepDestroyed(const std::vector<Component*>& doomedComponents,
                        const std::vector<GameObject*>& doomedObjects);

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    // Destroyed objects (dead to everyone) whose memory is not given back yet.
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    static constexpr std::size_t kFreedPerFrame = 512;
    void FreeSomeDestroyed();
    std::vector<Component*> components_;  // creation order
    // The components whose hook may still be overridden, in creation order: one that turns out
    // not to override it leaves the list, so a frame only visits the components that work.
    std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
    std::vector<Component*> pendingStart_;
    // Components that could not start when last looked at (an inactive object, a disabled
    // component), in creation order, all made before those in pendingStart_. They are looked
    // at again only after the activity generation moved.
    std::vector<Component*> dormantStart_;
    std::uint64_t dormantGeneration_ = 0;
    std::uint64_t activityGeneration_ = 1;
    std::uint64_t hierarchyGeneration_ = 1;
    std::vector<std::vector<Component*>*> instantiating_;
    std::vector<RoutineEntry> routines_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<GameObject*> toDestroy_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;  // in the order they were made
    std::vector<SceneSystem*> bySlot_;
    std::uint64_t nextCreationIndex_ = 1;
    std::uint64_t nextObjectIndex_ = 1;
    bool componentsDirty_ = false;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0, levelLoadTime_ = 0;
    float timeScale_ = 1;
    double fixedAccumulator_ = 0;
    long long frameCount_ = 0;
    int phase_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Static shortcuts to the running scene's clock and settings, so a component can ask for the
// frame time without holding the scene.
class Time {
  public:
    static float deltaTime() { return Scene::Current()->deltaTime(); }
    static float unscaledDeltaTime() { return Scene::Current()->unscaledDeltaTime(); }
    static float time() { return static_cast<float>(Scene::Current()->time()); }
    static float unscaledTime() { return static_cast<float>(Scene::Current()->unscaledTime()); }
    static float timeScale() { return Scene::Current()->timeScale(); }
    static void SetTimeScale(float s) { Scene::Current()->SetTimeScale(s); }
    static float timeSinceLevelLoad() {
        return static_cast<float>(Scene::Current()->timeSinceLevelLoad());
    }
    static float fixedDeltaTime() { return Scene::kFixedDeltaTime; }
    static long long frameCount() { return Scene::Current()->frameCount(); }
};

GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const Template& tmpl, Vector3 position, Vector3 eulerAngles,
                        Transform* parent = nullptr);
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
template <class T>
T* FindObjectOfType() {
    return Scene::Current()->FindObjectOfType<T>();
}

// Uniform random numbers from one seedable generator.
class Random {
  public:
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static float value();  // in [0, 1]
    static void InitState(std::uint32_t seed);
};

// ---------------------------------------------------------------------------------------------
// Template definitions.

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const Transform*> stack{&transform_};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeSelf()) continue;
        for (auto& c : go.components_)
            if (auto* x = dynamic_cast<T*>(c.get())) out.push_back(x);
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

template <class T>
T* Scene::FindObjectOfType() const {
    for (Component* c : components_) {
        if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) continue;
        if (c->gameObject_->markedForDestroy_) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_) {
        if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

}  // namespace gf
