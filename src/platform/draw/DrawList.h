// What one frame draws, typed and in the order it is drawn: DrawListBuilder fills it once a
// frame from the scene's render registry and canvases, and the GL passes read nothing else (no
// scene, no components, no names). A test builds one by hand to drive the passes, or reads the
// one the builder made to see what a scene asks for.
//
// The one thing to know before changing it: a draw is one GL call, so everything that can share
// a call shares one. Meshes are grouped by (mesh, submesh, surface) into batches (the GL pass
// bakes each into one piece of world-space geometry it keeps between frames); what
// a batch's instances differ in (placement, colour, the hatching's strength) is per-instance
// data, and a new mesh or material kind is a new value of the key, never a new draw per object.
// Order matters only between phases: the opaque meshes, then the outline hulls (which do not
// write depth), then the outlined meshes over their hulls, then the translucent surfaces near
// to far, each phase's batches in the order their first member came.
//
// Sections: the mesh part (MeshInstance, MeshDraw, BentVertex), world particles, the UI
// (UiVertex, UiRun), the icon atlas (IconDraw), and DrawList itself.
//
// To add a material kind: a value of Surface (and its program in the GL backend's shaders); to
// add a kind of thing drawn: a list here, its filling in DrawListBuilder and a pass that reads
// it. The builder's tests (tests/platform/draw/) say what goes where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/looks.h"
#include "platform/math.h"

namespace gf {

// ---------------------------------------------------------------------------------------------
// Meshes

// The lit mesh programs, one per surface pattern (a software rasteriser runs both sides of a
// branch, so each pattern has its own).
enum class Surface : std::uint8_t {
    Plain,    // lit colour
    Striped,  // darker and lighter stripes along the mesh's x
    Hatched,  // diagonal hatching as dark as the instance's `marks`
};
inline constexpr int kSurfaces = 3;

// One renderer's one submesh: where it is and how it is coloured.
struct MeshInstance {
    Matrix4 model;         // mesh space to world
    float normal[9] = {};  // the normals' matrix (inverse transpose of model), column by column
    Color color;
    float marks = 0;    // the hatching's strength (Hatched)
    float inflate = 0;  // pushed out along the normals by this much (an outline hull)
    float unlit = 0;    // 1: flat `color`, no light (an outline hull)
};

// A vertex of a mesh a soft body has bent: already in world space and carrying its instance's
// colour, so every bent mesh of a surface goes in one call however many there are.
struct BentVertex {
    Vector3 position;
    Vector3 normal;
    Color color;
    float marks = 0, inflate = 0, unlit = 0;
};

// One call. Either instances of a submesh of a mesh of the looks (`mesh` set: `count`
// instances from `first` in `instances`), or bent triangles (`mesh` null: `count` indices from
// `first` in `bentIndices`).
struct MeshDraw {
    const MeshData* mesh = nullptr;
    std::uint32_t submesh = 0;
    Surface surface = Surface::Plain;
    bool blend = false;       // translucent: blended over what lies behind
    bool depthWrite = true;   // false for outline hulls, which the mesh covers
    std::uint32_t first = 0;  // into instances, or into bentIndices
    std::uint32_t count = 0;  // instances, or indices
};

// ---------------------------------------------------------------------------------------------
// Particles in the world: camera-facing (or ground-lying) quads, four corners each, in the
// order (-1, -1), (1, -1), (1, 1), (-1, 1); the pass draws each quad as two triangles. A corner
// is small (a particle is thousands a frame, all sent each frame): its colour a byte a channel,
// as the screen has it.
struct ParticleVertex {
    Vector3 position;
    std::int8_t cornerX, cornerY;  // -1 or 1 across the quad
    std::uint8_t color[4];         // not premultiplied, 255 is whole
};
inline constexpr std::size_t kParticleCorners = 4;

// ---------------------------------------------------------------------------------------------
// The UI, in screen pixels with y up.

// The UI's programs, by the kind of piece they draw. Three, not one: a software rasteriser runs
// both sides of a branch, and one program for edges and glyphs together cost more pixels' work
// than the calls it saved. Runs of different kinds interleave only where their pieces overlap
// (DrawListBuilder.h), so the UI is a few calls a frame all the same.
enum class UiKind : std::uint8_t {
    Flat,   // one colour, or a colour that varies across the piece (a polygon's soft rim)
    Shape,  // a rounded rectangle's or ring's soft edge
    Text,   // glyphs from the font atlas
    Icon,   // a picture from the icon atlas, tinted
};
inline constexpr int kUiKinds = 4;

// x, y: screen pixels, already clipped to the piece's mask. u, v: from the shape's centre
// (Shape) or into the font atlas (Text). hw, hh, radius, ring: the shape (Shape).
struct UiVertex {
    float x, y, u, v, r, g, b, a, hw, hh, radius, text, ring;
};

// One call: `count` vertices (triangles) from `first`, drawn with `kind`'s program.
struct UiRun {
    UiKind kind = UiKind::Flat;
    std::uint32_t first = 0, count = 0;
};

// ---------------------------------------------------------------------------------------------
// Meshes drawn once into the icon atlas, a picture a slot, for the UI's icons to show. The atlas
// is a square of kIconSlotsAcross × kIconSlotsAcross slots, each kIconSlotPixels square; slot s
// is column s % kIconSlotsAcross, row s / kIconSlotsAcross from the bottom. Its pixels hold
// premultiplied colour on clear, so its edges and smaller mip levels fade to clear, not black.
inline constexpr int kIconSlotPixels = 256;
inline constexpr int kIconSlotsAcross = 4;
inline constexpr int kIconSlots = kIconSlotsAcross * kIconSlotsAcross;
inline constexpr int kIconAtlasPixels = kIconSlotPixels * kIconSlotsAcross;

// One picture: the meshes seen through `viewProjection` into the atlas pixels x, y (bottom
// left), width × height, which lie inside the picture's slot. Its draws' `first` index its own
// instances; they are lit from the list's light.
struct IconDraw {
    std::uint32_t slot = 0;
    int x = 0, y = 0, width = 0, height = 0;
    Matrix4 viewProjection;
    std::vector<MeshDraw> meshes;
    std::vector<MeshInstance> instances;
};

// ---------------------------------------------------------------------------------------------
struct DrawList {
    Color clear{0.19f, 0.3f, 0.47f, 1};
    // Whether there is a camera to see the world through; without one only the UI is drawn.
    bool world = false;
    Matrix4 viewProjection;
    Vector3 light;  // towards the key light, normalised
    // The light's colours and the glow's reach (LightRig, from the looks).
    Color keyLight = LightRig{}.key, skyLight = LightRig{}.sky, glowLight = LightRig{}.glow;
    float glowReach = LightRig{}.glowReach;

    // Pictures for the icon atlas, drawn before the frame: only those the atlas does not hold
    // yet, so a list has them once, in the first frame that shows them.
    std::vector<IconDraw> icons;

    // In drawing order (see the top of this file).
    std::vector<MeshDraw> meshes;
    std::vector<MeshInstance> instances;
    std::vector<BentVertex> bentVertices;
    std::vector<std::uint32_t> bentIndices;

    std::vector<ParticleVertex> particles;

    // The canvas's size in screen pixels, which the framebuffer may hold more pixels than.
    int screenWidth = 0, screenHeight = 0;
    std::vector<UiVertex> uiVertices;
    std::vector<UiRun> uiRuns;

    void Clear() {
        world = false;
        icons.clear();
        meshes.clear();
        instances.clear();
        bentVertices.clear();
        bentIndices.clear();
        particles.clear();
        uiVertices.clear();
        uiRuns.clear();
    }
};

}  // namespace gf
