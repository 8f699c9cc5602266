// The page's WebGL 2 context on the game's canvas, and the game's renderer drawing into it.
//
// WebGL 2 is OpenGL ES 3.0 with a few rules of its own; the renderer (GlRenderer, shared with
// the desktop) keeps to the subset both have. The drawing buffer is not kept between frames
// (no preserveDrawingBuffer): keeping it costs the browser a copy of the whole screen a frame,
// and what the page shows (and a screenshot of it takes) is the last frame either way.
#pragma once

#include <memory>
#include <string>

namespace gf {

class Scene;

class WebGraphics {
  public:
    WebGraphics();
    ~WebGraphics();
    WebGraphics(const WebGraphics&) = delete;
    WebGraphics& operator=(const WebGraphics&) = delete;

    // False (with a line on the console) when the browser gives no WebGL 2 context or the
    // renderer cannot start on it.
    bool Init(const std::string& canvasSelector, const std::string& contentDir);
    void Draw(Scene& scene, int width, int height);

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace gf
