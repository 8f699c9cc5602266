/*
 * Turns the draw list's mesh draws into GL calls and keeps baked geometry in buffers that live
 * from one frame to the next. Draw sets the frame's uniforms on each mesh program, uploads the
 * bent triangles, then walks the list in order: a draw with a mesh goes through Bake, which finds
 * or makes its buffers and sends what changed, and one without a mesh draws from the shared bent
 * buffers. Buffers that no draw asked for are deleted at the end. Init has to run first, and Draw
 * ends with culling off and depth writing on, which its next run counts on.
 */
#include "platform/backend/gles/MeshPass.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/backend/gles/BlendSwitch.h"
#include "platform/backend/gles/GlShaders.h"
#include "platform/backend/gles/VertexAttribute.h"

namespace gf::gl {

namespace {

// Attribute locations, as the mesh program declares them.
enum : GLuint {
    kPosition = 0,
    kNormal = 1,
    kLocal = 2,
    kColor = 3,
    kShade = 4,  // marks, inflate, unlit
};

// Attribute `at` from the bound array buffer; the colour bytes are read as 0..1.
void Attribute(GLuint at, GLint size, GLenum type, GLsizei stride, std::size_t offset) {
    VertexAttribute(at, size, type, type != GL_FLOAT, stride, offset);
}

// Enough room for `needed`, with some over so that a field filling up does not reallocate
// every frame.
std::size_t Room(std::size_t needed) {
    // 100 elements get room for 100 + 25 + 64 = 189; the fixed 64 gives small batches space to
    // grow too.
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
        // The three columns other than c, in rising order: 0, 2 and 3 for c = 1.
        for (int j = 0; j < 4; ++j)
            if (j != c) cols[k++] = j;
        const double minor =
            at(1, cols[0]) * (at(2, cols[1]) * at(3, cols[2]) - at(2, cols[2]) * at(3, cols[1])) -
            at(1, cols[1]) * (at(2, cols[0]) * at(3, cols[2]) - at(2, cols[2]) * at(3, cols[0])) +
            at(1, cols[2]) * (at(2, cols[0]) * at(3, cols[1]) - at(2, cols[1]) * at(3, cols[0]));
        det += (c % 2 == 0 ? 1 : -1) * at(0, c) * minor;
    }
    // A determinant of exactly zero counts as a plain view.
    return det > 0;
}

}  // namespace

std::size_t MeshPass::KeyHash::operator()(const Key& k) const {
    // Mixes in every field that equality compares, so equal keys hash alike. The two flags pack
    // into 0..3: blending without depth writing adds 1.
    std::size_t h = std::hash<const void*>()(k.mesh);
    h = h * 31 + k.submesh;
    h = h * 31 + static_cast<std::size_t>(k.surface);
    h = h * 31 + (k.blend ? 1 : 0) + (k.depthWrite ? 2 : 0);
    return h * 31 + static_cast<std::size_t>(k.repeat);
}

void MeshPass::Init() {
    glGenVertexArrays(1, &bentVao_);
    glGenBuffers(1, &bentVbo_);
    glGenBuffers(1, &bentIbo_);
    glBindVertexArray(bentVao_);
    glBindBuffer(GL_ARRAY_BUFFER, bentVbo_);
    // The vertex array remembers the element buffer bound while it is bound, and each attribute
    // the array buffer bound when it was set. So both are bound before the Attribute calls, and
    // drawing later needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bentIbo_);
    const GLsizei stride = sizeof(BentVertex);
    Attribute(kPosition, 3, GL_FLOAT, stride, offsetof(BentVertex, position));
    Attribute(kNormal, 3, GL_FLOAT, stride, offsetof(BentVertex, normal));
    // A bent mesh's patterns are laid in world space.
    Attribute(kLocal, 3, GL_FLOAT, stride, offsetof(BentVertex, position));
    Attribute(kColor, 4, GL_FLOAT, stride, offsetof(BentVertex, color));
    // Three floats are read from marks onwards, so marks, inflate and unlit have to lie side by
    // side in the vertex.
    Attribute(kShade, 3, GL_FLOAT, stride, offsetof(BentVertex, marks));
    glBindVertexArray(0);
}

// The first question about a mesh works out the facing of all its submeshes; later ones read the
// table, found by the mesh's address. A submesh past the end counts as Open, so both its sides are
// drawn.
Facing MeshPass::FacingOf(const MeshData& mesh, std::uint32_t submesh) {
    std::vector<Facing>& known = facings_[&mesh];
    if (known.empty())
        for (std::uint32_t i = 0; i < mesh.submeshes.size(); ++i)
            known.push_back(gf::FacingOf(mesh, i));
    return submesh < known.size() ? known[submesh] : Facing::Open;
}

// Touches GL only when the facing differs from culling_, which has to match GL's own state for
// that shortcut to hold.
void MeshPass::Cull(Facing facing) {
    if (facing == culling_) return;
    if (facing == Facing::Open) {
        glDisable(GL_CULL_FACE);
    } else {
        if (culling_ == Facing::Open) glEnable(GL_CULL_FACE);
        // A mirroring view reverses the winding on the screen, so the culled side flips: Outward
        // gives GL_BACK in a plain view (true != false) and GL_FRONT in a mirroring one (true !=
        // true).
        glCullFace((facing == Facing::Outward) != mirroring_ ? GL_BACK : GL_FRONT);
    }
    culling_ = facing;
}

// Returns the draw's geometry brought up to date, with its vertex array left bound for the
// caller's glDrawElements.
MeshPass::Baked& MeshPass::Bake(const MeshDraw& d, int repeat, const DrawList& list) {
    const Key key{d.mesh, d.submesh, d.surface, d.blend, d.depthWrite, repeat};
    std::unique_ptr<Baked>& slot = baked_[key];
    if (!slot) {
        slot = std::make_unique<Baked>();
        Baked& b = *slot;
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.lookVbo);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        const GLsizei stride = sizeof(BakedVertex);
        Attribute(kPosition, 3, GL_FLOAT, stride, offsetof(BakedVertex, position));
        Attribute(kNormal, 3, GL_FLOAT, stride, offsetof(BakedVertex, normal));
        Attribute(kLocal, 3, GL_FLOAT, stride, offsetof(BakedVertex, local));
        // Looks have a buffer of their own, so a change of colour alone sends no positions.
        // Binding it here makes the next two attributes read from it.
        glBindBuffer(GL_ARRAY_BUFFER, b.lookVbo);
        const GLsizei lookStride = sizeof(BakedLook);
        Attribute(kColor, 4, GL_UNSIGNED_BYTE, lookStride, offsetof(BakedLook, color));
        Attribute(kShade, 3, GL_FLOAT, lookStride, offsetof(BakedLook, marks));
    }
    Baked& b = *slot;
    b.used = true;
    const BakedBatch::Changes changes =
        b.batch.Update(*d.mesh, d.submesh,
                       std::span<const MeshInstance>(list.instances.data() + d.first, d.count));
    glBindVertexArray(b.vao);  // and with it the batch's triangles
    if (!changes.any()) return b;
    const std::vector<BakedVertex>& vertices = b.batch.vertices();
    const std::vector<BakedLook>& looks = b.batch.looks();
    // Sends [first, first + count) of `data` into `buffer`, all of it into new room when the
    // buffer has too little.
    auto send = [&](GLuint buffer, const void* data, std::size_t size, std::size_t first,
                    std::size_t count, bool grown) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // New storage starts with undefined contents, so the changed range is widened to the whole
        // array. The vertex count serves the looks as well: there has to be one look for each
        // vertex.
        if (grown) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertexRoom * size), nullptr,
                         GL_DYNAMIC_DRAW);
            first = 0;
            count = vertices.size();
        }
        if (count == 0) return;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * size),
                        static_cast<GLsizeiptr>(count * size),
                        static_cast<const char*>(data) + first * size);
        sent_ += count * size;
    };
    // Both buffers share vertexRoom, so growth is decided once, before either is sent. Were it
    // decided inside send, the first call would raise the room and the look buffer would keep its
    // old size.
    const bool grown = vertices.size() > b.vertexRoom;
    if (grown) b.vertexRoom = Room(vertices.size());
    send(b.vbo, vertices.data(), sizeof(BakedVertex), changes.firstVertex, changes.vertexCount,
         grown);
    send(b.lookVbo, looks.data(), sizeof(BakedLook), changes.firstLook, changes.lookCount, grown);
    // Triangles are sent whole when they change, and reach this batch's buffer because its vertex
    // array is bound.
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
    // Reset before the early return, so bytesSent gives 0 for a list without meshes.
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
    };
    // Uniform values stay with their program, so each gets the frame's values once and the loop
    // below only switches programs.
    for (const GlShaders::MeshProgram& program : shaders_.mesh) setUp(program);
    mirroring_ = MirroringView(list.viewProjection);
    if (!list.bentIndices.empty()) {
        // Bound before the uploads: otherwise the indices would go to whichever vertex array was
        // bound.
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
    // Bake sets the mark again for what this list draws; the sweep at the end goes by it.
    for (auto& [key, baked] : baked_) baked->used = false;
    // Counts draws by key with repeat held at 0: the first of two equal draws takes repeat 0 and
    // the second 1, so they keep separate buffers instead of overwriting one another.
    std::unordered_map<Key, int, KeyHash> repeats;
    GLuint current = 0;
    int calls = 0;
    // Follows GL's depth mask, taken to be on at entry.
    bool depthWrite = true;
    for (const MeshDraw& d : list.meshes) {
        const int surface = static_cast<int>(d.surface);
        const GlShaders::MeshProgram& program = shaders_.mesh[surface];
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
            // Skipped before a repeat is counted, so an empty draw does not shift the numbers by
            // which later ones find their buffers.
            if (d.submesh >= d.mesh->submeshes.size() || d.count == 0) continue;
            int& repeat = repeats[Key{d.mesh, d.submesh, d.surface, d.blend, d.depthWrite, 0}];
            Baked& b = Bake(d, repeat++, list);
            if (b.batch.indices().empty()) continue;
            // An outline's hull keeps both sides: the inside of its far side is what rings
            // the mesh along its lower edge.
            Cull(d.depthWrite ? FacingOf(*d.mesh, d.submesh) : Facing::Open);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.batch.indices().size()),
                           GL_UNSIGNED_INT, nullptr);
        } else {
            // Bent meshes of every shape share the call: both sides drawn.
            Cull(Facing::Open);
            glBindVertexArray(bentVao_);
            // For bent draws, first and count are in indices, not instances: first = 300 starts at
            // byte 300 × 4 = 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                           BufferOffset(static_cast<std::size_t>(d.first) * sizeof(std::uint32_t)));
        }
        ++calls;
    }
    // What the list no longer draws gives its buffers back.
    for (auto it = baked_.begin(); it != baked_.end();) {
        if (it->second->used) {
            ++it;
            continue;
        }
        // Erasing the entry frees only its memory, so the GL objects are deleted by hand first.
        Baked& b = *it->second;
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.lookVbo);
        glDeleteBuffers(1, &b.ibo);
        glDeleteVertexArrays(1, &b.vao);
        it = baked_.erase(it);
    }
    // The next frame may change mirroring_, which Cull does not compare; starting from Open makes
    // it choose the culled side afresh.
    Cull(Facing::Open);
    if (!depthWrite) glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace gf::gl
