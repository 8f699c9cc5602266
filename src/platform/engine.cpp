/*
 * Runs the object model and the frame loop of a scene. Step advances the clocks and then goes
 * through fixed phases, from starts and physics to rendering, end-of-frame routines and
 * destruction. Components join the scene's lists when attached, and new ones are appended in
 * creation order, which the sweep of destroyed entries relies on. Destroying only marks or queues;
 * DestroyMarked does the work at the end of the frame, clearing life flags before memory is
 * released. Two counters, one for activity and one for hierarchy, tell kept results when they are
 * stale.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <type_traits>

#include "platform/platform.h"

namespace gf {

namespace {
Scene* g_current = nullptr;
// Every scene alive, oldest first: the newest is the current one, whichever goes first.
std::vector<Scene*> g_live;

// The values must stay in the order Step runs them, because RunRoutines compares them: a routine
// that began waiting in kPhaseLateUpdate (8) is below kPhaseEndOfFrame (10) and can resume at the
// end of that same frame.
enum Phase : int {
    kPhaseIdle = 0,
    kPhaseBegin,
    kPhaseStart,
    kPhaseFixed,
    kPhasePointer,
    kPhaseUpdate,
    kPhaseRoutines,
    kPhaseTweens,
    kPhaseLateUpdate,
    kPhaseRender,
    kPhaseEndOfFrame,
    kPhaseDestroy,
};

// One generator serves all scenes. Its seed is fixed, so a run draws the same raw sequence every
// time until InitState reseeds it.
std::mt19937& Generator() {
    static std::mt19937 gen(12345u);
    return gen;
}
}  // namespace

namespace detail {
// These readers fall back to zero when no scene exists, so they can be called outside any scene.
long long CurrentFrame() {
    return g_current ? g_current->frameCount() : 0;
}
int CurrentPhase() {
    return g_current ? g_current->phase() : 0;
}
double CurrentGameTime() {
    return g_current ? g_current->time() : 0;
}
double CurrentUnscaledTime() {
    return g_current ? g_current->unscaledTime() : 0;
}
}  // namespace detail

// Rethrowing inside the handler is how the exception's type is recovered. It is logged and goes no
// further, so one failing routine does not break off the RunRoutines pass that resumed it.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Exception("routine failed");
    }
}

// --- Transform --------------------------------------------------------------------------------

const Matrix4& Transform::LocalToWorld() const {
    // Computed on demand. Asking for a child's matrix also makes its parent's known, up to the
    // root, and ForgetWorld depends on that.
    if (!worldKnown_) {
        Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldKnown_ = true;
        inverseKnown_ = false;
    }
    return world_;
}

const Matrix4& Transform::WorldToLocal() const {
    const Matrix4& world = LocalToWorld();
    if (!inverseKnown_) {
        worldInverse_ = world.Inverse();
        inverseKnown_ = true;
    }
    return worldInverse_;
}

// Drops the kept poses of this transform and of the descendants that have one. A child with
// neither a matrix nor a rotation known can be passed over with its whole subtree, since computing
// either for a descendant would have made it known in the child as well. The explicit stack keeps
// deep hierarchies off the call stack.
void Transform::ForgetWorld() {
    std::vector<const Transform*> pending{this};
    while (!pending.empty()) {
        const Transform* t = pending.back();
        pending.pop_back();
        t->worldKnown_ = false;
        t->inverseKnown_ = false;
        t->rotationKnown_ = false;
        ++t->poseVersion_;
        for (const Transform* c : t->children_)
            if (c->worldKnown_ || c->rotationKnown_) pending.push_back(c);
    }
}

Vector3 Transform::position() const {
    // Goes through the parent's matrix only, so reading a position does not compute this
    // transform's own matrix.
    return parent_ ? parent_->LocalToWorld().MultiplyPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->WorldToLocal().MultiplyPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (!rotationKnown_) {
        // Built from the rotations alone rather than taken out of the matrix, so scale in the
        // parents does not disturb it.
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationKnown_ = true;
    }
    return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// A transform counts as a child of itself here, which lets SetParent refuse both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("A transform cannot become a child of its own descendant.");
        return;
    }
    // The world pose has to be read before the links change, as afterwards it would be worked out
    // through the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Moved();
    // The new parent may be inactive where the old one was not, so the kept active state of the
    // whole subtree is void, and both counters rise to tell the scene.
    owner_->ForgetActiveState();
    ++owner_->scene_->activityGeneration_;
    ++owner_->scene_->hierarchyGeneration_;
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        // A world scale of 2 under a parent scaled by 4 becomes a local 0.5. Where the parent's
        // scale is 0 no local value could restore it, so the world scale is kept as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
}

// Looks at direct children only, in their order, and returns the first match or null.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject().name == childName) return c;
    return nullptr;
}

// --- GameObject -------------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {
    transform_.owner_ = this;
    transform_.life_ = life_;  // a transform lives and dies with its object
}

bool GameObject::activeInHierarchy() const {
    if (!activeKnown_) {
        const Transform* parent = transform_.parent();
        activeInHierarchy_ = active_ && (!parent || parent->gameObject().activeInHierarchy());
        activeKnown_ = true;
    }
    return activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    ForgetActiveState();
    active_ = active;
    ++scene_->activityGeneration_;
}

// Clears the kept active state downwards, passing over children whose state is not known.
// Something below such a child can still be known, but only beneath an object that is itself
// switched off, and there the answer stays false whatever happens above.
void GameObject::ForgetActiveState() {
    std::vector<const GameObject*> pending{this};
    while (!pending.empty()) {
        const GameObject* o = pending.back();
        pending.pop_back();
        o->activeKnown_ = false;
        for (const Transform* c : o->transform_.children())
            if (c->gameObject().activeKnown_) pending.push_back(&c->gameObject());
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before RegisterComponent, because that may call Awake at once and Awake can
    // already ask for its object.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ++scene_->hierarchyGeneration_;
    scene_->RegisterComponent(raw);
    return raw;
}

// --- Component --------------------------------------------------------------------------------

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // The counter makes RunStarts look again at components that were not runnable when their start
    // was due. Setting the same value returns earlier and costs no such pass.
    ++gameObject_->scene_->activityGeneration_;
}

void Component::StartCoroutine(Routine routine) {
    scene().StartRoutine(this, std::move(routine));
}

void Component::StopAllCoroutines() {
    scene().StopRoutines(this);
}

void Component::InvokeAfter(std::function<void()> call, float seconds) {
    Scene& s = scene();
    // The frame number is kept along with the due time, so a call with a delay of 0 made in frame
    // 10 runs in frame 11 at the earliest.
    s.delayedCalls_.push_back(
        {std::move(call), this, life_, s.time() + static_cast<double>(seconds), s.frameCount()});
}

void Component::CancelInvoke() {
    // Calls are emptied rather than erased, as this may be called from inside RunDelayedCalls,
    // whose loop indexes the same vector and removes empty entries when it is done.
    for (auto& d : scene().delayedCalls_)
        if (d.owner == this) d.call = nullptr;
}

TemplateRef MakeTemplate(std::string name, std::function<void(GameObject&)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

// --- Scene ------------------------------------------------------------------------------------

Scene::Scene() : Scene(Platform{}) {}

Scene::Scene(Platform platform) : platform_(std::make_unique<Platform>(std::move(platform))) {
    platform_->FillEmptySlots();
    // The scene is made current before its platform systems are built, so code that asks for the
    // current scene while they are made gets this one.
    g_live.push_back(this);
    g_current = this;
    MakePlatformSystems(*this);
}

Scene::~Scene() {
    // Unloading: every live component hears OnDestroy, then everything goes at once.
    g_current = this;
    // Indexed, with the size read anew each time, because an OnDestroy may still add components.
    // The destroyed_ flag is set first so that none hears it twice.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->destroyed_ && c->awoken_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
    }
    // Routines are freed while the objects still exist, since destroying a suspended coroutine
    // runs the destructors of its locals.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    delayedCalls_.clear();
    // All life flags are cleared before any object is freed, so whoever checks one during the
    // teardown below already sees the object as gone.
    for (auto& o : objects_) {
        o->life_->alive = false;
        for (auto& c : o->components_) c->life_->alive = false;
    }
    systems_.clear();
    components_.clear();
    objects_.clear();
    graveyard_.clear();
    g_live.erase(std::find(g_live.begin(), g_live.end(), this));
    g_current = g_live.empty() ? nullptr : g_live.back();
}

Scene* Scene::Current() {
    return g_current;
}

std::size_t Scene::NewSystemSlot() {
    // The counter is shared by the whole process, so a slot number means the same in every scene.
    static std::size_t next = 0;
    return next++;
}

SceneSystem& Scene::AddSystem(std::size_t slot, std::unique_ptr<SceneSystem> system) {
    // bySlot_ is a lookup table that owns nothing and has null gaps for systems this scene lacks.
    // Ownership is in systems_, whose order of adding is also the order in which Step calls them.
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = system.get();
    systems_.push_back(std::move(system));
    return *systems_.back();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject* go = objects_.back().get();
    // Indices only rise and objects are appended, which keeps objects_ sorted for the binary
    // search in EraseSorted.
    go->creationIndex_ = nextObjectIndex_++;
    if (parent) go->transform_.SetParent(parent, false);
    return go;
}

GameObject* Scene::Instantiate(const Template& tmpl, Transform* parent) {
    return Build(tmpl, parent, nullptr);
}

GameObject* Scene::Instantiate(const Template& tmpl, Vector3 position, Vector3 eulerAngles,
                               Transform* parent) {
    Pose pose{position, eulerAngles};
    return Build(tmpl, parent, &pose);
}

// Builds a hierarchy from a template and wakes it only once it is complete. RegisterComponent puts
// components on the list at the top of instantiating_ instead of waking them, and the outermost
// call wakes them in the order they were attached.
GameObject* Scene::Build(const Template& tmpl, Transform* parent, const Pose* pose) {
    // A template that instantiates another while it builds joins the outer build, so the
    // whole hierarchy exists before the first Awake.
    const bool outermost = instantiating_.empty();
    std::vector<Component*> pending;
    GameObject* root = nullptr;
    {
        // However the build is left, the outermost one takes its list off the stack: a builder
        // that throws must not leave a dead list behind for the next object to join.
        struct Leave {
            std::vector<std::vector<Component*>*>& stack;
            bool pop;
            ~Leave() {
                if (pop) stack.pop_back();
            }
        } leave{instantiating_, outermost};
        if (outermost) instantiating_.push_back(&pending);
        root = CreateGameObject(tmpl.name, parent);
        try {
            if (tmpl.build) tmpl.build(*root);
        } catch (...) {
            // Half a hierarchy never wakes: it goes at the end of the frame, unseen.
            Destroy(root);
            throw;
        }
        // The pose is set before the outermost build wakes anything, so Awake already sees the
        // object in its place.
        if (pose) {
            root->transform_.SetPosition(pose->position);
            root->transform_.SetEulerAngles(pose->eulerAngles);
        }
    }
    // The list has left the stack by now, so a component added from an Awake wakes at once and
    // pending does not change while it is walked.
    if (outermost)
        for (Component* c : pending)
            if (c->IsAlive() && !c->awoken_) AwakeComponent(c);
    return root;
}

void Scene::RegisterComponent(Component* c) {
    // Index and append go together: they keep the component lists sorted by creation. Each
    // component first joins all three update lists, and RunHook takes it out of those it has no
    // use for.
    c->creationIndex_ = nextCreationIndex_++;
    components_.push_back(c);
    updaters_.push_back(c);
    fixedUpdaters_.push_back(c);
    lateUpdaters_.push_back(c);
    pendingStart_.push_back(c);
    if (!instantiating_.empty())
        instantiating_.back()->push_back(c);
    else
        AwakeComponent(c);
}

void Scene::AwakeComponent(Component* c) {
    // Set before the call, so a component that is destroyed during its own Awake still hears
    // OnDestroy.
    c->awoken_ = true;
    ++activityGeneration_;
    c->Awake();
}

bool Scene::Runnable(const Component* c) {
    return !c->destroyed_ && c->enabled_ && !c->gameObject_->markedForDestroy_ &&
           c->gameObject_->activeInHierarchy();
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0) {
        // The life flag is kept beside the pointer, so DestroyMarked can tell that the object died
        // earlier without touching its memory.
        delayedDestroys_.push_back({object, object->life(), time_ + static_cast<double>(delay)});
        return;
    }
    MarkForDestroy(object);
}

void Scene::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->destroyed_) return;
    // The same component may be queued twice before the frame ends; DestroyMarked skips the second
    // entry because the first has set destroyed_.
    componentsToDestroy_.push_back(component);
    componentsDirty_ = true;
}

void Scene::MarkForDestroy(GameObject* object) {
    if (object->markedForDestroy_) return;
    object->markedForDestroy_ = true;
    toDestroy_.push_back(object);
}

GameObject* Scene::Find(std::string_view name) const {
    // Walks the objects in creation order, so of several with the same name the oldest active one
    // is returned.
    for (auto& o : objects_)
        if (o->IsAlive() && !o->markedForDestroy_ && o->name == name && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

void Scene::StartRoutine(Component* owner, Routine routine) {
    if (routine.Done()) return;  // ran to its end before its first wait
    // Release hands the coroutine over to this list, which must destroy it from now on. An entry
    // added while RunRoutines is at work lies past its count and is first looked at in the next
    // pass.
    routines_.push_back({routine.Release(), owner, owner->life()});
}

void Scene::StopRoutines(Component* owner) {
    // Only unhook here: the routine may be the one running right now. The sweep frees it.
    for (auto& r : routines_)
        if (r.owner == owner) r.owner = nullptr;
}

void Scene::RunStarts() {
    // Nothing can have made a dormant component runnable while the activity generation stood
    // still: then only the new ones are looked at. Dormant ones all come before new ones, so
    // either way the starts run in creation order.
    if (pendingStart_.empty() && dormantGeneration_ == activityGeneration_) return;
    // Taken before any Start runs: if a Start raises the generation from 7 to 8, 7 is what gets
    // stored, and the next frame sees the difference and tries the dormant components again.
    const std::uint64_t seen = activityGeneration_;
    std::vector<Component*> batch;
    if (dormantGeneration_ != activityGeneration_) {
        batch.swap(dormantStart_);
        batch.insert(batch.end(), pendingStart_.begin(), pendingStart_.end());
        pendingStart_.clear();
    } else {
        batch.swap(pendingStart_);
    }
    for (Component* c : batch) {
        if (c->destroyed_ || !c->IsAlive()) continue;
        // A disabled or inactive component is not dropped but set aside, and gets its Start in a
        // later frame once it can run.
        if (!c->awoken_ || !Runnable(c)) {
            dormantStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    // What the starts did to the activity is looked at in the next frame; components made
    // while starting wait in pendingStart_, after the dormant ones.
    dormantGeneration_ = seen;
}

// Called twice a frame: once after Update, for every wait except EndOfFrame, and once after
// rendering, for EndOfFrame alone. Each pass resumes a routine at most once.
void Scene::RunRoutines(bool endOfFrame) {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because the resumed routine may start others and make routines_ reallocate, or
        // stop itself and clear the owner in the stored entry.
        RoutineEntry entry = routines_[i];
        if (!entry.handle) continue;
        if (!entry.owner || !entry.ownerLife->alive || entry.handle.done()) continue;
        const RoutineWait& w = entry.handle.promise().wait;
        bool ready = false;
        const bool laterFrame = frameCount_ > w.suspendedFrame;
        switch (w.kind) {
            case WaitKind::EndOfFrame:
                // A routine that asks for the end of the frame while already in that phase waits
                // for the next frame's, or it would depend on its place in the list whether it ran
                // again.
                ready = endOfFrame && (laterFrame || w.suspendedPhase < kPhaseEndOfFrame);
                break;
            case WaitKind::NextFrame:
                ready = !endOfFrame && laterFrame;
                break;
            case WaitKind::Seconds:
                // Even a wait of 0 seconds takes a frame. Unscaled waits are measured on the clock
                // that ignores timeScale_, so they come due while the game is stopped.
                ready = !endOfFrame && laterFrame &&
                        (w.unscaled ? unscaledTime_ : time_) >= w.untilTime;
                break;
            case WaitKind::Until:
                ready = !endOfFrame && laterFrame && w.predicate();
                break;
            case WaitKind::None:
                ready = !endOfFrame;
                break;
        }
        if (ready) entry.handle.resume();
    }
    // Sweep finished, stopped and orphaned routines.
    auto dead = [](const RoutineEntry& r) {
        return !r.handle || !r.owner || !r.ownerLife->alive || r.handle.done();
    };
    // Destroying happens in a loop of its own, ahead of the erase: the handles own nothing by
    // themselves, so removing an entry first would leak its coroutine.
    for (auto& r : routines_)
        if (r.handle && dead(r)) {
            r.handle.destroy();
            r.handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& r) { return !r.handle; }),
                    routines_.end());
}

void Scene::RunDelayedCalls() {
    // Calls scheduled by the calls below land past this count and wait for a later frame.
    const std::size_t count = delayedCalls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!delayedCalls_[i].call || !delayedCalls_[i].ownerLife->alive) {
            delayedCalls_[i].call = nullptr;
            continue;
        }
        if (time_ < delayedCalls_[i].dueTime || frameCount_ <= delayedCalls_[i].frame) continue;
        // Moved out before it runs, since the call may schedule another and make the vector
        // reallocate under it. The emptied slot marks the entry for removal.
        auto call = std::move(delayedCalls_[i].call);
        delayedCalls_[i].call = nullptr;
        call();
    }
    delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                       [](const DelayedCall& d) { return !d.call; }),
                        delayedCalls_.end());
}

void Scene::FreeSomeDestroyed() {
    // Takes from the back of the graveyard, where erasing moves nothing. It runs before this
    // frame's dead arrive, so an object's memory outlasts the frame that destroyed it.
    const std::size_t n = std::min(graveyard_.size(), kFreedPerFrame);
    graveyard_.erase(graveyard_.end() - static_cast<std::ptrdiff_t>(n), graveyard_.end());
}

void Scene::DestroyMarked() {
    FreeSomeDestroyed();
    for (auto& d : delayedDestroys_) {
        if (d.life->alive && time_ >= d.dueTime) {
            MarkForDestroy(d.object);
            d.object = nullptr;
        } else if (!d.life->alive) {
            d.object = nullptr;
        }
    }
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return !d.object; }),
                           delayedDestroys_.end());
    if (toDestroy_.empty() && !componentsDirty_) return;
    // Both counters rise once for the whole batch: the hierarchy one makes RendererLinks and
    // UiDrawables drop pointers they keep, the activity one sends RunStarts through the dormant
    // components.
    ++activityGeneration_;
    ++hierarchyGeneration_;

    // Indexed, as an OnDestroy may queue further components, and these are then handled by this
    // same loop. The life flag falls only after OnDestroy, so the component still counts as alive
    // while it cleans up.
    for (std::size_t i = 0; i < componentsToDestroy_.size(); ++i) {
        Component* c = componentsToDestroy_[i];
        if (!c->IsAlive() || c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
        c->life_->alive = false;
    }
    std::vector<Component*> doomedComponents;
    doomedComponents.swap(componentsToDestroy_);

    // OnDestroy may destroy more; keep going until nothing is left.
    std::vector<GameObject*> doomed;
    while (!toDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(toDestroy_);
        for (GameObject* root : batch) {
            if (!root->IsAlive()) continue;
            // Parents go before their children. An object reached twice, once as a root and once
            // below another, is skipped the second time by its life flag.
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                if (!o->IsAlive()) continue;
                o->markedForDestroy_ = true;
                for (std::size_t i = 0; i < o->components_.size(); ++i) {
                    Component* c = o->components_[i].get();
                    if (c->destroyed_) continue;
                    c->destroyed_ = true;
                    if (c->awoken_) c->OnDestroy();
                }
                // Systems are told after the components' OnDestroy but while the object still
                // counts as alive, so they can read it to let go of what they hold.
                for (auto& s : systems_) s->OnObjectDestroyed(*o);
                o->life_->alive = false;
                for (auto& c : o->components_) {
                    c->life_->alive = false;
                    doomedComponents.push_back(c.get());
                }
                doomed.push_back(o);
                for (Transform* child : o->transform_.children_)
                    stack.push_back(&child->gameObject());
            }
        }
    }
    // Each surviving parent drops its dead children in one pass, keeping the order of the
    // others: one destroy may empty a parent of thousands of children at once.
    std::vector<Transform*> parents;
    // Only surviving parents matter, as a dead one goes with its list of children. Sorting and
    // removing duplicates makes each parent's pass happen once, however many children it lost.
    for (GameObject* o : doomed)
        if (Transform* p = o->transform_.parent_; p && p->gameObject().IsAlive())
            parents.push_back(p);
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* p : parents)
        std::erase_if(p->children_, [](Transform* c) { return !c->gameObject().IsAlive(); });
    SweepDestroyed(doomedComponents, doomed);
    componentsDirty_ = false;
}

namespace {

// The scene's lists are in creation order, so a destroyed entry is found by binary search on
// its creation index and the sweep never reads the live entries (in a big scene, reading them
// all would cost a cache miss each, every frame something is destroyed).
template <class List, class Doomed, class IndexOf, class Sink = std::nullptr_t>
void EraseSorted(List& list, const std::vector<Doomed*>& doomed, IndexOf indexOf,
                 Sink sink = nullptr) {
    if (doomed.empty() || list.empty()) return;
    std::vector<std::size_t> slots;
    for (Doomed* d : doomed) {
        const std::uint64_t key = indexOf(d);
        auto it =
            std::lower_bound(list.begin(), list.end(), key,
                             [&](const auto& e, std::uint64_t k) { return indexOf(&*e) < k; });
        // The search finds the place where the index would be, which may hold another entry: a
        // component that RunHook took off an update list is no longer there, so the pointer is
        // compared too.
        if (it != list.end() && &**it == d)
            slots.push_back(static_cast<std::size_t>(it - list.begin()));
    }
    if (slots.empty()) return;
    std::sort(slots.begin(), slots.end());
    // A component destroyed by itself and then again with its object is in the doomed list twice;
    // a repeated slot would stall the matching below.
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    // Close the gaps in one pass from the first one.
    std::size_t write = slots.front(), next = 0;
    // With A B C D E and slots 1 and 3, C moves to place 1 and E to place 2, write ends at 3 and
    // the tail is cut, leaving A C E in order. A sink receives each removed entry before its place
    // is overwritten.
    for (std::size_t read = slots.front(); read < list.size(); ++read) {
        if (next < slots.size() && slots[next] == read) {
            ++next;
            if constexpr (!std::is_same_v<Sink, std::nullptr_t>) sink(std::move(list[read]));
            continue;
        }
        list[write++] = std::move(list[read]);
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(write), list.end());
}

}  // namespace

// Takes the dead out of every list in the scene. The doomed pointers are read throughout, so
// whatever frees memory has to come after the lists that still point to it.
void Scene::SweepDestroyed(const std::vector<Component*>& doomedComponents,
                           const std::vector<GameObject*>& doomedObjects) {
    auto componentIndex = [](const Component* c) { return c->creationIndex_; };
    EraseSorted(components_, doomedComponents, componentIndex);
    EraseSorted(updaters_, doomedComponents, componentIndex);
    EraseSorted(fixedUpdaters_, doomedComponents, componentIndex);
    EraseSorted(lateUpdaters_, doomedComponents, componentIndex);
    // These two lists are filtered by life flag, as they hold only components still waiting for
    // their Start.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return !c->IsAlive(); }),
                        pendingStart_.end());
    dormantStart_.erase(std::remove_if(dormantStart_.begin(), dormantStart_.end(),
                                       [](Component* c) { return !c->IsAlive(); }),
                        dormantStart_.end());
    // Routines of dead owners are destroyed here, before the owner's memory can go, so that their
    // locals do not outlive the component they may refer to.
    for (auto& r : routines_)
        if (r.handle && !r.ownerLife->alive) {
            r.handle.destroy();
            r.handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& r) { return !r.handle; }),
                    routines_.end());
    // Lone destroyed components leave their object's list here.
    std::vector<GameObject*> owners;
    for (Component* c : doomedComponents)
        if (c->gameObject_->IsAlive()) owners.push_back(c->gameObject_);  // else goes with it
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (GameObject* o : owners) {
        auto& cs = o->components_;
        // Erasing the unique_ptr frees the component on the spot, unlike whole objects, which go
        // through the graveyard.
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& k) { return !k->IsAlive(); }),
                 cs.end());
    }
    // Last, as this lets go of the objects and their components. Their memory is given back a
    // few at a time over the next frames: when thousands go in one frame, freeing them all
    // at once would cost that frame more than everything else it does.
    EraseSorted(
        objects_, doomedObjects, [](const GameObject* o) { return o->creationIndex_; },
        [this](std::unique_ptr<GameObject> o) { graveyard_.push_back(std::move(o)); });
}

// Calls one hook on each component of the list that has started and can run. Those with the skip
// flag set are taken off the list afterwards, not during the walk, because removal would shift the
// indices; the order of the rest stays as it was.
void Scene::RunHook(std::vector<Component*>& list, bool Component::*skip,
                    void (Component::*hook)()) {
    bool anySkipping = false;
    // Components made by a hook join the list at its end and wait for the next frame.
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!(c->*skip) && c->started_ && Runnable(c)) (c->*hook)();
        // Read after the hook, so a flag that is set during the call counts in this pass. When no
        // flag is set, the removal pass is saved.
        anySkipping = anySkipping || c->*skip;
    }
    if (anySkipping)
        list.erase(
            std::remove_if(list.begin(), list.end(), [skip](Component* c) { return c->*skip; }),
            list.end());
}

void Scene::Step(float dt) {
    // Remembered so that a scene stepped from within another hands the current place back when it
    // is done.
    Scene* outer = g_current;
    g_current = this;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += dt;

    phase_ = kPhaseBegin;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin(dt);

    phase_ = kPhaseStart;
    RunStarts();

    phase_ = kPhaseFixed;
    // A frame never asks for more than kMaximumDeltaTime of physics, however long it took or
    // however fast the game runs: past that the steps would cost more than the frame had,
    // and the next frame would owe even more. The game clock itself still runs in full.
    fixedAccumulator_ += deltaTime_ > 0 ? std::min<double>(deltaTime_, kMaximumDeltaTime) : 0.0;
    const float frameDelta = deltaTime_;
    // Time that does not fill a step is carried over: with a step of 0.02 s and 0.05 s owed, two
    // steps run and 0.01 s remains. The small tolerance keeps rounding from putting off a step
    // that is due.
    while (fixedAccumulator_ >= kFixedDeltaTime - 1e-7) {
        fixedAccumulator_ -= kFixedDeltaTime;
        // FixedUpdate sees the fixed step as its delta time; the frame's own value is put back
        // after the loop for Update and everything later.
        deltaTime_ = kFixedDeltaTime;
        RunHook(fixedUpdaters_, &Component::skipFixedUpdate_, &Component::FixedUpdate);
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(kFixedDeltaTime);
    }
    deltaTime_ = frameDelta;

    phase_ = kPhasePointer;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPointerEvents();

    phase_ = kPhaseUpdate;
    RunHook(updaters_, &Component::skipUpdate_, &Component::Update);

    phase_ = kPhaseRoutines;
    // Routines and delayed calls run after every Update and before tweens and LateUpdate, so these
    // still see what a routine moved in this frame.
    RunRoutines(false);
    RunDelayedCalls();

    phase_ = kPhaseTweens;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnTweenStep(deltaTime_, dt);

    phase_ = kPhaseLateUpdate;
    RunHook(lateUpdaters_, &Component::skipLateUpdate_, &Component::LateUpdate);

    phase_ = kPhaseRender;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();

    phase_ = kPhaseEndOfFrame;
    RunRoutines(true);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();

    phase_ = kPhaseDestroy;
    DestroyMarked();
    phase_ = kPhaseIdle;
    g_current = outer ? outer : this;
}

// Tells how many real seconds may pass before the scene needs a frame: 0 means at once, kNoWake
// that nothing here is timed. It takes the earliest of the routines, delayed calls, delayed
// destructions and systems.
double Scene::NextWake() {
    if (!pendingStart_.empty() || !toDestroy_.empty() || componentsDirty_) return 0;
    // Game time runs timeScale_ times as fast as real time; stopped, it never comes due.
    auto inGameTime = [this](double seconds) {
        // At a time scale of 2, a call due in 3 game seconds is 1.5 real seconds away; one already
        // overdue counts as 0.
        return timeScale_ > 0 ? std::max(0.0, seconds) / timeScale_ : kNoWake;
    };
    double wake = kNoWake;
    for (const RoutineEntry& r : routines_) {
        if (!r.handle || !r.ownerLife->alive) continue;
        const RoutineWait& wait = r.handle.promise().wait;
        // A condition turns with something else the scene runs: it is checked in the frames
        // the rest asks for (and at the host's slowest pace), never a reason to run on its own.
        if (wait.kind == WaitKind::Until) continue;
        if (wait.kind != WaitKind::Seconds) return 0;  // the next frame, or the end of one
        wake = std::min(wake, wait.unscaled ? std::max(0.0, wait.untilTime - unscaledTime_)
                                            : inGameTime(wait.untilTime - time_));
    }
    for (const DelayedCall& d : delayedCalls_)
        if (d.ownerLife->alive) wake = std::min(wake, inGameTime(d.dueTime - time_));
    for (const DelayedDestroy& d : delayedDestroys_)
        if (d.life->alive) wake = std::min(wake, inGameTime(d.dueTime - time_));
    // Stops asking once the answer is 0, as nothing can be earlier.
    for (std::size_t i = 0; i < systems_.size() && wake > 0; ++i)
        wake = std::min(wake, systems_[i]->NextWake());
    return wake;
}

void Scene::Pause(bool paused) {
    // Disabled and inactive components hear this too; only those not yet awake or already
    // destroyed are left out. Indexing lets a handler add components during the walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
    }
}

void Scene::Quit() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
    }
}

// --- Free functions ---------------------------------------------------------------------------

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    // Needs a living scene, since the current one is used without a check.
    return Scene::Current()->Instantiate(tmpl, parent);
}

GameObject* Instantiate(const Template& tmpl, Vector3 position, Vector3 eulerAngles,
                        Transform* parent) {
    return Scene::Current()->Instantiate(tmpl, position, eulerAngles, parent);
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
    return Scene::Current()->CreateGameObject(std::move(name), parent);
}

void Destroy(GameObject* object, float delay) {
    // Goes to the scene the object belongs to, which need not be the current one.
    if (object) object->scene().Destroy(object, delay);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // The divisor is the generator's largest value, so u reaches exactly 1 and the upper bound can
    // be drawn.
    const double u = static_cast<double>(Generator()()) / 4294967295.0;
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Range(0, 3) gives 0, 1 or 2. An empty or reversed range returns its lower bound and draws
    // nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

}  // namespace gf
