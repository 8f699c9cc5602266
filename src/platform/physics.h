// Physics layers, colliders, rigid bodies and rays against colliders (the pointer dispatch that
// turns the frame's pointer into UI clicks or collider hooks is in pointer.h).
//
// What to know before changing this file:
// - A ray that starts inside a collider does not hit it.
#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"

namespace gf {

// The project's physics layers, 32 of them, known by name.
class LayerMask {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    // Everything except "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names (or, with "", unnames) a layer for the whole program; logs and ignores a bad index.
    static void SetLayerName(int layer, std::string name);
};

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
};

class Collider : public Component {
  public:
    static constexpr const char* kTypeName = "Collider";
    // Registers with the scene's physics; a subclass that overrides Awake must call this one.
    void Awake() override;
    // A hit within [0, maxDistance] along a ray whose direction has unit length.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
};

// An oriented box in its object's local space (the transform's rotation and scale apply).
class BoxCollider : public Collider {
  public:
    static constexpr const char* kTypeName = "BoxCollider";
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

// Moves its object by its velocity every fixed step (no collision response: these bodies are
// driven, not simulated).
class Rigidbody : public Component {
  public:
    static constexpr const char* kTypeName = "Rigidbody";
    Vector3 velocity{};
    Vector3 angularVelocity{};  // radians per second about the vector's direction
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = false;
    void Awake() override;
};

class Physics {
  public:
    static inline Vector3 gravity{0, -9.81f, 0};

    // The nearest hit of an active, enabled collider on a layer in the mask, in the current scene.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        int layerMask = LayerMask::kDefaultRaycastLayers);
};

// The scene's colliders and bodies; made by the first one to awake.
class PhysicsSystem : public SceneSystem {
  public:
    explicit PhysicsSystem(Scene& scene);
    void OnFixedStep(float fixedDelta) override;

    void Add(Collider* collider) { colliders_.emplace_back(collider); }
    void Add(Rigidbody* body) { bodies_.emplace_back(body); }
    // The live colliders, in the order they awoke.
    std::vector<Collider*> Colliders();

  private:
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Rigidbody>> bodies_;
};

}  // namespace gf
