// The renderer's shader programs and where their uniforms are, compiled once: the lit mesh
// shader, built once per surface pattern (0 plain, 1 stripes, 2 hatching), the particle shader,
// and the UI's four (the flat insides of shapes, their soft edges, text, icons).
//
// Only GLSL ES 3.00 as WebGL 2 takes it: the web build compiles these same sources.
#pragma once

#include <GLES3/gl3.h>

#include "platform/draw/DrawList.h"

namespace gf::gl {

class GlShaders {
  public:
    // By Surface; what differs between objects comes in their vertices.
    struct MeshProgram {
        GLuint program = 0;
        GLint uViewProjection = -1, uLight = -1;
        GLint uKeyLight = -1, uSkyLight = -1, uGlowLight = -1, uGlowReach = -1;
    };
    struct ParticleProgram {
        GLuint program = 0;
        GLint uViewProjection = -1;
    };
    // By UiKind.
    struct UiProgram {
        GLuint program = 0;
        GLint uScreen = -1, uFont = -1, uIcons = -1, uPixels = -1;
    };

    // Needs a current context; false (with an error line) when a program does not build.
    bool Compile();

    MeshProgram mesh[kSurfaces];
    ParticleProgram particle;
    UiProgram ui[kUiKinds];
};

}  // namespace gf::gl
