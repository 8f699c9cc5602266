#include "platform/backend/gles/MeshPass.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/backend/gles/GlShaders.h"

namespace gf::gl {

namespace {

// Attribute locations, as the mesh programs declare them.
enum : GLuint {
    kPosition = 0,
    kNormal = 1,
    kLocal = 2,
    kInstance = 3,  // baked batches
    kColor = 3,     // bent meshes
    kShade = 4,     // bent meshes: marks, inflate, unlit
};

// The looks table's texture unit: the UI's font keeps unit 0.
constexpr GLint kLooksUnit = 1;
constexpr int kTexelsPerInstance = 2;

void* At(std::size_t offset) {
    return reinterpret_cast<void*>(offset);
}

// Enough room for `needed`, with some over so that a field filling up does not reallocate
// every frame.
std::size_t Room(std::size_t needed) {
    return needed + needed / 4 + 64;
}

// Whether the view turns the world inside out on its way to the screen (a camera with a
// left-handed world does): what faces the eye then winds clockwise on the screen.
bool MirroringView(const Matrix4& m) {
    // The sign of the 4×4 determinant: the projection's own sign is negative, so a plain
    // view gives a negative determinant and a mirroring one a positive.
    auto at = [&](int r, int c) { return static_cast<double>(m.at(r, c)); };
    double det = 0;
    for (int c = 0; c < 4; ++c) {
        // Expansion along the first row, with 3×3 minors.
        int cols[3], k = 0;
        for (int j = 0; j < 4; ++j)
            if (j != c) cols[k++] = j;
        const double minor =
            at(1, cols[0]) * (at(2, cols[1]) * at(3, cols[2]) - at(2, cols[2]) * at(3, cols[1])) -
            at(1, cols[1]) * (at(2, cols[0]) * at(3, cols[2]) - at(2, cols[2]) * at(3, cols[0])) +
            at(1, cols[2]) * (at(2, cols[0]) * at(3, cols[1]) - at(2, cols[1]) * at(3, cols[0]));
        det += (c % 2 == 0 ? 1 : -1) * at(0, c) * minor;
    }
    return det > 0;
}

}  // namespace

std::size_t MeshPass::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    h = h * 31 + k.submesh;
    h = h * 31 + static_cast<std::size_t>(k.surface);
    h = h * 31 + (k.blend ? 1 : 0) + (k.depthWrite ? 2 : 0);
    return h * 31 + static_cast<std::size_t>(k.repeat);
}

void MeshPass::Init() {
    glGenTextures(1, &looks_);
    glActiveTexture(GL_TEXTURE0 + kLooksUnit);
    glBindTexture(GL_TEXTURE_2D, looks_);
    // Read texel by texel: no filtering, and float textures have none anyway.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);

    glGenVertexArrays(1, &bentVao_);
    glGenBuffers(1, &bentVbo_);
    glGenBuffers(1, &bentIbo_);
    glBindVertexArray(bentVao_);
    glBindBuffer(GL_ARRAY_BUFFER, bentVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bentIbo_);
    const GLsizei stride = sizeof(BentVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          At(offsetof(BentVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(BentVertex, normal)));
    // A bent mesh's patterns are laid in world space.
    glEnableVertexAttribArray(kLocal);
    glVertexAttribPointer(kLocal, 3, GL_FLOAT, GL_FALSE, stride,
                          At(offsetof(BentVertex, position)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, At(offsetof(BentVertex, color)));
    glEnableVertexAttribArray(kShade);
    glVertexAttribPointer(kShade, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(BentVertex, marks)));
    glBindVertexArray(0);
}

Facing MeshPass::FacingOf(const MeshData& mesh, std::uint32_t submesh) {
    std::vector<Facing>& known = facings_[&mesh];
    if (known.empty())
        for (std::uint32_t i = 0; i < mesh.submeshes.size(); ++i)
            known.push_back(gf::FacingOf(mesh, i));
    return submesh < known.size() ? known[submesh] : Facing::Open;
}

void MeshPass::Cull(Facing facing) {
    if (facing == culling_) return;
    if (facing == Facing::Open) {
        glDisable(GL_CULL_FACE);
    } else {
        if (culling_ == Facing::Open) glEnable(GL_CULL_FACE);
        glCullFace((facing == Facing::Outward) != mirroring_ ? GL_BACK : GL_FRONT);
    }
    culling_ = facing;
}

void MeshPass::SendLooks(const DrawList& list) {
    // Two texels an instance: its colour, then hatching, inflate and unlit.
    looksNow_.resize(list.instances.size() * kTexelsPerInstance * 4);
    float* out = looksNow_.data();
    for (const MeshInstance& in : list.instances) {
        *out++ = in.color.r;
        *out++ = in.color.g;
        *out++ = in.color.b;
        *out++ = in.color.a;
        *out++ = in.marks;
        *out++ = in.inflate;
        *out++ = in.unlit;
        *out++ = 0;
    }
    const int width = GlShaders::kLooksWidth;
    const std::size_t texels = list.instances.size() * kTexelsPerInstance;
    const int rows = std::max(1, static_cast<int>((texels + width - 1) / width));
    glActiveTexture(GL_TEXTURE0 + kLooksUnit);
    glBindTexture(GL_TEXTURE_2D, looks_);
    if (rows > looksRows_) {
        int grown = std::max(4, looksRows_);
        while (grown < rows) grown *= 2;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, grown, 0, GL_RGBA, GL_FLOAT, nullptr);
        looksRows_ = grown;
        looksShown_.clear();
    }
    if (looksNow_ != looksShown_ && texels > 0) {
        // Whole rows; the last one padded out.
        looksNow_.resize(static_cast<std::size_t>(rows) * width * 4, 0.0f);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_RGBA, GL_FLOAT, looksNow_.data());
        sent_ += looksNow_.size() * sizeof(float);
        looksNow_.resize(texels * 4);
        looksShown_ = looksNow_;
    }
    glActiveTexture(GL_TEXTURE0);
}

MeshPass::Baked& MeshPass::Bake(const MeshDraw& d, int repeat, const DrawList& list) {
    const Key key{d.mesh, d.submesh, d.surface, d.blend, d.depthWrite, repeat};
    std::unique_ptr<Baked>& slot = baked_[key];
    if (!slot) {
        slot = std::make_unique<Baked>();
        Baked& b = *slot;
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        const GLsizei stride = sizeof(BakedVertex);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              At(offsetof(BakedVertex, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              At(offsetof(BakedVertex, normal)));
        glEnableVertexAttribArray(kLocal);
        glVertexAttribPointer(kLocal, 3, GL_FLOAT, GL_FALSE, stride,
                              At(offsetof(BakedVertex, local)));
        glEnableVertexAttribArray(kInstance);
        glVertexAttribPointer(kInstance, 1, GL_FLOAT, GL_FALSE, stride,
                              At(offsetof(BakedVertex, instance)));
    }
    Baked& b = *slot;
    b.used = true;
    const BakedBatch::Changes changes =
        b.batch.Update(*d.mesh, d.submesh,
                       std::span<const MeshInstance>(list.instances.data() + d.first, d.count));
    glBindVertexArray(b.vao);  // and with it the batch's triangles
    if (!changes.any()) return b;
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    const std::vector<BakedVertex>& vertices = b.batch.vertices();
    if (vertices.size() > b.vertexRoom) {
        b.vertexRoom = Room(vertices.size());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertexRoom * sizeof(BakedVertex)),
                     nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(vertices.size() * sizeof(BakedVertex)),
                        vertices.data());
        sent_ += vertices.size() * sizeof(BakedVertex);
    } else if (changes.vertexCount > 0) {
        glBufferSubData(GL_ARRAY_BUFFER,
                        static_cast<GLintptr>(changes.firstVertex * sizeof(BakedVertex)),
                        static_cast<GLsizeiptr>(changes.vertexCount * sizeof(BakedVertex)),
                        vertices.data() + changes.firstVertex);
        sent_ += changes.vertexCount * sizeof(BakedVertex);
    }
    if (changes.indices) {
        const std::vector<std::uint32_t>& indices = b.batch.indices();
        if (indices.size() > b.indexRoom) {
            b.indexRoom = Room(indices.size());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(b.indexRoom * sizeof(std::uint32_t)), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                        indices.data());
        sent_ += indices.size() * sizeof(std::uint32_t);
    }
    return b;
}

int MeshPass::Draw(const DrawList& list) {
    sent_ = 0;
    if (list.meshes.empty()) return 0;
    auto setUp = [&](const GlShaders::MeshProgram& program) {
        glUseProgram(program.program);
        glUniformMatrix4fv(program.uViewProjection, 1, GL_FALSE, list.viewProjection.m);
        glUniform3f(program.uLight, list.light.x, list.light.y, list.light.z);
        glUniform3f(program.uKeyLight, list.keyLight.r, list.keyLight.g, list.keyLight.b);
        glUniform3f(program.uSkyLight, list.skyLight.r, list.skyLight.g, list.skyLight.b);
        glUniform3f(program.uGlowLight, list.glowLight.r, list.glowLight.g, list.glowLight.b);
        glUniform1f(program.uGlowReach, std::max(list.glowReach, 1e-3f));
        if (program.uLooks >= 0) glUniform1i(program.uLooks, kLooksUnit);
    };
    for (const GlShaders::MeshProgram& program : shaders_.mesh) setUp(program);
    for (const GlShaders::MeshProgram& program : shaders_.bent) setUp(program);
    SendLooks(list);
    mirroring_ = MirroringView(list.viewProjection);
    if (!list.bentIndices.empty()) {
        glBindVertexArray(bentVao_);
        glBindBuffer(GL_ARRAY_BUFFER, bentVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.bentVertices.size() * sizeof(BentVertex)),
                     list.bentVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.bentIndices.size() * sizeof(std::uint32_t)),
                     list.bentIndices.data(), GL_STREAM_DRAW);
        sent_ += list.bentVertices.size() * sizeof(BentVertex) +
                 list.bentIndices.size() * sizeof(std::uint32_t);
    }
    for (auto& [key, baked] : baked_) baked->used = false;
    std::unordered_map<Key, int, KeyHash> repeats;
    GLuint current = 0;
    int calls = 0;
    bool depthWrite = true;
    for (const MeshDraw& d : list.meshes) {
        const int surface = static_cast<int>(d.surface);
        const GlShaders::MeshProgram& program =
            d.mesh ? shaders_.mesh[surface] : shaders_.bent[surface];
        if (program.program != current) {
            glUseProgram(program.program);
            current = program.program;
        }
        blend_.Set(d.blend);
        if (d.depthWrite != depthWrite) {
            glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
            depthWrite = d.depthWrite;
        }
        if (d.mesh) {
            if (d.submesh >= d.mesh->submeshes.size() || d.count == 0) continue;
            int& repeat = repeats[Key{d.mesh, d.submesh, d.surface, d.blend, d.depthWrite, 0}];
            Baked& b = Bake(d, repeat++, list);
            if (b.batch.indices().empty()) continue;
            // An outline's hull keeps both sides: the inside of its far side is what rings
            // the mesh along its lower edge.
            Cull(d.depthWrite ? FacingOf(*d.mesh, d.submesh) : Facing::Open);
            glUniform1i(program.uFirst, static_cast<GLint>(d.first));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.batch.indices().size()),
                           GL_UNSIGNED_INT, nullptr);
        } else {
            // Bent meshes of every shape share the call: both sides drawn.
            Cull(Facing::Open);
            glBindVertexArray(bentVao_);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                           At(static_cast<std::size_t>(d.first) * sizeof(std::uint32_t)));
        }
        ++calls;
    }
    // What the list no longer draws gives its buffers back.
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (it->second->used) {
            ++it;
            continue;
        }
        Baked& b = *it->second;
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
        glDeleteVertexArrays(1, &b.vao);
        it = baked_.erase(it);
    }
    Cull(Facing::Open);
    if (!depthWrite) glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace gf::gl
