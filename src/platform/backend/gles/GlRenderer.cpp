// The frame in the order it is drawn, one pass per file: GlShaders compiles every program,
// IconPass draws the pictures the icon atlas does not hold yet, MeshPass the lit meshes,
// ParticlePass the effects in the world, UiPass the canvases and the world labels. This file holds
// what they share: the context checks, the multisampled target, the draw list and the frame's
// order.
#include "platform/backend/gles/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/backend/gles/GlShaders.h"
#include "platform/backend/gles/IconPass.h"
#include "platform/backend/gles/MeshPass.h"
#include "platform/backend/gles/ParticlePass.h"
#include "platform/backend/gles/UiPass.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/DrawListBuilder.h"
#include "platform/log.h"
#include "platform/looks.h"

namespace gf::gl {

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

struct GlRenderer::State {
    std::unique_ptr<DrawListBuilder> builder;
    DrawList list;
    int drawCalls = 0;
    bool ready = false;
    GlShaders shaders;
    BlendSwitch blend;
    MeshPass meshes{shaders, blend};
    ParticlePass particles{shaders, blend};
    UiPass ui{shaders, blend};
    IconPass icons{meshes, blend};
    // The multisampled target frames are drawn into before they are resolved into the bound
    // framebuffer; unused (samples 0) on a software rasteriser.
    int samples = 0;
    GLuint msaaFramebuffer = 0, msaaColor = 0, msaaDepth = 0;
    int msaaWidth = 0, msaaHeight = 0;
    bool BindMultisampled(int width, int height);
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() {
    // The context may already be gone at exit; GL objects go with it.
}

bool IsSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    std::string renderer = Lower(name);
    return renderer.find("llvmpipe") != std::string::npos ||
           renderer.find("softpipe") != std::string::npos;
}

bool GlRenderer::Init(const std::string& contentDir, const Looks& looks,
                      Antialiasing antialiasing) {
    State& s = *s_;
    s.builder = std::make_unique<DrawListBuilder>(looks);
    if (!s.shaders.Compile()) return false;
    s.builder->LoadFont(contentDir + "/fonts/DejaVuSans-Bold.ttf");
    s.meshes.Init();
    s.particles.Init();
    s.ui.Init(s.builder->font());
    if (s.icons.Init()) {
        s.builder->KeepIconAtlas();
        s.ui.SetIcons(s.icons.atlas());
    }

    // A framebuffer that multisamples already (a browser's antialiased canvas) needs no more.
    GLint targetSamples = 0;
    glGetIntegerv(GL_SAMPLES, &targetSamples);
    if (antialiasing == Antialiasing::Multisample && !IsSoftwareRasteriser() &&
        targetSamples <= 1) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        s.samples = std::min(4, static_cast<int>(most));
    }
    s.ready = true;
    return true;
}

bool GlRenderer::State::BindMultisampled(int width, int height) {
    if (samples <= 1) return false;
    if (!msaaFramebuffer) {
        glGenFramebuffers(1, &msaaFramebuffer);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
    if (width != msaaWidth || height != msaaHeight) {
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        msaaWidth = width;
        msaaHeight = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("No multisampled framebuffer: drawing without multisampling");
            samples = 0;
            return false;
        }
    }
    return true;
}

void GlRenderer::Render(Scene& scene, int width, int height) {
    State& s = *s_;
    if (!s.ready) return;
    s.builder->Build(scene, s.list);
    Draw(s.list, width, height);
}

int GlRenderer::drawCalls() const {
    return s_->drawCalls;
}

std::size_t GlRenderer::meshBytesSent() const {
    return s_->meshes.bytesSent();
}

void GlRenderer::Draw(const DrawList& list, int width, int height) {
    State& s = *s_;
    if (!s.ready) return;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Pictures the frame's icons need are in the atlas before anything samples it.
    s.drawCalls = s.icons.Draw(list);
    const bool multisampled = s.BindMultisampled(width, height);
    if (!multisampled) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glClearColor(list.clear.r, list.clear.g, list.clear.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    s.blend.Assume(true);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (list.world) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        s.drawCalls += s.meshes.Draw(list);
        s.drawCalls += s.particles.Draw(list);
    }
    s.drawCalls += s.ui.Draw(list, width, height);
    glEnable(GL_DEPTH_TEST);
    if (multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msaaFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
}

}  // namespace gf::gl
