#include "platform/backend/gles/MeshPass.h"

#include <cstddef>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/backend/gles/GlShaders.h"

namespace gf::gl {

namespace {

// Attribute locations, as the mesh program declares them.
enum : GLuint {
    kPosition = 0,
    kNormal = 1,
    kModel = 2,         // 2..5, a column each
    kNormalMatrix = 6,  // 6..8
    kColor = 9,
    kShade = 10,  // marks, inflate, unlit
};

void* At(std::size_t offset) {
    return reinterpret_cast<void*>(offset);
}

void MeshLayout() {
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          At(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          At(offsetof(MeshVertex, normal)));
}

}  // namespace

void MeshPass::Init() {
    glGenBuffers(1, &instances_);
    glGenVertexArrays(1, &bent_.vao);
    glGenBuffers(1, &bent_.vbo);
    glGenBuffers(1, &bent_.ibo);
    glBindVertexArray(bent_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, bent_.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bent_.ibo);
    const GLsizei stride = sizeof(BentVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          At(offsetof(BentVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(BentVertex, normal)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, At(offsetof(BentVertex, color)));
    glEnableVertexAttribArray(kShade);
    glVertexAttribPointer(kShade, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(BentVertex, marks)));
    glBindVertexArray(0);
}

MeshPass::GpuMesh& MeshPass::Upload(const MeshData& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    MeshLayout();
    for (GLuint a = kModel; a <= kShade; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(&mesh, g).first->second;
}

void MeshPass::PointInstances(std::uint32_t first) {
    // GLES 3 has no base instance: the pointers themselves start at the batch.
    const GLsizei stride = sizeof(MeshInstance);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              At(base + offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                              At(base + offsetof(MeshInstance, normal) + c * 3 * sizeof(float)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          At(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(kShade, 3, GL_FLOAT, GL_FALSE, stride,
                          At(base + offsetof(MeshInstance, marks)));
}

int MeshPass::Draw(const DrawList& list) {
    if (list.meshes.empty()) return 0;
    for (const GlShaders::MeshProgram& program : shaders_.mesh) {
        glUseProgram(program.program);
        glUniformMatrix4fv(program.uViewProjection, 1, GL_FALSE, list.viewProjection.m);
        glUniform3f(program.uLight, list.light.x, list.light.y, list.light.z);
    }
    int current = kSurfaces - 1;
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.instances.size() * sizeof(MeshInstance)),
                 list.instances.data(), GL_STREAM_DRAW);
    if (!list.bentIndices.empty()) {
        glBindVertexArray(bent_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, bent_.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.bentVertices.size() * sizeof(BentVertex)),
                     list.bentVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.bentIndices.size() * sizeof(std::uint32_t)),
                     list.bentIndices.data(), GL_STREAM_DRAW);
    }
    int calls = 0;
    bool depthWrite = true;
    for (const MeshDraw& d : list.meshes) {
        const int surface = static_cast<int>(d.surface);
        if (surface != current) {
            glUseProgram(shaders_.mesh[surface].program);
            current = surface;
        }
        blend_.Set(d.blend);
        if (d.depthWrite != depthWrite) {
            glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
            depthWrite = d.depthWrite;
        }
        if (d.mesh) {
            if (d.submesh >= d.mesh->submeshes.size()) continue;
            const Submesh& sub = d.mesh->submeshes[d.submesh];
            glBindVertexArray(Upload(*d.mesh).vao);
            PointInstances(d.first);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.count), GL_UNSIGNED_INT,
                                    At(static_cast<std::size_t>(sub.first) * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(d.count));
        } else {
            glBindVertexArray(bent_.vao);
            // Already in world space: the placement attributes, not read from a buffer here,
            // hold the identity.
            glVertexAttrib4f(kModel + 0, 1, 0, 0, 0);
            glVertexAttrib4f(kModel + 1, 0, 1, 0, 0);
            glVertexAttrib4f(kModel + 2, 0, 0, 1, 0);
            glVertexAttrib4f(kModel + 3, 0, 0, 0, 1);
            glVertexAttrib3f(kNormalMatrix + 0, 1, 0, 0);
            glVertexAttrib3f(kNormalMatrix + 1, 0, 1, 0);
            glVertexAttrib3f(kNormalMatrix + 2, 0, 0, 1);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                           At(static_cast<std::size_t>(d.first) * sizeof(std::uint32_t)));
        }
        ++calls;
    }
    if (!depthWrite) glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace gf::gl
