// The renderer's particle pass: every playing effect in the world (those under a canvas are the
// UI's), as camera-facing quads in one draw, blended over the meshes without writing depth.
#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include "platform/draw/ParticleLook.h"
#include "platform/math.h"

namespace gf {
class RenderRegistry;
}

namespace gf {
class Looks;
}  // namespace gf

namespace gf::gl {

class BlendSwitch;
class GlShaders;

class ParticlePass {
  public:
    ParticlePass(const GlShaders& shaders, BlendSwitch& blend) : shaders_(shaders), blend_(blend) {}

    // Needs a current context: makes the buffer the quads are streamed through.
    void Init();
    void Draw(RenderRegistry& registry, const Looks& looks, const Matrix4& view,
              const Matrix4& viewProjection);

  private:
    const GlShaders& shaders_;
    BlendSwitch& blend_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> vertices_;  // position, corner, colour: 9 floats a vertex
    std::vector<Particle> live_;
};

}  // namespace gf::gl
