/*
 * Streams the frame's particle corners into one vertex buffer and draws them as indexed quads in a
 * single call. The index buffer outlives the frame and only grows, since the pattern depends on
 * nothing but the number of quads. Init records the buffers in the vertex array that Draw binds.
 */
#include "platform/backend/gles/ParticlePass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/backend/gles/GlShaders.h"
#include "platform/backend/gles/VertexAttribute.h"

namespace gf::gl {

void ParticlePass::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(ParticleVertex);
    VertexAttribute(0, 3, GL_FLOAT, false, stride, offsetof(ParticleVertex, position));
    // Not normalized: a corner byte of 1 reaches the shader as 1.0, not 1/127.
    VertexAttribute(1, 2, GL_BYTE, false, stride, offsetof(ParticleVertex, cornerX));
    VertexAttribute(2, 4, GL_UNSIGNED_BYTE, true, stride, offsetof(ParticleVertex, color));
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBindVertexArray(0);
}

int ParticlePass::Draw(const DrawList& list) {
    if (list.particles.empty()) return 0;
    blend_.Set(true);
    glUseProgram(shaders_.particle.program);
    glUniformMatrix4fv(shaders_.particle.uViewProjection, 1, GL_FALSE, list.viewProjection.m);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.particles.size() * sizeof(ParticleVertex)),
                 list.particles.data(), GL_STREAM_DRAW);
    // The quads' triangles, the same for every frame: sent again only when there are more.
    const std::size_t quads = list.particles.size() / kParticleCorners;
    if (quads > quads_) {
        // At least doubles, so a slowly growing effect rarely rebuilds: going from 100 quads to
        // 101 makes room for 200.
        quads_ = std::max(quads, quads_ * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(quads_ * 6);
        for (std::uint32_t q = 0; q < quads_; ++q) {
            const std::uint32_t at = q * static_cast<std::uint32_t>(kParticleCorners);
            // Two triangles share the diagonal from corner 0 to corner 2; with four corners a
            // quad, quad 2 gives 8, 9, 10 and 8, 10, 11.
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(at + k);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glDepthMask(GL_FALSE);
    // Counts this frame's quads, not quads_, which may be larger.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return 1;
}

}  // namespace gf::gl
