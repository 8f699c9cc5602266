// The renderer's mesh pass: the draw list's mesh draws in their order, each one plain call.
// A batch of a mesh of the looks is drawn from its baked geometry (BakedBatch: its instances
// already in world space), kept on the GPU between frames and sent again only where an
// instance moved; what each instance looks like is one table for the frame (a float texture,
// two texels an instance), so an object changing colour changes 32 bytes, not its vertices. The
// bent meshes are one buffer of world-space triangles a frame. Closed meshes are drawn without the
// faces turned away from the eye.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/draw/BakedBatch.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/MeshFacing.h"
#include "platform/looks.h"

namespace gf::gl {

class BlendSwitch;
class GlShaders;

class MeshPass {
  public:
    MeshPass(const GlShaders& shaders, BlendSwitch& blend) : shaders_(shaders), blend_(blend) {}

    // Needs a current context: makes the bent meshes' buffers.
    void Init();
    // Draws with the depth test on, into the bound framebuffer; the calls it made.
    int Draw(const DrawList& list);
    // The bytes the last Draw sent to the GPU (vertices, their looks, triangles).
    std::size_t bytesSent() const { return sent_; }

  private:
    // A batch's geometry on the GPU, found again next frame by its mesh, submesh and kind.
    struct Baked {
        BakedBatch batch;
        GLuint vao = 0, vbo = 0, lookVbo = 0, ibo = 0;
        std::size_t vertexRoom = 0, indexRoom = 0;  // what the buffers hold, in elements
        bool used = false;
    };
    struct Key {
        const MeshData* mesh;
        std::uint32_t submesh;
        Surface surface;
        bool blend, depthWrite;
        int repeat;  // the same key's n-th draw in the list
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    Baked& Bake(const MeshDraw& draw, int repeat, const DrawList& list);
    Facing FacingOf(const MeshData& mesh, std::uint32_t submesh);
    void Cull(Facing facing);

    const GlShaders& shaders_;
    BlendSwitch& blend_;
    std::unordered_map<Key, std::unique_ptr<Baked>, KeyHash> baked_;
    std::unordered_map<const MeshData*, std::vector<Facing>> facings_;  // by submesh
    GLuint bentVao_ = 0, bentVbo_ = 0, bentIbo_ = 0;
    Facing culling_ = Facing::Open;
    bool mirroring_ = false;  // this frame's view turns the world inside out
    std::size_t sent_ = 0;
};

}  // namespace gf::gl
