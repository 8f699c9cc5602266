/*
 * Draws the UI's triangles from one streamed vertex buffer, in the order of the list's runs so
 * that later ones cover earlier ones. Init describes the vertex layout and uploads the font
 * texture. Draw gives each UI program its uniforms, binds the font to texture unit 0 and the icons
 * to unit 1, then switches program only where the kind of run changes.
 */
#include "platform/backend/gles/UiPass.h"

#include <algorithm>
#include <vector>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/backend/gles/GlShaders.h"
#include "platform/backend/gles/VertexAttribute.h"
#include "platform/draw/FontAtlas.h"

namespace gf::gl {

void UiPass::Init(const FontAtlas& font) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    VertexAttribute(0, 2, GL_FLOAT, false, stride, offsetof(UiVertex, x));
    VertexAttribute(1, 2, GL_FLOAT, false, stride, offsetof(UiVertex, u));
    VertexAttribute(2, 4, GL_FLOAT, false, stride, offsetof(UiVertex, r));
    // Four floats are read from hw onwards, so hw and the three after it have to stay together in
    // the vertex.
    VertexAttribute(3, 4, GL_FLOAT, false, stride, offsetof(UiVertex, hw));
    VertexAttribute(4, 1, GL_FLOAT, false, stride, offsetof(UiVertex, ring));
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The texture has one byte a texel, so a row need not fill a multiple of four bytes, as GL's
    // default alignment expects.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<unsigned char> blank(1, 0);
    const auto& pixels = font.loaded() ? font.pixels() : blank;
    const int size = font.loaded() ? FontAtlas::kSize : 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // Only level 0 is uploaded; the default filter reads mip levels and would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int UiPass::Draw(const DrawList& list, int fbWidth, int fbHeight) {
    if (list.uiVertices.empty()) return 0;
    const int width = list.screenWidth, height = list.screenHeight;
    glDisable(GL_DEPTH_TEST);
    blend_.Set(true);
    // Edges are softened over one of the framebuffer's pixels, which a dense screen has
    // several of to the canvas's unit (and never over less than a unit).
    const float unitPixels = std::max(
        1.0f, std::min(static_cast<float>(fbWidth) / static_cast<float>(std::max(1, width)),
                       static_cast<float>(fbHeight) / static_cast<float>(std::max(1, height))));
    for (const GlShaders::UiProgram& u : shaders_.ui) {
        glUseProgram(u.program);
        glUniform2f(u.uScreen, static_cast<float>(width), static_cast<float>(height));
        // A negative location means the program has no such uniform.
        if (u.uFont >= 0) glUniform1i(u.uFont, 0);
        if (u.uIcons >= 0) glUniform1i(u.uIcons, 1);
        if (u.uPixels >= 0) glUniform1f(u.uPixels, unitPixels);
    }
    // The loop above left the last kind's program in use, so a first run of that kind needs no
    // switch.
    int program = kUiKinds - 1;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, icons_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.uiVertices.size() * sizeof(UiVertex)),
                 list.uiVertices.data(), GL_STREAM_DRAW);
    int calls = 0;
    for (const UiRun& run : list.uiRuns) {
        if (run.count == 0) continue;
        const int kind = static_cast<int>(run.kind);
        if (program != kind) {
            program = kind;
            glUseProgram(shaders_.ui[program].program);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace gf::gl
