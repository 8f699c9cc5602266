/*
 * Draws the scene once into an offscreen context of the screen's pixel size and has the result
 * written to a file, giving up at the first step that fails.
 */
#include "HeadlessScreenshot.h"

#include "look/GameLooks.h"
#include "platform/backend/egl/OffscreenContext.h"
#include "platform/backend/gles/GlRenderer.h"
#include "platform/backend/gles/Screenshot.h"
#include "platform/ui.h"

namespace gf {

bool HeadlessScreenshot::Save(Scene& scene, const std::string& path, const std::string& contentDir,
                              std::string& error) {
    const int width = Screen::pixelWidth(), height = Screen::pixelHeight();
    gl::OffscreenContext context;
    if (!context.Create(width, height, error)) {
        error = "no offscreen OpenGL ES 3 for the screenshot: " + error;
        return false;
    }
    // Built after the context and so destroyed before it: the renderer's whole life falls within
    // that of the context object.
    gl::GlRenderer renderer;
    if (!renderer.Init(contentDir, GameLooks::Instance())) {
        error = "the offscreen OpenGL ES 3 context cannot draw the game";
        return false;
    }
    renderer.Render(scene, width, height);
    return gl::Screenshot::Save(width, height, path, error);
}

}  // namespace gf
