// Draws a frame with OpenGL ES 3.0 into whatever framebuffer is bound. Once a frame the scene
// is turned into a DrawList (platform/draw/DrawListBuilder.h: the render registry and the
// canvases, through the main camera); the passes read only that list: IconPass the pictures
// the icon atlas is still to hold (through MeshPass), MeshPass the lit meshes, instanced a call
// per batch, ParticlePass the effects in the world, UiPass the canvases and the world labels,
// the icons among them from the atlas. Their programs are in GlShaders.
//
// Nothing here changes game state, so a window run and a headless run of the same script stay
// the same game. Only the GLES 3.0 subset that WebGL 2 also has is used: keep it that way, the
// web build shares these files. Context creation lives elsewhere (glfw/GameWindow, and
// egl/OffscreenContext for headless screenshots).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace gf {
class Looks;
class Scene;
struct DrawList;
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
    // One frame of `scene` into the bound framebuffer of width × height pixels: its draw list,
    // built, then drawn. The UI is laid out in Screen's size and stretched over the framebuffer.
    void Render(Scene& scene, int width, int height);
    // Draws `list` into the bound framebuffer of width × height pixels.
    void Draw(const DrawList& list, int width, int height);
    // The GL draw calls the last frame made.
    int drawCalls() const;
    // The bytes of mesh data (vertices, triangles, looks) the last frame sent to the GPU.
    std::size_t meshBytesSent() const;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// Whether the current context draws on the CPU (Mesa's llvmpipe or softpipe). There
// multisampling costs more than it is worth, so the window and the offscreen frame skip it.
bool IsSoftwareRasteriser();

}  // namespace gf::gl
