// The renderer's icon pass: draws the list's new pictures into the icon atlas (DrawList.h),
// each through the mesh pass into a target twice its size that is then filtered down into its
// place, so its edges are smooth whether or not the context multisamples. The atlas holds
// premultiplied colour on clear and keeps mip levels, which are made again after each drawing.
#pragma once

#include <GLES3/gl3.h>

#include "platform/draw/DrawList.h"

namespace gf::gl {

class BlendSwitch;
class MeshPass;

class IconPass {
  public:
    IconPass(MeshPass& meshes, BlendSwitch& blend) : meshes_(meshes), blend_(blend) {}

    // Needs a current context: makes the atlas (clear) and the target; false when the context
    // cannot draw into them, and then no picture is ever drawn.
    bool Init();
    // Draws `list`'s pictures into their slots and binds the framebuffer that was bound; the
    // calls it made.
    int Draw(const DrawList& list);
    // The atlas texture, 0 before Init.
    GLuint atlas() const { return atlas_; }

  private:
    MeshPass& meshes_;
    BlendSwitch& blend_;
    GLuint atlas_ = 0, atlasFramebuffer_ = 0;
    GLuint target_ = 0, targetColor_ = 0, targetDepth_ = 0;
    DrawList scratch_;  // one picture's meshes, as the mesh pass reads them
};

}  // namespace gf::gl
