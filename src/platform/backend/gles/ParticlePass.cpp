#include "platform/backend/gles/ParticlePass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/backend/gles/GlShaders.h"
#include "platform/looks.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gf::gl {

void ParticlePass::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * 4));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * 4));
    glBindVertexArray(0);
}

void ParticlePass::Draw(RenderRegistry& registry, const Looks& looks, const Matrix4& view,
                        const Matrix4& viewProjection) {
    vertices_.clear();
    const Vector3 facingRight{view.at(0, 0), view.at(0, 1), view.at(0, 2)};
    const Vector3 facingUp{view.at(1, 0), view.at(1, 1), view.at(1, 2)};
    for (ParticleSystem* ps : registry.particleSystems()) {
        if (!ps->IsPlaying() || !ps->isActiveAndEnabled() ||
            ps->gameObject().IsMarkedForDestruction())
            continue;
        if (ps->GetComponentInParent<Canvas>()) continue;  // UI effects are drawn with the UI
        live_.clear();
        const ParticlePreset& preset = looks.Particles(ps->effect);
        const Vector3 right = preset.onGround ? Vector3{1, 0, 0} : facingRight;
        const Vector3 up = preset.onGround ? Vector3{0, 0, 1} : facingUp;
        ParticleLook::Evaluate(preset, *ps, static_cast<std::uint32_t>(ps->creationIndex()), live_);
        Vector3 origin = ps->transform().position();
        float scale = std::max(0.05f, std::fabs(ps->transform().lossyScale().x));
        for (const Particle& p : live_) {
            Vector3 at = origin + p.offset * scale;
            // Falling bits (thrown up from high above the ground) land on the ground.
            at.y = preset.onGround ? origin.y + 0.02f : std::max(at.y, 0.03f);
            float h = p.size * scale * 0.5f;
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (auto& k : corners) {
                Vector3 v = at + right * (k[0] * h) + up * (k[1] * h);
                vertices_.insert(vertices_.end(), {v.x, v.y, v.z, k[0], k[1], p.color.r, p.color.g,
                                                   p.color.b, p.color.a});
            }
        }
    }
    if (vertices_.empty()) return;
    blend_.Set(true);
    glUseProgram(shaders_.particle.program);
    glUniformMatrix4fv(shaders_.particle.uViewProjection, 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 9));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace gf::gl
