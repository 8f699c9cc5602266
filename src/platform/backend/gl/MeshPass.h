// The renderer's mesh pass: every registered renderer's mesh, lit, shaded by its materials'
// shading kinds, bent by its soft body where it has one, with its outline hull; near to far.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/GlShaders.h"
#include "platform/backend/gl/MeshData.h"
#include "platform/math.h"
#include "platform/render.h"

namespace gf::gl {

class BlendSwitch;
class Looks;

class MeshPass {
  public:
    MeshPass(const GlShaders& shaders, BlendSwitch& blend) : shaders_(shaders), blend_(blend) {}

    // Needs a current context: makes the buffer bent meshes are streamed through.
    void Init();
    // Draws with the depth test on, into the bound framebuffer.
    void Draw(RenderRegistry& registry, const Looks& looks, const Matrix4& viewProjection,
              Vector3 eye);

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        const MeshData* data = nullptr;
    };
    struct Queued {
        GpuMesh* gpu;
        Matrix4 model;
        const std::vector<MaterialRef>* materials;
        Color outlineColor;
        float outlineWidth;
        float depth;       // from the camera to the object's far side
        bool translucent;  // every surface see-through: drawn after the solid ones
    };

    GpuMesh& Upload(const MeshData& mesh);
    // The mesh program for `pattern`, current and holding this draw's matrices.
    void UseProgram(int pattern, const Matrix4& model, const Matrix4& normalMatrix, float inflate);
    // `flat` set: every submesh in that colour, unlit (the outline hull).
    void DrawMesh(GpuMesh& gpu, const Matrix4& model, const std::vector<MaterialRef>& materials,
                  float inflate, const Color* flat);

    const GlShaders& shaders_;
    BlendSwitch& blend_;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    GpuMesh streamed_;  // for meshes bent by a soft body, uploaded each draw
    std::vector<MeshVertex> scratch_;
    std::vector<Queued> queue_;
    int currentProgram_ = -1;
    std::uint64_t drawCount_ = 0;
    std::uint64_t programDraw_[GlShaders::kPatterns] = {};  // the draw whose matrices it holds
};

}  // namespace gf::gl
