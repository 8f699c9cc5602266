// Soft bodies: particle clouds held to a rest shape, dropped under gravity onto colliders.
//
// A SoftbodyActor is a set of particles in its object's local space (its rest shape). Each fixed
// step the SoftbodySystem (a scene system, so it runs after every FixedUpdate) steps every solver:
// gravity, collisions against the scene's ColliderWorld, then shape matching pulls the particles
// back towards the best rigid fit of the rest shape. Because the pull is only partial per
// substep, an impact squashes the body and it springs back: the wobble of a dropped body.
// After the step the actor writes the best rigid fit into its transform, the skinner turns the
// particles' departure from that fit into per-vertex offsets of the mesh, and the solver hands
// the step's contacts to its onCollision listeners.
//
// The one thing to know before changing this file: particles live in world space, the
// transform is derived from them. Anything that moves the transform between two steps (game code
// pinning its shown pose, a placement) moves the whole particle cloud rigidly along with it at
// the start of the next step, so game code may keep treating the transform as the truth.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/object.h"

namespace gf {

class SoftbodyActor;
class SoftbodySkinner;
class SoftbodySolver;
struct SoftbodyWorldBox;

// How a vector given to AddForce / AddTorque changes the body's motion.
enum class SoftbodyForceMode : std::int32_t {
    Force = 0,           // mass × distance / s², over one fixed step
    Impulse = 1,         // mass × distance / s, at once
    VelocityChange = 2,  // distance / s, at once, whatever the mass
    Acceleration = 3,    // distance / s², over one fixed step, whatever the mass
};

// ---------------------------------------------------------------------------------------------
// The colliders soft bodies collide with. A handle keeps its index for its whole life (a removed
// collider leaves an empty slot), so a contact's collider index stays meaningful.
struct ColliderHandle {
    Ref<Component> owner;   // the collider component; empty once it is removed or destroyed
    Vector3 center{};       // box centre in the owner's local space
    Vector3 size{1, 1, 1};  // box size in the owner's local space (scaled by its transform)
    float friction = 0.6f;

    GameObject* gameObject() const {
        Component* c = owner.get();
        return c ? &c->gameObject() : nullptr;
    }
};

class ColliderWorld : public SceneSystem {
  public:
    explicit ColliderWorld(Scene& scene) : scene_(&scene) {}
    static ColliderWorld& Of(Scene& scene) { return scene.System<ColliderWorld>(); }

    // Registers a box on `owner`'s object; returns its index in colliderHandles().
    int AddBox(Component& owner, Vector3 center, Vector3 size, float friction = 0.6f);
    void SetBox(int index, Vector3 center, Vector3 size);
    void Remove(int index);

    const std::vector<ColliderHandle>& colliderHandles() const { return handles_; }
    // The handle at `index`, or nullptr when the index is outside the list.
    const ColliderHandle* Handle(int index) const;
    // A destroyed owner needs nothing here: its handle's Ref turns empty with it.

  private:
    Scene* scene_;
    std::vector<ColliderHandle> handles_;
};

// A box the soft bodies collide with, on any object (the ground, a wall). Its object's layer
// tells game code what it touched. Next to a BoxCollider it takes that box's centre and size, so
// the ground's pointer collider and what the bodies land on are one box.
class SoftbodyCollider : public Component {
  public:
    static constexpr const char* kTypeName = "SoftbodyCollider";

    Vector3 center{};
    Vector3 size{1, 1, 1};
    float friction = 0.6f;
    bool useBoxCollider = true;

    void Awake() override;
    void OnDestroy() override;
    // Call after changing center or size (or the BoxCollider's) on a live collider.
    void Refresh();
    int handleIndex() const { return handle_; }

  private:
    void AdoptBoxCollider();
    int handle_ = -1;
};

// ---------------------------------------------------------------------------------------------
// One contact found in a step: a particle (bodyA, numbered across the solver) against a collider
// (bodyB, an index into ColliderWorld::colliderHandles()).
struct SoftbodyContact {
    int bodyA = -1;
    int bodyB = -1;
    float distance = 0;  // gap between the particle's surface and the collider; < 0 inside
    Vector3 point{};     // on the collider's surface
    Vector3 normal{};    // out of the collider
    SoftbodyActor* actor = nullptr;  // valid only while the listeners run
};

class SoftbodySolver {
  public:
    using CollisionEvent = EventT<SoftbodySolver&, const std::vector<SoftbodyContact>&>;

    explicit SoftbodySolver(Scene& scene) : scene_(&scene) {}
    SoftbodySolver(const SoftbodySolver&) = delete;
    SoftbodySolver& operator=(const SoftbodySolver&) = delete;

    // Settings.
    Vector3 gravity{0, -9.81f, 0};
    int substeps = 4;
    float damping = 0.5f;            // fraction of velocity lost per second, in the air
    float contactOffset = 0.05f;     // contacts are reported up to this gap
    float sleepThreshold = 0.0005f;  // a slower particle (kinetic energy per unit mass) stops

    // Called after every step with all contacts of that step (also when there are none).
    CollisionEvent onCollision;

    void Step(float dt);
    const std::vector<SoftbodyContact>& contacts() const { return contacts_; }
    // Where in contacts() the last step put this actor's own contacts, [first, last): they lie
    // together, so a listener that heeds only its own body need not read everyone's.
    std::pair<std::size_t, std::size_t> ContactsOf(const SoftbodyActor& actor) const;
    // Live actors in the order they joined.
    std::vector<SoftbodyActor*> actors() const;
    bool AnyAwake() const;  // an actor active and enabled
    int particleCount() const;
    Scene& scene() const { return *scene_; }

  private:
    friend class SoftbodyActor;
    friend class SoftbodySystem;
    void Add(SoftbodyActor& actor);
    void Remove(SoftbodyActor& actor);

    // Drops the blanks that leaving actors left, keeping the order of the others.
    void Compact();

    Scene* scene_;
    // An actor knows its slot here, so joining and leaving never search the list.
    std::vector<Ref<SoftbodyActor>> actors_;
    std::size_t blanks_ = 0;
    std::vector<SoftbodyContact> contacts_;
};

// Steps every solver of the scene in the fixed step, after FixedUpdate.
class SoftbodySystem : public SceneSystem {
  public:
    explicit SoftbodySystem(Scene& scene) : scene_(&scene) {}
    static SoftbodySystem& Of(Scene& scene) { return scene.System<SoftbodySystem>(); }

    // The solver actors join when they are given none: all of them share it.
    SoftbodySolver& DefaultSolver();
    SoftbodySolver& CreateSolver();
    const std::vector<std::unique_ptr<SoftbodySolver>>& solvers() const { return solvers_; }

    void OnFixedStep(float fixedDelta) override;
    // Hands the skinners' meshes to their renderers at the pose the frame ends with.
    void OnRender() override;
    // A body moves while it is enabled (the game disables the ones that have come to rest).
    double NextWake() override;

  private:
    Scene* scene_;
    std::vector<std::unique_ptr<SoftbodySolver>> solvers_;
};

// ---------------------------------------------------------------------------------------------
// A soft body on its object. Disabled, it neither moves nor collides; enabled again, its
// particles start from the rest shape at the object's pose, at rest.
class SoftbodyActor : public Component {
  public:
    static constexpr const char* kTypeName = "SoftbodyActor";

    // Authored set-up. restPositions are in the object's local space (before its scale).
    std::vector<Vector3> restPositions;
    float particleRadius = 0.1f;
    float mass = 1.0f;                 // of the whole body, shared evenly by its particles
    float stiffness = 0.05f;           // share of the way to the rest shape per substep, (0, 1]
    float wobbleDamping = 40.0f;       // how fast squash and stretch die out, per second
    SoftbodySolver* solver = nullptr;  // set before Awake; empty = the scene's default solver

    // A lattice of nx × ny × nz particles filling a box of `size` centred on `center`.
    static std::vector<Vector3> BoxLattice(Vector3 size, int nx, int ny, int nz,
                                           Vector3 center = {});

    void Awake() override;
    void OnDestroy() override;

    SoftbodySolver* GetSolver() const { return solver_; }

    // The vector is applied to the whole body (every particle alike).
    void AddForce(Vector3 force, SoftbodyForceMode mode);
    // Spin about the vector's direction; with VelocityChange its length is the angular speed
    // gained in radians per second.
    void AddTorque(Vector3 torque, SoftbodyForceMode mode);

    // Reading the state.
    int particleCount() const { return static_cast<int>(positions_.size()); }
    const std::vector<Vector3>& particlePositions() const { return positions_; }  // world
    const std::vector<Vector3>& particleVelocities() const { return velocities_; }
    Vector3 centerOfMass() const;
    Vector3 linearVelocity() const;
    Vector3 angularVelocity() const;
    // Largest distance of a particle from where the rest shape at the current pose puts it.
    float MaxDeformation() const;
    // Sets the particles to the rest shape at the object's current pose, at rest.
    void ResetParticles();

  private:
    friend class SoftbodySolver;
    friend class SoftbodySkinner;
    friend class SoftbodySystem;

    // Brings the particles along when the transform was moved or the actor re-enabled.
    void Sync();
    void Substep(float h, const std::vector<SoftbodyWorldBox>& boxes);
    void ShapeMatch(float alpha);
    void DampWobble(float h);
    void Collide(const std::vector<SoftbodyWorldBox>& boxes, bool friction);
    void Finish(float dt);
    void ReportContacts(const std::vector<SoftbodyWorldBox>& boxes, int firstIndex,
                        std::vector<SoftbodyContact>& out);
    void RefreshRest();

    SoftbodySolver* solver_ = nullptr;
    std::size_t solverSlot_ = kNoSlot;
    std::size_t contactsFirst_ = 0, contactsLast_ = 0;  // in the solver's last step
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    // The skinner on the same object, found once.
    SoftbodySkinner* Skinner();
    Ref<SoftbodySkinner> skinner_;
    std::vector<Vector3> positions_, previous_, velocities_;
    std::vector<Vector3> restScaled_;  // rest positions scaled, relative to their centre
    Vector3 restCenterScaled_{};
    Vector3 restScale_{0, 0, 0};
    Quaternion fit_{};  // rotation of the best rigid fit, kept between steps
    Vector3 writtenPosition_{};
    Quaternion writtenRotation_{};
    bool wasEnabled_ = false;
    bool touching_ = false;  // a particle met a collider in the current step
};

// Deforms the object's mesh from its actor's particles. restVertices are the mesh's vertices in
// local space (left empty, the rest particles stand in). The offsets are local, so they ride on
// whatever pose the transform shows; each frame's render step writes the deformed vertices in
// world space into the SkinnedMeshRenderer on the same object. Disabled, it leaves the mesh
// undeformed (and the renderer's list empty, which draws the rest shape).
class SoftbodySkinner : public Component {
  public:
    static constexpr const char* kTypeName = "SoftbodySkinner";

    std::vector<Vector3> restVertices;
    int influences = 4;  // particles each vertex follows

    // Per-vertex offsets in local space from the last step; all zero while disabled.
    const std::vector<Vector3>& vertexOffsets() const;
    // restVertices + vertexOffsets(), what the renderer draws.
    std::vector<Vector3> DeformedVertices() const;
    // Rebuilds the vertex-to-particle binding (after changing restVertices).
    void Bind();

  private:
    friend class SoftbodySolver;
    friend class SoftbodySystem;
    void Deform(const SoftbodyActor& actor);
    void WriteRenderer();

    struct Influence {
        int particle;
        float weight;
    };
    std::vector<Influence> bindings_;  // `influences` per vertex
    std::vector<Vector3> offsets_;
    std::vector<Vector3> zeros_;
    std::vector<Vector3> boundRest_;  // the vertices bound, in local space
    std::size_t boundVertices_ = 0;
    std::size_t boundParticles_ = 0;
    bool bound_ = false;
    bool wroteRenderer_ = false;
};

}  // namespace gf
