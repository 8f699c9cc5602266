// The renderer's particle pass: the draw list's particles in the world, as quads in one call,
// blended over the meshes without writing depth.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

#include "platform/draw/DrawList.h"

namespace gf::gl {

class BlendSwitch;
class GlShaders;

class ParticlePass {
  public:
    ParticlePass(const GlShaders& shaders, BlendSwitch& blend) : shaders_(shaders), blend_(blend) {}

    // Needs a current context: makes the buffer the quads are streamed through.
    void Init();
    // The calls it made.
    int Draw(const DrawList& list);

  private:
    const GlShaders& shaders_;
    BlendSwitch& blend_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::size_t quads_ = 0;  // the quads the index buffer holds
};

}  // namespace gf::gl
