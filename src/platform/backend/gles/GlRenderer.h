// Draws a scene with OpenGL ES 3.0 into whatever framebuffer is bound: the lit meshes through
// the main camera by their materials' shading, with outlines and soft-body wobble, the particle
// effects, then every canvas on top. What a name looks like comes from the Looks it is given;
// what there is to draw comes from the scene's RenderRegistry and canvases, never from a walk of
// every component. One pass a file: MeshPass, ParticlePass, UiPass, their programs in GlShaders.
//
// It only reads the scene (render.h and ui.h are the game's requests); nothing here changes
// game state, so a window run and a headless run of the same script stay the same game.
// Only the GLES 3.0 subset that WebGL 2 also has is used: keep it that way, the web build
// shares these files. Context creation lives elsewhere (GameWindow for GLFW, Screenshot for EGL).
#pragma once

#include <memory>
#include <string>

namespace gf {
class Looks;
class Scene;
}  // namespace gf

namespace gf::gl {

// How edges are smoothed: by multisampling (into a target of the renderer's own where the GPU
// can afford it and the bound framebuffer does not multisample already), or not at all, for a
// screen so dense that the steps of an edge do not show.
enum class Antialiasing { Multisample, None };

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GLES 3 context. Compiles the shaders and loads the font found under
    // `contentDir`; false (with an error line) when the context cannot do it. `looks` gives the
    // meshes, sprites and particle presets by name, and must outlive the renderer.
    bool Init(const std::string& contentDir, const Looks& looks,
              Antialiasing antialiasing = Antialiasing::Multisample);
    // One frame of `scene` into the bound framebuffer of width × height pixels. The UI is laid
    // out in Screen's size and stretched over the framebuffer.
    void Render(Scene& scene, int width, int height);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// Whether the current context draws on the CPU (Mesa's llvmpipe or softpipe). There
// multisampling costs more than it is worth, so the window and the offscreen frame skip it.
bool IsSoftwareRasteriser();

}  // namespace gf::gl
