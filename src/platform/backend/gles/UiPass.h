// The renderer's UI pass: the draw list's UI runs over everything, each one call with its
// kind's program (the builder has already clipped them to their masks).
#pragma once

#include <GLES3/gl3.h>

#include "platform/draw/DrawList.h"

namespace gf {
class FontAtlas;
}

namespace gf::gl {

class BlendSwitch;
class GlShaders;

class UiPass {
  public:
    UiPass(const GlShaders& shaders, BlendSwitch& blend) : shaders_(shaders), blend_(blend) {}

    // Needs a current context: makes the vertex buffer and the font's texture (blank when the
    // font did not load: the game still plays, labels are not drawn).
    void Init(const FontAtlas& font);
    // The canvas is the list's screen size over a framebuffer of fbWidth × fbHeight; the calls
    // it made.
    int Draw(const DrawList& list, int fbWidth, int fbHeight);

  private:
    const GlShaders& shaders_;
    BlendSwitch& blend_;
    GLuint vao_ = 0, vbo_ = 0, fontTexture_ = 0;
};

}  // namespace gf::gl
