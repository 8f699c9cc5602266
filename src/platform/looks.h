// The look contract: what things look like, as a renderer asks for them. A renderer names a
// mesh, an image a sprite, an effect a preset; whoever owns the names hands the renderer a Looks
// that answers them, and the renderer knows no names of its own. Plain data, no GL: the draw list
// is built from these, and anything that makes meshes or shapes builds anywhere.
//
// Sections: MeshData (a mesh as drawn), SpriteShape (a piece of a UI sprite), ParticlePreset
// (what an effect's particles do), LightRig (the light), Looks (the interface that names them).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace gf {

// ---------------------------------------------------------------------------------------------
// A mesh as the renderer draws it: vertices with normals, triangles as indices, and the
// triangles cut into submeshes. Submesh i is drawn with its renderer's material i.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct Submesh {
    std::uint32_t first = 0;  // into indices
    std::uint32_t count = 0;
};

struct MeshData {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;
};

// ---------------------------------------------------------------------------------------------
// One piece of a UI sprite: a rounded rectangle, a circle or a ring in screen pixels, or a
// filled polygon (a star, a slash, an arrow's head). A sprite is a few of these, drawn in order.
struct SpriteShape {
    static constexpr int kMostCorners = 10;

    Vector2 min, max;  // screen pixels; a polygon's bounds
    Color color;
    float radius = 0;  // corner radius; half the smaller side makes a circle or a pill
    float ring = 0;    // > 0: only an outline this many pixels thick
    // A polygon when 3 or more: its corners in screen pixels, in order round its edge, every
    // one of them seen from their mean (a star, any convex shape). Its edges are smoothed by
    // their own coverage, like the rectangles'.
    int corners = 0;
    Vector2 corner[kMostCorners] = {};
};

// ---------------------------------------------------------------------------------------------
// What an effect's particles do: how many, how long they live, how they fly, grow and fade.
// A preset is plain data, written with designated initialisers by whoever names the effects;
// the defaults are a small burst of white sparks.
struct ParticlePreset {
    int count = 16;
    float lifetime = 0.9f;  // seconds
    bool stream = false;    // particles keep coming while it plays (else one burst at the start)
    float speed = 2.0f;     // outwards, metres a second
    float upward = 2.0f;
    float gravity = -6.0f;
    float size = 0.14f;
    float grow = 0.0f;  // size gained per second
    Color color{1, 1, 1, 1};
    std::span<const Color> palette{};  // when set, each particle takes one of these instead
    float spread = 0.0f;               // start anywhere within this radius
    // Lies flat on the ground, a halo under whatever stands there, instead of facing the
    // camera (a face-on glow would stand in front of the far half of what it surrounds and tint
    // it).
    bool onGround = false;
};

// ---------------------------------------------------------------------------------------------
// The light a scene is lit by: a key light from `towards`, a fill from the sky above (all that
// the sides turned from the key get), and a glow from below the ground plane y = 0 that lights
// what stands up to `glowReach` over it, sides more than tops, and nothing under it. The
// defaults are a plain white light from high up and no glow.
struct LightRig {
    Vector3 towards{0.35f, 1.0f, -0.45f};  // normalised by whoever uses it
    Color key{0.54f, 0.54f, 0.54f, 1};
    Color sky{1.2f, 1.2f, 1.2f, 1};
    Color glow{0, 0, 0, 1};
    float glowReach = 0.35f;
};

// ---------------------------------------------------------------------------------------------
// The names' answers. It must outlive whatever draws with it.
class Looks {
  public:
    virtual ~Looks() = default;

    // The mesh of that name; an unknown name still gets some mesh, never nothing.
    virtual const MeshData& Mesh(const std::string& name) const = 0;
    // Appends the shapes of `sprite` drawn in min..max with the image's colour `tint`.
    virtual void Sprite(const std::string& sprite, Vector2 min, Vector2 max, Color tint,
                        std::vector<SpriteShape>& out) const = 0;
    // The preset an effect of that name plays.
    virtual const ParticlePreset& Particles(const std::string& effect) const = 0;
    // The light the world is drawn in.
    virtual LightRig Light() const { return {}; }
};

}  // namespace gf
