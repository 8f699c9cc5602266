#include "platform/backend/gles/ParticlePass.h"

#include <cstddef>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/backend/gles/GlShaders.h"

namespace gf::gl {

void ParticlePass::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, cornerX)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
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
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.particles.size()));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return 1;
}

}  // namespace gf::gl
