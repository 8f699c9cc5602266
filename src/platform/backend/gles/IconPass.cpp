#include "platform/backend/gles/IconPass.h"

#include <algorithm>
#include <vector>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/backend/gles/MeshPass.h"
#include "platform/log.h"

namespace gf::gl {

namespace {
// The target: a slot's picture drawn at twice its size each way, so filtering it down halfway
// averages four samples a pixel.
constexpr int kTargetPixels = 2 * kIconSlotPixels;
}  // namespace

bool IconPass::Init() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Every mip level is given here, clear, from memory; glGenerateMipmap fills them after each
    // drawing. Mesa's software rasteriser pays about half a millisecond a frame for sampling an
    // atlas whose levels were given as storage (glTexStorage2D), cleared through a framebuffer
    // or made only once pictures were in it (RenderBench), and a tenth of a second at the start
    // for making them of a clear atlas.
    const std::vector<unsigned char> clear(4u * kIconAtlasPixels * kIconAtlasPixels, 0);
    for (int level = 0, size = kIconAtlasPixels; size >= 1; ++level, size /= 2)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &atlasFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, atlasFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas_, 0);
    bool ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenFramebuffers(1, &target_);
    glGenRenderbuffers(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kTargetPixels, kTargetPixels);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kTargetPixels, kTargetPixels);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
    ready = ready && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (!ready) Log::Error("No icon atlas: the UI shows its sprites instead of drawn pictures");
    return ready;
}

int IconPass::Draw(const DrawList& list) {
    if (list.icons.empty()) return 0;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Opaque surfaces write their alpha of 1 over the clear; a translucent one blended over it
    // leaves colour times alpha with that alpha: premultiplied either way.
    glEnable(GL_BLEND);
    blend_.Assume(true);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    scratch_.world = true;
    scratch_.light = list.light;
    int calls = 0;
    for (const IconDraw& icon : list.icons) {
        const int width = std::min(2 * icon.width, kTargetPixels);
        const int height = std::min(2 * icon.height, kTargetPixels);
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 0);
        glClearDepthf(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scratch_.viewProjection = icon.viewProjection;
        scratch_.meshes = icon.meshes;
        scratch_.instances = icon.instances;
        calls += meshes_.Draw(scratch_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, atlasFramebuffer_);
        glBlitFramebuffer(0, 0, width, height, icon.x, icon.y, icon.x + icon.width,
                          icon.y + icon.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return calls;
}

}  // namespace gf::gl
