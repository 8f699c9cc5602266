/*
 * Simulates soft bodies as clouds of particles that are pulled back towards a rest shape and
 * pushed out of boxes. On each fixed step a solver gathers the enabled box colliders in world
 * space, then takes its actors one at a time through Sync, the substeps, the rest test, Finish,
 * ReportContacts and the skinner's Deform. That order matters: Finish writes the transform that
 * Deform measures against, and contacts are taken from the final positions. The skinner's offsets
 * reach the renderer only in OnRender, so several steps between two pictures cost one write.
 */
#include "platform/softbody.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/render.h"

namespace gf {

// A collider as the solver sees it during one step: a box in world space.
// Rotations as matrix columns: the inner loops turn many points by one rotation.
struct SoftbodyRotation {
    Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1};
    static SoftbodyRotation Of(Quaternion q) {
        return {q * Vector3{1, 0, 0}, q * Vector3{0, 1, 0}, q * Vector3{0, 0, 1}};
    }
    Vector3 operator*(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    // The columns are unit length and at right angles, so the transpose undoes the rotation; this
    // holds only for a unit quaternion passed to Of.
    Vector3 Inverse(Vector3 v) const { return {Dot(c0, v), Dot(c1, v), Dot(c2, v)}; }
};

// Center and half extents already include the owner's transform and scale, with the half extents
// measured along the box's own axes. The handle is the index in ColliderWorld, which contacts
// report as bodyB.
struct SoftbodyWorldBox {
    int handle;
    Vector3 center;
    SoftbodyRotation rotation;
    Vector3 half;
    float friction;
};

namespace {

Quaternion Normalize(Quaternion q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Too short to divide by; the default quaternion is returned instead of huge or undefined
    // components.
    if (n < 1e-12f) return {};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quaternion AxisAngleRadians(Vector3 unitAxis, float radians) {
    float s = std::sin(radians * 0.5f);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5f)};
}

// The rotation part of a deformation matrix given by its columns, by iterating from the last
// step's rotation (the method of Müller et al., "A robust method to extract the rotational part
// of deformations"). Unlike a polar decomposition it never flips on a squashed, flat or inverted
// body, and warm-started it converges in a couple of iterations.
Quaternion ExtractRotation(const Vector3 (&a)[3], Quaternion q, int iterations) {
    for (int i = 0; i < iterations; ++i) {
        Vector3 r0 = q * Vector3{1, 0, 0};
        Vector3 r1 = q * Vector3{0, 1, 0};
        Vector3 r2 = q * Vector3{0, 0, 1};
        // The absolute value keeps the turn pointing the right way when the sum is negative, as
        // for an inverted body, and the small addend avoids dividing by zero when all columns are
        // zero.
        float denom = std::fabs(Dot(r0, a[0]) + Dot(r1, a[1]) + Dot(r2, a[2])) + 1e-9f;
        // Each cross product is the turn that would bring one axis onto its column. They cancel
        // out when the fit is reached, and the length of omega is the angle in radians.
        Vector3 omega = (Cross(r0, a[0]) + Cross(r1, a[1]) + Cross(r2, a[2])) * (1.0f / denom);
        float w = omega.Length();
        // Close enough, and the division by w below would be meaningless for a zero turn.
        if (w < 1e-6f) break;
        q = Normalize(AxisAngleRadians(omega / w, w) * q);
    }
    return q;
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float Component3(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Whether p lies closer than `reach` to the box surface; if so, the signed distance, the
// closest surface point and the outward normal there. A point farther off is no contact at
// all: it has no distance worth computing, and a stand-in value for it would be one rounding
// away from a near one.
bool BoxDistance(const SoftbodyWorldBox& box, Vector3 p, float reach, float& distance,
                 Vector3& point, Vector3& normal) {
    Vector3 l = box.rotation.Inverse(p - box.center);
    Vector3 h = box.half;
    Vector3 q = Abs(l) - h;
    // Outside on at least one axis. With half extents of 1, l = (1.3, 0.4, 0) and reach 0.5, the
    // clamped point is (1, 0.4, 0), the distance 0.3 and the normal the box's own +x.
    if (q.x > 0 || q.y > 0 || q.z > 0) {
        Vector3 c{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y),
                  std::clamp(l.z, -h.z, h.z)};
        Vector3 d = l - c;
        float d2 = d.SqrLength();
        if (d2 >= reach * reach) return false;
        float dist = std::sqrt(d2);
        point = box.center + box.rotation * c;
        normal = box.rotation * (dist > 1e-12f ? d / dist : Vector3{0, 1, 0});
        distance = dist;
        return true;
    }
    // Inside: leave through the nearest face.
    int axis = 0;
    // All three values are zero or below here, so the largest belongs to the nearest face. With
    // half extents of 1 and l = (0.2, -0.9, 0), q is (-0.8, -0.1, -1): the point leaves through
    // the -y face at distance -0.1. The reach plays no part, as a point inside is a contact at any
    // depth.
    if (q.y > Component3(q, axis)) axis = 1;
    if (q.z > Component3(q, axis)) axis = 2;
    float side = Component3(l, axis) >= 0 ? 1.0f : -1.0f;
    Vector3 n{axis == 0 ? side : 0.0f, axis == 1 ? side : 0.0f, axis == 2 ? side : 0.0f};
    Vector3 c = l;
    if (axis == 0) c.x = side * h.x;
    if (axis == 1) c.y = side * h.y;
    if (axis == 2) c.z = side * h.z;
    point = box.center + box.rotation * c;
    normal = box.rotation * n;
    distance = Component3(q, axis);
    return true;
}

bool SamePose(Vector3 p0, Quaternion r0, Vector3 p1, Quaternion r1) {
    if ((p0 - p1).SqrLength() > 1e-12f) return false;
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    float dot = r0.x * r1.x + r0.y * r1.y + r0.z * r1.z + r0.w * r1.w;
    return std::fabs(dot) > 1.0f - 1e-7f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
int ColliderWorld::AddBox(Component& owner, Vector3 center, Vector3 size, float friction) {
    ColliderHandle h;
    h.owner = Ref<Component>(&owner);
    h.center = center;
    h.size = size;
    h.friction = friction;
    handles_.push_back(std::move(h));
    // The index is the handle that SetBox, Remove and the contacts use, so entries must not shift.
    return static_cast<int>(handles_.size()) - 1;
}

void ColliderWorld::SetBox(int index, Vector3 center, Vector3 size) {
    if (index < 0 || index >= static_cast<int>(handles_.size())) {
        Log::Error("ColliderWorld: no collider handle " + std::to_string(index));
        return;
    }
    handles_[static_cast<std::size_t>(index)].center = center;
    handles_[static_cast<std::size_t>(index)].size = size;
}

void ColliderWorld::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(handles_.size())) return;
    // Only the owner is cleared. Step skips an entry without an owner, and the indexes of the
    // others stay valid.
    handles_[static_cast<std::size_t>(index)].owner.reset();
}

const ColliderHandle* ColliderWorld::Handle(int index) const {
    if (index < 0 || index >= static_cast<int>(handles_.size())) return nullptr;
    return &handles_[static_cast<std::size_t>(index)];
}

void SoftbodyCollider::AdoptBoxCollider() {
    // A BoxCollider on the same object overrides this component's own center and size; without one
    // they are kept as set.
    if (!useBoxCollider) return;
    if (const BoxCollider* box = GetComponent<BoxCollider>()) {
        center = box->center;
        size = box->size;
    }
}

void SoftbodyCollider::Awake() {
    AdoptBoxCollider();
    handle_ = ColliderWorld::Of(scene()).AddBox(*this, center, size, friction);
}

void SoftbodyCollider::OnDestroy() {
    if (handle_ >= 0) ColliderWorld::Of(scene()).Remove(handle_);
    handle_ = -1;
}

// Needed after the box itself changes. Moving the object needs no refresh, because Step reads the
// owner's transform each time.
void SoftbodyCollider::Refresh() {
    AdoptBoxCollider();
    if (handle_ >= 0) ColliderWorld::Of(scene()).SetBox(handle_, center, size);
}

// ---------------------------------------------------------------------------------------------
SoftbodySolver& SoftbodySystem::DefaultSolver() {
    if (solvers_.empty()) solvers_.push_back(std::make_unique<SoftbodySolver>(*scene_));
    return *solvers_.front();
}

SoftbodySolver& SoftbodySystem::CreateSolver() {
    // The default solver must exist first, as DefaultSolver takes the front entry; otherwise the
    // solver made here would become the default.
    DefaultSolver();
    solvers_.push_back(std::make_unique<SoftbodySolver>(*scene_));
    return *solvers_.back();
}

void SoftbodySystem::OnFixedStep(float fixedDelta) {
    // A listener may make a new solver; index instead of iterating.
    for (std::size_t i = 0; i < solvers_.size(); ++i) solvers_[i]->Step(fixedDelta);
}

double SoftbodySystem::NextWake() {
    // An enabled actor counts as awake even when the rest test holds it still, because it is still
    // stepped and tested.
    for (const auto& solver : solvers_)
        if (solver->AnyAwake()) return 0;
    return kNoWake;
}

void SoftbodySystem::OnRender() {
    for (auto& solver : solvers_)
        for (const Ref<SoftbodyActor>& ref : solver->actors_)
            if (SoftbodyActor* actor = ref.get())
                if (SoftbodySkinner* skinner = actor->Skinner()) skinner->WriteRenderer();
}

// ---------------------------------------------------------------------------------------------
void SoftbodySolver::Add(SoftbodyActor& actor) {
    // The actor's slot pointing back at the actor proves that it is already listed, without a
    // search.
    if (actor.solverSlot_ != SoftbodyActor::kNoSlot && actor.solverSlot_ < actors_.size() &&
        actors_[actor.solverSlot_].get() == &actor)
        return;
    actor.solverSlot_ = actors_.size();
    actors_.emplace_back(&actor);
}

void SoftbodySolver::Remove(SoftbodyActor& actor) {
    const std::size_t slot = actor.solverSlot_;
    if (slot >= actors_.size() || actors_[slot].get() != &actor) return;
    // The slot is blanked instead of erased, so an actor may leave during Step without shifting
    // the ones the loop has still to visit.
    actors_[slot].reset();
    actor.solverSlot_ = SoftbodyActor::kNoSlot;
    ++blanks_;
}

// Closes the gaps while keeping the order, and rewrites each moved actor's slot: from A, blank, B,
// the actor B goes to slot 1. Step calls it before its loop, where no index is in use.
void SoftbodySolver::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < actors_.size(); ++i) {
        SoftbodyActor* a = actors_[i].get();
        if (!a) continue;
        a->solverSlot_ = kept;
        if (kept != i) actors_[kept] = std::move(actors_[i]);
        ++kept;
    }
    actors_.resize(kept);
    blanks_ = 0;
}

std::vector<SoftbodyActor*> SoftbodySolver::actors() const {
    std::vector<SoftbodyActor*> out;
    for (auto& a : actors_)
        if (a) out.push_back(a.get());
    return out;
}

bool SoftbodySolver::AnyAwake() const {
    for (const auto& a : actors_)
        if (a && a->isActiveAndEnabled()) return true;
    return false;
}

std::pair<std::size_t, std::size_t> SoftbodySolver::ContactsOf(const SoftbodyActor& actor) const {
    if (actor.solver_ != this) return {0, 0};
    // The range is cut to the current list, since Step empties contacts_ before it sets new
    // ranges. An old range of 4 to 9 against an empty list becomes 0 to 0, which is no contacts.
    const std::size_t last = std::min(actor.contactsLast_, contacts_.size());
    return {std::min(actor.contactsFirst_, last), last};
}

int SoftbodySolver::particleCount() const {
    int n = 0;
    for (auto& a : actors_)
        if (a) n += a->particleCount();
    return n;
}

void SoftbodySolver::Step(float dt) {
    // Cleared before the early return, so a step of no length leaves no old contacts behind.
    contacts_.clear();
    if (dt <= 0) return;
    if (blanks_ > 0) Compact();

    std::vector<SoftbodyWorldBox> boxes;
    if (ColliderWorld* world = scene_->FindSystem<ColliderWorld>()) {
        const auto& handles = world->colliderHandles();
        for (std::size_t i = 0; i < handles.size(); ++i) {
            Component* owner = handles[i].owner.get();
            if (!owner || !owner->isActiveAndEnabled()) continue;
            const Transform& t = owner->transform();
            SoftbodyWorldBox b;
            b.handle = static_cast<int>(i);
            b.center = t.TransformPoint(handles[i].center);
            b.rotation = SoftbodyRotation::Of(t.rotation());
            // Absolute values, because a mirrored scale would give negative half extents and
            // BoxDistance would then clamp between swapped limits. A size of (2, 1, 1) under a
            // scale of (-3, 1, 1) gives (3, 0.5, 0.5).
            b.half = Scale(Abs(handles[i].size), Abs(t.lossyScale())) * 0.5f;
            b.friction = handles[i].friction;
            boxes.push_back(b);
        }
    }

    // At least one substep, or h would divide by zero. A step of 0.02 with 4 substeps gives h =
    // 0.005.
    const int substepCount = std::max(1, substeps);
    const float h = dt / static_cast<float>(substepCount);
    // Number of the current actor's first particle, counted over the whole solver. After an actor
    // of 8 particles, particle 3 of the next one is reported as bodyA 11.
    int first = 0;
    // By index: a leaving actor only blanks its slot, and one joining meanwhile waits for the
    // next step.
    const std::size_t count = actors_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SoftbodyActor* a = actors_[i].get();
        if (!a) continue;
        a->contactsFirst_ = a->contactsLast_ = contacts_.size();
        // Sync comes before the particle count is tested, because it may rebuild the particles
        // from a changed rest shape.
        a->Sync();
        if (a->isActiveAndEnabled() && a->particleCount() > 0) {
            a->previous_ = a->positions_;
            // Substep overwrites previous_ each time, so putting a resting body back needs its own
            // copy from the start of the whole step.
            std::vector<Vector3> stepStart = a->positions_;
            a->touching_ = false;
            for (int s = 0; s < substepCount; ++s) a->Substep(h, boxes);
            // A body lying on something that has all but stopped stops: resting bodies stay put
            // instead of creeping. (In the air it only passes the top of a jump.)
            float limit = 2.0f * std::max(0.0f, sleepThreshold);
            // Half the squared speed is held against the threshold, for each particle: 0.005 gives
            // a limit of 0.01, a speed of 0.1. A threshold of 0 lets no body rest, as no squared
            // speed is below 0. touching_ is true if any substep made contact.
            bool asleep = a->touching_;
            for (const Vector3& v : a->velocities_)
                if (v.SqrLength() >= limit) {
                    asleep = false;
                    break;
                }
            if (asleep) {
                a->positions_ = stepStart;
                for (Vector3& v : a->velocities_) v = {};
            }
            a->Finish(dt);
            a->ReportContacts(boxes, first, contacts_);
            a->contactsLast_ = contacts_.size();
            if (SoftbodySkinner* skinner = a->Skinner())
                if (skinner->isActiveAndEnabled()) skinner->Deform(*a);
        }
        // Disabled actors are counted too, so a particle's number does not depend on which other
        // bodies are enabled.
        first += a->particleCount();
    }
    // Called once all actors are done, so listeners see the full list; it is also called when the
    // list is empty.
    onCollision.Invoke(*this, contacts_);
}

// ---------------------------------------------------------------------------------------------
std::vector<Vector3> SoftbodyActor::BoxLattice(Vector3 size, int nx, int ny, int nz,
                                               Vector3 center) {
    std::vector<Vector3> out;
    nx = std::max(1, nx);
    ny = std::max(1, ny);
    nz = std::max(1, nz);
    auto coord = [](float extent, int n, int i) {
        return n == 1 ? 0.0f
                      : -extent * 0.5f + extent * static_cast<float>(i) / static_cast<float>(n - 1);
    };
    // x runs fastest, then z, then y, so point (x, y, z) is at index (y * nz + z) * nx + x. The
    // outer points lie on the faces: a size of 2 with 3 points gives -1, 0 and 1, and a single
    // point sits in the middle.
    for (int y = 0; y < ny; ++y)
        for (int z = 0; z < nz; ++z)
            for (int x = 0; x < nx; ++x)
                out.push_back(center + Vector3{coord(size.x, nx, x), coord(size.y, ny, y),
                                               coord(size.z, nz, z)});
    return out;
}

void SoftbodyActor::Awake() {
    solver_ = solver ? solver : &SoftbodySystem::Of(scene()).DefaultSolver();
    solver_->Add(*this);
    ResetParticles();
    // Recorded after the reset, so the first Sync does not take the actor for one just switched on
    // and reset it again.
    wasEnabled_ = isActiveAndEnabled();
}

SoftbodySkinner* SoftbodyActor::Skinner() {
    if (SoftbodySkinner* kept = skinner_.get()) return kept;
    // One added later is found then; an object without one asks each time.
    SoftbodySkinner* found = GetComponent<SoftbodySkinner>();
    if (found) skinner_ = Ref<SoftbodySkinner>(found);
    return found;
}

void SoftbodyActor::OnDestroy() {
    if (solver_) solver_->Remove(*this);
    solver_ = nullptr;
}

// Scales the rest shape and splits it into a centre and offsets from that centre. ShapeMatch
// relies on the offsets adding up to zero. Rest points at x = 0 and 2 under a scale of 3 become a
// centre of 3 and offsets of -3 and 3.
void SoftbodyActor::RefreshRest() {
    restScale_ = transform().lossyScale();
    restScaled_.resize(restPositions.size());
    Vector3 c{};
    for (std::size_t i = 0; i < restPositions.size(); ++i) {
        restScaled_[i] = Scale(restPositions[i], restScale_);
        c += restScaled_[i];
    }
    if (!restPositions.empty()) c = c / static_cast<float>(restPositions.size());
    restCenterScaled_ = c;
    for (Vector3& r : restScaled_) r -= c;
}

// Puts the particles in the rest shape at the transform's pose, at a standstill. The pose is also
// stored as the written one, so the next Sync sees no move from outside.
void SoftbodyActor::ResetParticles() {
    RefreshRest();
    const Vector3 p = transform().position();
    const Quaternion r = transform().rotation();
    const std::size_t n = restPositions.size();
    positions_.resize(n);
    velocities_.assign(n, Vector3{});
    for (std::size_t i = 0; i < n; ++i)
        positions_[i] = p + r * (restScaled_[i] + restCenterScaled_);
    previous_ = positions_;
    fit_ = r;
    writtenPosition_ = p;
    writtenRotation_ = r;
}

// Brings the particles in line with changes made outside the solver. A new particle count or a
// switch back on rebuilds them from the rest shape; a moved transform only carries them along,
// keeping their bend and speed.
void SoftbodyActor::Sync() {
    const bool enabled = isActiveAndEnabled();
    if (restPositions.size() != positions_.size()) {
        ResetParticles();
        wasEnabled_ = enabled;
        return;
    }
    if (enabled && !wasEnabled_) {
        ResetParticles();
        wasEnabled_ = true;
        return;
    }
    wasEnabled_ = enabled;
    if (!enabled) return;

    // Only the rest shape takes the new scale here; the particles are drawn to the new size by
    // shape matching in the substeps.
    if (!(transform().lossyScale() == restScale_)) RefreshRest();
    const Vector3 p = transform().position();
    const Quaternion r = transform().rotation();
    if (SamePose(p, r, writtenPosition_, writtenRotation_)) return;
    // Moved from outside since the last step: carry the particles (and their motion) along.
    const Quaternion delta = Normalize(r * writtenRotation_.Inverse());
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        // Turned about the old position and set down at the new one. Moved from (0, 0, 0) to (5,
        // 0, 0) without a turn, a particle at (1, 0, 0) goes to (6, 0, 0) and keeps its velocity.
        positions_[i] = p + delta * (positions_[i] - writtenPosition_);
        previous_[i] = p + delta * (previous_[i] - writtenPosition_);
        velocities_[i] = delta * velocities_[i];
    }
    // The fit turns with the body, so the next rotation search starts close to its answer.
    fit_ = Normalize(delta * fit_);
    writtenPosition_ = p;
    writtenRotation_ = r;
}

// Moves the particles freely, corrects the positions for contacts and shape, and then reads the
// velocities back from how far each particle really went. Every correction thus changes the speed
// as well.
void SoftbodyActor::Substep(float h, const std::vector<SoftbodyWorldBox>& boxes) {
    const Vector3 g = solver_->gravity;
    // Kept at 0 or above, since a large damping times h would otherwise reverse the motion.
    // Damping 2 with h = 0.005 keeps 0.99 of the speed.
    const float keep = std::max(0.0f, 1.0f - solver_->damping * h);
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        velocities_[i] = (velocities_[i] + g * h) * keep;
        previous_[i] = positions_[i];
        positions_[i] += velocities_[i] * h;
    }
    // Friction is applied in this pass alone; the second one only pushes particles out.
    Collide(boxes, true);
    ShapeMatch(std::clamp(stiffness, 0.0f, 1.0f));
    // The pull towards the rest shape may push particles back into the ground.
    Collide(boxes, false);
    const float inv = 1.0f / h;
    for (std::size_t i = 0; i < positions_.size(); ++i)
        velocities_[i] = (positions_[i] - previous_[i]) * inv;
    DampWobble(h);
}

void SoftbodyActor::DampWobble(float h) {
    // Shape matching stores the squash of a landing like a spring; without taking some of that
    // back out, a body dropped from a height bounces off the ground.
    const float share = 1.0f - std::exp(-std::max(0.0f, wobbleDamping) * h);
    const std::size_t n = positions_.size();
    if (share <= 0 || n < 2) return;
    // The motion is split into what a rigid body would do, from the mean velocity and one common
    // spin, and the rest, which is the wobble.
    Vector3 cm{}, v0{};
    for (std::size_t i = 0; i < n; ++i) {
        cm += positions_[i];
        v0 += velocities_[i];
    }
    cm = cm / static_cast<float>(n);
    v0 = v0 / static_cast<float>(n);
    Vector3 l{};
    float ixx = 0, iyy = 0, izz = 0, ixy = 0, ixz = 0, iyz = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 r = positions_[i] - cm;
        l += Cross(r, velocities_[i] - v0);
        ixx += r.y * r.y + r.z * r.z;
        iyy += r.x * r.x + r.z * r.z;
        izz += r.x * r.x + r.y * r.y;
        ixy -= r.x * r.y;
        ixz -= r.x * r.z;
        iyz -= r.y * r.z;
    }
    // omega = I^-1 L by the adjugate; a body with no extent in two directions has no spin.
    float c00 = iyy * izz - iyz * iyz, c01 = ixz * iyz - ixy * izz, c02 = ixy * iyz - ixz * iyy;
    float c11 = ixx * izz - ixz * ixz, c12 = ixy * ixz - ixx * iyz, c22 = ixx * iyy - ixy * ixy;
    // Expanded along the first row. The inertia matrix is symmetric, so the six cofactors above
    // fill all nine places of the adjugate.
    float det = ixx * c00 + ixy * c01 + ixz * c02;
    Vector3 w{};
    if (std::fabs(det) > 1e-12f) {
        w = Vector3{c00 * l.x + c01 * l.y + c02 * l.z, c01 * l.x + c11 * l.y + c12 * l.z,
                    c02 * l.x + c12 * l.y + c22 * l.z} /
            det;
    }
    // Only the difference from the rigid motion shrinks. The offsets from cm add up to zero, so
    // the mean velocity stays what it was and falling or sliding is not slowed.
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 rigid = v0 + Cross(w, positions_[i] - cm);
        velocities_[i] += (rigid - velocities_[i]) * share;
    }
}

// Finds the rotation that best lays the rest shape over the particles, then moves each particle
// the share alpha of the way to its place in it. With alpha 0 it only updates fit_, which is how
// Finish uses it.
void SoftbodyActor::ShapeMatch(float alpha) {
    const std::size_t n = positions_.size();
    if (n == 0) return;
    Vector3 cm{};
    for (const Vector3& x : positions_) cm += x;
    cm = cm / static_cast<float>(n);
    // One particle has no orientation, so fit_ stays as it was.
    if (n == 1) return;
    // The sum of each offset times its rest offset, held as columns. For particles that are a pure
    // turn of a box lattice, the columns point along the turned axes, which is the rotation
    // searched for.
    Vector3 a[3] = {};
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 d = positions_[i] - cm;
        a[0] += d * restScaled_[i].x;
        a[1] += d * restScaled_[i].y;
        a[2] += d * restScaled_[i].z;
    }
    fit_ = ExtractRotation(a, fit_, 5);
    if (alpha <= 0) return;
    const SoftbodyRotation r = SoftbodyRotation::Of(fit_);
    for (std::size_t i = 0; i < n; ++i) {
        // The goals have the same mean as the particles, so the pull changes the shape without
        // shifting the body.
        Vector3 goal = cm + r * restScaled_[i];
        positions_[i] += (goal - positions_[i]) * alpha;
    }
}

void SoftbodyActor::Collide(const std::vector<SoftbodyWorldBox>& boxes, bool friction) {
    const float radius = particleRadius;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        // Boxes are handled one after the other, each seeing the position the earlier ones left.
        for (const SoftbodyWorldBox& box : boxes) {
            Vector3 point, normal;
            float d = 0;
            if (!BoxDistance(box, positions_[i], radius, d, point, normal)) continue;
            // How far the particle's sphere reaches into the box. With radius 0.1, a centre 0.04
            // outside gives 0.06, and one 0.05 inside, where d is -0.05, gives 0.15.
            float pen = radius - d;
            if (pen <= 0) continue;
            positions_[i] += normal * pen;
            touching_ = true;
            if (!friction || box.friction <= 0) continue;
            Vector3 moved = positions_[i] - previous_[i];
            // The part of this substep's movement that runs along the surface; friction works on
            // that alone.
            Vector3 tangent = moved - normal * Dot(moved, normal);
            float slide = tangent.Length();
            // Deeper contact holds more. Friction 0.5 at a depth of 0.06 holds 0.03: a slide of
            // 0.02 is undone, one of 0.12 is shortened to 0.09. slide is above hold in the second
            // case, so the division is never by zero.
            float hold = box.friction * pen;
            if (slide <= hold)
                positions_[i] -= tangent;
            else
                positions_[i] -= tangent * (hold / slide);
        }
    }
}

void SoftbodyActor::Finish(float /*dt*/) {
    ShapeMatch(0);  // the fit of where the particles ended up
    Vector3 cm = centerOfMass();
    Transform& t = transform();
    // The reverse of ResetParticles: the transform's origin is not the centre of mass, so the
    // turned rest centre is taken off. A centre of mass at (0, 3, 0) with a rest centre of (0, 1,
    // 0) and no turn gives (0, 2, 0).
    t.SetPosition(cm - fit_ * restCenterScaled_);
    t.SetRotation(fit_);
    // Read back: a parent's transform rounds what we wrote, and the next step compares to it.
    writtenPosition_ = t.position();
    writtenRotation_ = t.rotation();
}

void SoftbodyActor::ReportContacts(const std::vector<SoftbodyWorldBox>& boxes, int firstIndex,
                                   std::vector<SoftbodyContact>& out) {
    // Contacts include near misses. With radius 0.1 and an offset of 0.02, a gap of 0.11 is
    // reported as 0.01 and a gap of 0.13 is not; a negative distance means overlap.
    const float reach = solver_->contactOffset;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        for (const SoftbodyWorldBox& box : boxes) {
            SoftbodyContact c;
            float gap = 0;
            if (!BoxDistance(box, positions_[i], particleRadius + reach, gap, c.point, c.normal))
                continue;
            const float d = gap - particleRadius;
            // BoxDistance compares squares, so rounding can let a particle through right at the
            // limit; this keeps reported distances below reach.
            if (d >= reach) continue;
            c.bodyA = firstIndex + static_cast<int>(i);
            c.bodyB = box.handle;
            c.distance = d;
            c.actor = this;
            out.push_back(c);
        }
    }
}

void SoftbodyActor::AddForce(Vector3 force, SoftbodyForceMode mode) {
    // Sync goes first, because a pending reset would wipe the added velocity and a pending turn
    // would rotate it.
    Sync();
    if (positions_.empty()) return;
    const float bodyMass = mass > 0 ? mass : 1.0f;
    Vector3 dv;
    // Each mode is turned into one change of velocity. Impulse and Force divide by the mass, so an
    // impulse of 10 on a mass of 2 adds 5; Acceleration and Force act for one fixed step, so a
    // lasting push has to be added again every step.
    switch (mode) {
        case SoftbodyForceMode::VelocityChange:
            dv = force;
            break;
        case SoftbodyForceMode::Impulse:
            dv = force / bodyMass;
            break;
        case SoftbodyForceMode::Acceleration:
            dv = force * Scene::kFixedDeltaTime;
            break;
        case SoftbodyForceMode::Force:
            dv = force * (Scene::kFixedDeltaTime / bodyMass);
            break;
        default:
            Log::Error("SoftbodyActor: unknown force mode");
            return;
    }
    for (Vector3& v : velocities_) v += dv;
}

void SoftbodyActor::AddTorque(Vector3 torque, SoftbodyForceMode mode) {
    Sync();
    if (positions_.empty()) return;
    // The inertia about the centre of mass, taken as that of a ring through the particles along
    // the axis: good enough for the few modes that divide by it.
    const Vector3 cm = centerOfMass();
    const float bodyMass = mass > 0 ? mass : 1.0f;
    Vector3 axis = torque.Normalized();
    float inertia = 0;
    for (const Vector3& x : positions_) {
        Vector3 r = x - cm;
        // Only the distance from the axis counts: for r = (3, 4, 0) about the y axis the remaining
        // part is (3, 0, 0), which adds 9.
        inertia += (r - axis * Dot(r, axis)).SqrLength();
    }
    inertia = inertia * bodyMass / static_cast<float>(positions_.size());
    // Particles lying on the axis give no inertia, and the floor prevents a division by zero.
    if (inertia < 1e-9f) inertia = 1e-9f;
    Vector3 dw;
    switch (mode) {
        case SoftbodyForceMode::VelocityChange:
            dw = torque;
            break;
        case SoftbodyForceMode::Impulse:
            dw = torque / inertia;
            break;
        case SoftbodyForceMode::Acceleration:
            dw = torque * Scene::kFixedDeltaTime;
            break;
        case SoftbodyForceMode::Force:
            dw = torque * (Scene::kFixedDeltaTime / inertia);
            break;
        default:
            Log::Error("SoftbodyActor: unknown torque mode");
            return;
    }
    // Each particle gets the velocity of a turn about the centre of mass. The offsets add up to
    // zero, so the body as a whole gains no linear speed.
    for (std::size_t i = 0; i < positions_.size(); ++i)
        velocities_[i] += Cross(dw, positions_[i] - cm);
}

// The plain mean, as all particles weigh the same; the zero vector when there are none.
Vector3 SoftbodyActor::centerOfMass() const {
    Vector3 cm{};
    if (positions_.empty()) return cm;
    for (const Vector3& x : positions_) cm += x;
    return cm / static_cast<float>(positions_.size());
}

Vector3 SoftbodyActor::linearVelocity() const {
    Vector3 v{};
    if (velocities_.empty()) return v;
    for (const Vector3& u : velocities_) v += u;
    return v / static_cast<float>(velocities_.size());
}

Vector3 SoftbodyActor::angularVelocity() const {
    // Angular momentum over inertia about its own axis: exact for a rigid spin about that axis.
    const Vector3 cm = centerOfMass();
    const Vector3 v0 = linearVelocity();
    Vector3 l{};
    for (std::size_t i = 0; i < positions_.size(); ++i)
        l += Cross(positions_[i] - cm, velocities_[i] - v0);
    Vector3 axis = l.Normalized();
    // Without angular momentum there is no axis to measure the inertia about.
    if (axis == Vector3{}) return {};
    float inertia = 0;
    for (const Vector3& x : positions_) {
        Vector3 r = x - cm;
        inertia += (r - axis * Dot(r, axis)).SqrLength();
    }
    if (inertia < 1e-9f) return {};
    return l / inertia;
}

// The largest distance of a particle from its place in the rigidly placed rest shape, in world
// units, measured against the last fitted rotation.
float SoftbodyActor::MaxDeformation() const {
    float worst = 0;
    const Vector3 cm = centerOfMass();
    for (std::size_t i = 0; i < positions_.size() && i < restScaled_.size(); ++i)
        worst = std::max(worst, Distance(positions_[i], cm + fit_ * restScaled_[i]));
    return worst;
}

// ---------------------------------------------------------------------------------------------
const std::vector<Vector3>& SoftbodySkinner::vertexOffsets() const {
    // A disabled skinner shows zeros of the same length, so callers can index the list as before
    // and get the undeformed mesh.
    return isActiveAndEnabled() ? offsets_ : zeros_;
}

std::vector<Vector3> SoftbodySkinner::DeformedVertices() const {
    const std::vector<Vector3>& offsets = vertexOffsets();
    // Without vertices of its own the mesh is the particle lattice, which Bind stored in
    // boundRest_.
    std::vector<Vector3> out = restVertices.empty() ? boundRest_ : restVertices;
    for (std::size_t i = 0; i < out.size() && i < offsets.size(); ++i) out[i] += offsets[i];
    return out;
}

// Ties each vertex to its k nearest particles in the rest shape, stored as k entries in a row per
// vertex, with weights that add up to 1.
void SoftbodySkinner::Bind() {
    const SoftbodyActor* actor = GetComponent<SoftbodyActor>();
    bindings_.clear();
    bound_ = false;
    if (!actor || actor->restPositions.empty()) return;
    const std::vector<Vector3>& rest = actor->restPositions;
    const int k = std::clamp(influences, 1, static_cast<int>(rest.size()));
    const std::vector<Vector3>& vertices = restVertices.empty() ? rest : restVertices;
    bindings_.reserve(vertices.size() * static_cast<std::size_t>(k));
    std::vector<std::pair<float, int>> nearest(rest.size());
    for (const Vector3& v : vertices) {
        for (std::size_t p = 0; p < rest.size(); ++p)
            nearest[p] = {(rest[p] - v).SqrLength(), static_cast<int>(p)};
        // Only the first k places are put in order. Equal distances are ordered by particle
        // number, so the choice is repeatable.
        std::partial_sort(nearest.begin(), nearest.begin() + k, nearest.end());
        float total = 0;
        // Weights fall with the squared distance: squared distances of 1 and 3 give about 0.75 and
        // 0.25. The small addend gives a vertex lying on a particle nearly all of that particle's
        // weight without dividing by zero.
        for (int j = 0; j < k; ++j)
            total += 1.0f / (nearest[static_cast<std::size_t>(j)].first + 1e-6f);
        for (int j = 0; j < k; ++j) {
            const auto& [d2, p] = nearest[static_cast<std::size_t>(j)];
            bindings_.push_back({p, (1.0f / (d2 + 1e-6f)) / total});
        }
    }
    // Deform compares these counts to see when to bind again; new values at an unchanged count do
    // not trigger it.
    boundVertices_ = restVertices.size();
    boundParticles_ = rest.size();
    boundRest_ = vertices;
    offsets_.assign(vertices.size(), Vector3{});
    zeros_.assign(vertices.size(), Vector3{});
    bound_ = true;
}

void SoftbodySkinner::Deform(const SoftbodyActor& actor) {
    if (!bound_ || boundVertices_ != restVertices.size() ||
        boundParticles_ != actor.restPositions.size())
        Bind();
    if (!bound_ || offsets_.empty()) return;
    // Recovers the number of influences used at binding, which Bind may have clamped below the
    // influences field.
    const std::size_t k = bindings_.size() / offsets_.size();
    const Transform& t = actor.transform();
    const Vector3 p = t.position();
    const Quaternion inv = t.rotation().Inverse();
    const Vector3 s = t.lossyScale();
    // An axis scaled to almost nothing gives 0, since dividing by it would blow up the offset.
    auto unscale = [](float v, float by) { return std::fabs(by) > 1e-6f ? v / by : 0.0f; };
    // Each particle's departure from the rigid fit, in the mesh's own space.
    std::vector<Vector3> departure(actor.positions_.size());
    for (std::size_t i = 0; i < departure.size(); ++i) {
        Vector3 l = inv * (actor.positions_[i] - p);
        l = {unscale(l.x, s.x), unscale(l.y, s.y), unscale(l.z, s.z)};
        // A body that has only moved and turned gives zero here, so its mesh keeps the rest shape.
        departure[i] = l - actor.restPositions[i];
    }
    for (std::size_t v = 0; v < offsets_.size(); ++v) {
        Vector3 o{};
        for (std::size_t j = 0; j < k; ++j) {
            const Influence& in = bindings_[v * k + j];
            o += departure[static_cast<std::size_t>(in.particle)] * in.weight;
        }
        offsets_[v] = o;
    }
}

// Writes world space vertices while enabled. After being switched off, it clears the list once,
// and the renderer goes back to drawing the rest shape at the transform.
void SoftbodySkinner::WriteRenderer() {
    // A skinner at rest that wrote nothing has nothing to undo.
    if (!wroteRenderer_ && !isActiveAndEnabled()) return;
    auto* renderer = GetComponent<SkinnedMeshRenderer>();
    if (!renderer) return;
    if (!isActiveAndEnabled()) {
        // Only undo what we wrote: another writer may own the list.
        if (wroteRenderer_) renderer->deformedVertices.clear();
        wroteRenderer_ = false;
        return;
    }
    // Nothing has been bound yet, so the renderer's list is left alone.
    if (offsets_.empty()) return;
    // Rest vertices and offsets are both in the mesh's own space, so they are added first and
    // taken to the world together.
    const Matrix4 toWorld = transform().LocalToWorld();
    const std::vector<Vector3>& rest = restVertices.empty() ? boundRest_ : restVertices;
    renderer->deformedVertices.resize(offsets_.size());
    for (std::size_t i = 0; i < offsets_.size() && i < rest.size(); ++i)
        renderer->deformedVertices[i] = toWorld.MultiplyPoint(rest[i] + offsets_[i]);
    wroteRenderer_ = true;
}

}  // namespace gf
