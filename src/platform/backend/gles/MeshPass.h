// The renderer's mesh pass: the draw list's mesh draws in their order, each one call. A batch
// of a mesh of the looks is drawn instanced, its instances' placement and colour read per
// instance from one buffer filled once a frame; the bent meshes are one buffer of world-space
// triangles.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>

#include "platform/draw/DrawList.h"
#include "platform/looks.h"

namespace gf::gl {

class BlendSwitch;
class GlShaders;

class MeshPass {
  public:
    MeshPass(const GlShaders& shaders, BlendSwitch& blend) : shaders_(shaders), blend_(blend) {}

    // Needs a current context: makes the instance buffer and the bent meshes' buffers.
    void Init();
    // Draws with the depth test on, into the bound framebuffer; the calls it made.
    int Draw(const DrawList& list);

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
    };

    GpuMesh& Upload(const MeshData& mesh);
    // The bound mesh's instance attributes, from instance `first` of the instance buffer.
    void PointInstances(std::uint32_t first);

    const GlShaders& shaders_;
    BlendSwitch& blend_;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    GLuint instances_ = 0;
    GpuMesh bent_;
};

}  // namespace gf::gl
