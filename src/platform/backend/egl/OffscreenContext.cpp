/*
 * Opens an OpenGL ES 3 context without any window surface and gives it a framebuffer to draw into.
 * Create works in a fixed order: check for the surfaceless platform, open and start the display,
 * make a context current, then build the framebuffer, which needs that current context. It stops
 * at the first failure with one line in `error`. On success the framebuffer stays bound, so
 * drawing that binds no other lands there. The destructor undoes the work from the framebuffer
 * back to the context.
 */
#include "platform/backend/egl/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace gf::gl {

namespace {
// Matches whole names in a space-separated list: strstr alone would find "EGL_foo" inside
// "EGL_foo_bar", so the characters on both sides are checked too. A null list, which EGL returns
// when the query is unsupported, holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
}  // namespace

bool OffscreenContext::Create(int width, int height, std::string& error) {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (install Mesa's libegl-mesa0 and libgl1-mesa-dri)";
        return false;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL cannot open a platform display";
        return false;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "EGL could not start on the surfaceless platform";
        return false;
    }
    display_ = display;
    eglBindAPI(EGL_OPENGL_ES_API);
    // The surface type has to be named: EGL's default asks for window support, which a surfaceless
    // display need not offer.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                       EGL_DONT_CARE, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configs);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = configs > 0
                             ? eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes)
                             : EGL_NO_CONTEXT;
    if (context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "EGL gave no OpenGL ES 3 context without a surface";
        return false;
    }
    // Set once the context is current, because the destructor takes a non-null context_ as leave
    // to make GL calls.
    context_ = context;

    // One colour and depth target; the renderer multisamples on its own where that pays.
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(2, renderbuffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is not complete";
        return false;
    }
    return true;
}

OffscreenContext::~OffscreenContext() {
    if (context_) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(2, renderbuffers_);
        // Released first, since EGL puts off destroying a context that is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // No eglTerminate: it unloads Mesa's driver, whose few allocations kept for the process's
    // life then look like leaks to the leak checker. The process ends soon after anyway.
}

}  // namespace gf::gl
