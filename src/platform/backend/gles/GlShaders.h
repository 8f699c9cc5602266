// The renderer's shader programs and where their uniforms are, compiled once: the lit mesh
// shader, built once per surface pattern (0 plain, 1 stripes, 2 hatching), the particle shader,
// and the UI's three (the flat insides of shapes, their soft edges, text).
//
// Only GLSL ES 3.00 as WebGL 2 takes it: the web build compiles these same sources.
#pragma once

#include <GLES3/gl3.h>

namespace gf::gl {

class GlShaders {
  public:
    static constexpr int kPatterns = 3;

    struct MeshProgram {
        GLuint program = 0;
        GLint uModel = -1, uNormalMatrix = -1, uViewProjection = -1, uInflate = -1, uColor = -1,
              uMarks = -1, uUnlit = -1, uLight = -1;
    };
    struct ParticleProgram {
        GLuint program = 0;
        GLint uViewProjection = -1;
    };
    // The UI's programs by the kind of piece they draw.
    enum UiKind { kUiFlat, kUiShape, kUiText, kUiKinds };
    struct UiProgram {
        GLuint program = 0;
        GLint uScreen = -1, uFont = -1;
    };

    // Needs a current context; false (with an error line) when a program does not build.
    bool Compile();

    MeshProgram mesh[kPatterns];
    ParticleProgram particle;
    UiProgram ui[kUiKinds];
};

}  // namespace gf::gl
