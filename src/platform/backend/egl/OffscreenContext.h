// A GLES 3 context with no display, window or X server: EGL on Mesa's surfaceless platform,
// drawing into a framebuffer object of its own (colour and depth, single-sampled). This is how the
// headless runner takes its screenshots; with Mesa's software renderer it works on any machine.
//
// Desktop only (the web build always has its canvas).
#pragma once

#include <string>

namespace gf::gl {

class OffscreenContext {
  public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes the context current with a width × height colour and depth framebuffer bound;
    // false with `error` set to one line when the machine cannot give one.
    bool Create(int width, int height, std::string& error);

  private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned renderbuffers_[2] = {0, 0};  // colour, depth
    int width_ = 0, height_ = 0;
};

}  // namespace gf::gl
