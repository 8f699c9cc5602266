#include "app/web/WebGraphics.h"

#include <emscripten/html5.h>

#include "look/GameLooks.h"
#include "platform/backend/gles/GlRenderer.h"
#include "platform/log.h"

namespace gf {

struct WebGraphics::State {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    gl::GlRenderer renderer;
};

WebGraphics::WebGraphics() : s_(std::make_unique<State>()) {}
WebGraphics::~WebGraphics() {
    if (s_->context) emscripten_webgl_destroy_context(s_->context);
}

bool WebGraphics::Init(const std::string& canvasSelector, const std::string& contentDir) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // web/index.html makes the canvas's context with these same attributes while the game's
    // files download, and the browser hands that one back here: keep the two alike.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    // A screen of two or more device pixels to the CSS pixel (every phone's) shows no steps
    // worth smoothing, and multisampling a buffer that size is most of a frame's cost where the
    // GPU is slow: there the edges are drawn as they come.
    const bool dense = emscripten_get_device_pixel_ratio() >= 2;
    attributes.antialias = dense ? EM_FALSE : EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    s_->context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    if (s_->context <= 0) {
        Log::Error("This browser cannot draw the game: it gives no WebGL 2 context");
        s_->context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(s_->context);
    if (!s_->renderer.Init(contentDir, GameLooks::Instance(),
                           dense ? gl::Antialiasing::None : gl::Antialiasing::Multisample)) {
        Log::Error("This browser's WebGL 2 cannot draw the game");
        return false;
    }
    return true;
}

void WebGraphics::Draw(Scene& scene, int width, int height) {
    if (width > 0 && height > 0) s_->renderer.Render(scene, width, height);
}

}  // namespace gf
