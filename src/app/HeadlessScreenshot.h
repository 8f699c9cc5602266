// The headless runner's --screenshot: the scene's current frame drawn offscreen with the
// window build's own renderer, at the screen's device pixels, written as a PNG.
#pragma once

#include <string>

#include "platform/engine.h"

namespace gf {

class HeadlessScreenshot {
  public:
    // False with `error` set to one line when no offscreen context or file could be had. The
    // font comes from `contentDir`.
    static bool Save(Scene& scene, const std::string& path, const std::string& contentDir,
                     std::string& error);
};

}  // namespace gf
