/*
 * Answers ray queries against the current scene's colliders and moves its rigid bodies on each
 * fixed step. Colliders and bodies register with the scene's PhysicsSystem in Awake; it holds them
 * by Ref, and dead entries are swept out when a list is next used. RaycastAll brings the ray to
 * unit length, filters colliders by activity and layer, and sorts what they report by distance.
 * Layer names live in one table shared by the whole program.
 */
#include "platform/physics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gf {

// --- LayerMask --------------------------------------------------------------------------------

namespace {

// Built on the first call, so it is ready even for code that runs before main. An empty entry
// marks a layer without a name.
std::array<std::string, LayerMask::kLayerCount>& LayerNames() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[LayerMask::kIgnoreRaycastLayer] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Ground";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test "" would match the first of them,
    // layer 3 in the initial table.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return LayerNames()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // The shift is unsigned so that layer 31 can use the top bit, and -1 must not reach it.
        // "Default" and "Ground" give 1 | 256 = 257.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerMask.SetLayerName: no layer " + std::to_string(layer));
        return;
    }
    LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

// --- Colliders and bodies ---------------------------------------------------------------------

void Collider::Awake() {
    scene().System<PhysicsSystem>().Add(this);
}

void Rigidbody::Awake() {
    scene().System<PhysicsSystem>().Add(this);
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // In the box's own space the ray keeps its parameter, so t stays a world distance.
    Matrix4 toLocal = transform().WorldToLocal();
    Vector3 o = toLocal.MultiplyPoint(ray.origin);
    // Left at its scaled length on purpose: in a box scaled by 2, a unit direction becomes 0.5
    // long, so a face 1 local unit away is reached at t = 2, its world distance.
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    const float lo[3] = {center.x - std::fabs(size.x) * 0.5f, center.y - std::fabs(size.y) * 0.5f,
                         center.z - std::fabs(size.z) * 0.5f};
    const float hi[3] = {center.x + std::fabs(size.x) * 0.5f, center.y + std::fabs(size.y) * 0.5f,
                         center.z + std::fabs(size.z) * 0.5f};
    const float os[3] = {o.x, o.y, o.z};
    const float ds[3] = {d.x, d.y, d.z};
    // Slab test: tEnter is the latest entry over the axes and tExit the earliest exit; the ray
    // meets the box only while tEnter <= tExit.
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int a = 0; a < 3; ++a) {
        // Parallel to this pair of faces, where dividing would give infinities or NaN: the origin
        // lies between them and the axis sets no limit, or the ray misses.
        if (std::fabs(ds[a]) < 1e-12f) {
            if (os[a] < lo[a] || os[a] > hi[a]) return false;
            continue;
        }
        // For a unit box at the origin and a ray from z = -5 along +z, t1 = 4.5 and t2 = 5.5,
        // entering through the low face.
        float t1 = (lo[a] - os[a]) / ds[a];
        float t2 = (hi[a] - os[a]) / ds[a];
        float sign = -1;  // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = a;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // A negative tEnter means the ray starts inside the box or the box lies behind it. No entry
    // axis is left when the local direction is nearly zero on all three.
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;

    Vector3 localNormal{};
    (enterAxis == 0 ? localNormal.x : enterAxis == 1 ? localNormal.y : localNormal.z) = enterSign;
    // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
    Vector3 n{toLocal.at(0, 0) * localNormal.x + toLocal.at(1, 0) * localNormal.y +
                  toLocal.at(2, 0) * localNormal.z,
              toLocal.at(0, 1) * localNormal.x + toLocal.at(1, 1) * localNormal.y +
                  toLocal.at(2, 1) * localNormal.z,
              toLocal.at(0, 2) * localNormal.x + toLocal.at(1, 2) * localNormal.y +
                  toLocal.at(2, 2) * localNormal.z};
    hit.collider = const_cast<BoxCollider*>(this);
    hit.distance = tEnter;
    hit.point = ray.GetPoint(tEnter);
    hit.normal = n.Normalized();
    return true;
}

// --- Physics ----------------------------------------------------------------------------------

namespace {

bool Hittable(const Collider* c, int layerMask) {
    const GameObject& go = c->gameObject();
    if (!c->isActiveAndEnabled() || go.IsMarkedForDestruction()) return false;
    // Shifting by a negative count or by 32 and more is undefined, so the range is checked first.
    if (go.layer < 0 || go.layer >= LayerMask::kLayerCount) return false;
    return (static_cast<unsigned>(layerMask) >> go.layer) & 1u;
}

Ray Normalised(Ray ray) {
    ray.direction = ray.direction.Normalized();
    return ray;
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& rayIn, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Scene* scene = Scene::Current();
    PhysicsSystem* physics = scene ? scene->FindSystem<PhysicsSystem>() : nullptr;
    Ray ray = Normalised(rayIn);
    if (!physics || ray.direction.SqrLength() == 0) return hits;
    for (Collider* c : physics->Colliders()) {
        if (!Hittable(c, layerMask)) continue;
        RaycastHit hit;
        if (c->Raycast(ray, maxDistance, hit)) hits.push_back(hit);
    }
    // Stable: equally near colliders keep the order they awoke in.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

// Tests all colliders and keeps the first of the sorted hits, so on a tie the one that awoke
// earlier wins. On a miss `hit` is left untouched.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// --- PhysicsSystem ----------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Scene& /*scene*/) {}

std::vector<Collider*> PhysicsSystem::Colliders() {
    // Sweeping first means get() below yields no nulls. The raw pointers returned are for
    // immediate use, not for keeping across frames.
    std::erase_if(colliders_, [](const Ref<Collider>& c) { return !c; });
    std::vector<Collider*> out;
    out.reserve(colliders_.size());
    for (auto& c : colliders_) out.push_back(c.get());
    return out;
}

void PhysicsSystem::OnFixedStep(float dt) {
    std::erase_if(bodies_, [](const Ref<Rigidbody>& b) { return !b; });
    for (auto& ref : bodies_) {
        Rigidbody* b = ref.get();
        if (b->isKinematic || !b->isActiveAndEnabled()) continue;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest with dt = 0.02, it becomes -0.1962 and the body drops 0.003924. Mass plays no part.
        if (b->useGravity) b->velocity += Physics::gravity * dt;
        Transform& t = b->transform();
        t.SetPosition(t.position() + b->velocity * dt);
        float w = b->angularVelocity.Length();
        // Guards the division by w that makes the axis a unit vector. The angle is converted to
        // degrees: w = pi with dt = 0.02 turns 3.6 degrees.
        if (w > 0) {
            Quaternion spin = Quaternion::AngleAxis(w * dt * kRad2Deg, b->angularVelocity / w);
            t.SetRotation(spin * t.rotation());
        }
    }
}

}  // namespace gf
