/*
 * Draws the meshes of one frame. Draw loads the frame's uniforms into each mesh program, turns
 * live renderers into queue entries sorted by depth, then draws plain solids, outlined solids and
 * see-through objects in that order; meshes bent by a soft body skip the queue and are drawn while
 * it is being filled. Upload keeps static buffers per mesh, and DrawMesh picks colour and shader
 * for each submesh. UseProgram relies on counters that Draw resets, so DrawMesh works only inside
 * Draw, and Init must have run first.
 */
#include "platform/backend/gl/MeshPass.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/gl/BlendSwitch.h"
#include "platform/backend/gl/GlShaders.h"
#include "platform/backend/gl/Looks.h"
#include "platform/backend/gl/SoftMesh.h"
#include "platform/softbody.h"

namespace gf::gl {

namespace {

// DrawMesh passes the inverse through this to get its normal matrix, which keeps normals
// perpendicular to surfaces under uneven scaling.
Matrix4 Transposed(const Matrix4& m) {
    Matrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.at(r, c) = m.at(c, r);
    return t;
}

// The lattice a soft body's mesh is fitted to: the skinner's rest vertices, else its actor's.
const std::vector<Vector3>* RestLattice(const SkinnedMeshRenderer& r) {
    if (auto* skinner = r.GetComponent<SoftbodySkinner>();
        skinner && !skinner->restVertices.empty())
        return &skinner->restVertices;
    if (auto* actor = r.GetComponent<SoftbodyActor>(); actor && !actor->restPositions.empty())
        return &actor->restPositions;
    // With no lattice, Draw keeps the plain local-to-world matrix and the static buffers.
    return nullptr;
}

// Records into the bound vertex array whichever buffer is bound to GL_ARRAY_BUFFER, so callers
// bind both first. The normal's offset relies on it directly following the position in MeshVertex.
void VertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(sizeof(Vector3)));
}

}  // namespace

// The layout is recorded once here. Draw later refills the same buffer names with glBufferData, so
// the vertex array stays valid without being set up again.
void MeshPass::Init() {
    glGenVertexArrays(1, &streamed_.vao);
    glGenBuffers(1, &streamed_.vbo);
    glGenBuffers(1, &streamed_.ibo);
    glBindVertexArray(streamed_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, streamed_.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamed_.ibo);
    VertexLayout();
    glBindVertexArray(0);
}

// The cache key is the mesh's address, not its name or contents: a mesh must stay in place, and
// vertices changed after the first upload would not reach the GPU. The returned reference survives
// later insertions, because unordered_map does not move its elements when it grows; the queue
// depends on that.
MeshPass::GpuMesh& MeshPass::Upload(const MeshData& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) return it->second;
    GpuMesh g;
    g.data = &mesh;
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
    VertexLayout();
    glBindVertexArray(0);
    return meshes_.emplace(&mesh, g).first->second;
}

void MeshPass::UseProgram(int pattern, const Matrix4& model, const Matrix4& normalMatrix,
                          float inflate) {
    const GlShaders::MeshProgram& program = shaders_.mesh[pattern];
    if (currentProgram_ != pattern) {
        glUseProgram(program.program);
        currentProgram_ = pattern;
    }
    // Uniforms belong to the program, so each one keeps its own matrices across switches. With
    // submeshes of patterns 0, 1, 0, the third switches back to program 0 but uploads no matrices,
    // as its stamp already equals drawCount_.
    if (programDraw_[pattern] != drawCount_) {
        glUniformMatrix4fv(program.uModel, 1, GL_FALSE, model.m);
        glUniformMatrix4fv(program.uNormalMatrix, 1, GL_FALSE, normalMatrix.m);
        glUniform1f(program.uInflate, inflate);
        programDraw_[pattern] = drawCount_;
    }
}

void MeshPass::DrawMesh(GpuMesh& gpu, const Matrix4& model,
                        const std::vector<MaterialRef>& materials, float inflate,
                        const Color* flat) {
    const Matrix4 normalMatrix = Transposed(model.Inverse());
    // A new number makes the matrices held by every program stale.
    ++drawCount_;
    glBindVertexArray(gpu.vao);
    for (std::size_t i = 0; i < gpu.data->submeshes.size(); ++i) {
        const Submesh& sub = gpu.data->submeshes[i];
        if (sub.count == 0) continue;
        // A submesh with no material of its own is drawn lit, in white, with pattern 0.
        const Material* m = i < materials.size() ? materials[i].get() : nullptr;
        if (m && m->shading == Shading::Outline) continue;  // a hull, not a surface
        Color c = Color::White();
        int pattern = 0;
        float marks = 0;
        if (flat) {
            c = *flat;
        } else if (m) {
            c = m->color();
            if (m->shading == Shading::Striped) pattern = 1;
            // A blend of 0.25 moves the colour a quarter of the way to the blend colour and
            // selects pattern 2; 0.005 still shifts the colour slightly but stays on pattern 0.
            if (m->shading == Shading::Hatched) {
                marks = std::clamp(m->GetFloat(Material::kBlend), 0.0f, 1.0f);
                c = Lerp(c, m->GetColor(Material::kBlendColor), marks);
                // No hatching yet: the plain shader draws it for less.
                pattern = marks < 0.01f ? 0 : 2;
            }
        }
        // Blending reads back every pixel it covers: opaque surfaces go without it.
        blend_.Set(c.a < 1.0f);
        // Must come before the glUniform calls below, which write to whichever program is current.
        UseProgram(pattern, model, normalMatrix, inflate);
        const GlShaders::MeshProgram& program = shaders_.mesh[pattern];
        glUniform4f(program.uColor, c.r, c.g, c.b, c.a);
        glUniform1f(program.uMarks, marks);
        glUniform1f(program.uUnlit, flat || (m && m->shading == Shading::Glow) ? 1.0f : 0.0f);
        // With an index buffer bound, the last argument is a byte offset: first = 6 gives 24, at
        // four bytes an index.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.first) * 4));
    }
}

void MeshPass::Draw(RenderRegistry& registry, const Looks& looks, const Matrix4& viewProjection,
                    Vector3 eye) {
    const Vector3 light = Vector3{0.35f, 1.0f, -0.45f}.Normalized();
    for (int pattern = 0; pattern < GlShaders::kPatterns; ++pattern) {
        const GlShaders::MeshProgram& program = shaders_.mesh[pattern];
        glUseProgram(program.program);
        glUniformMatrix4fv(program.uViewProjection, 1, GL_FALSE, viewProjection.m);
        glUniform3f(program.uLight, light.x, light.y, light.z);
        // DrawMesh raises drawCount_ before comparing, so the first draw is number 1 and never
        // matches this zero.
        programDraw_[pattern] = 0;
    }
    // The loop above leaves the last program bound, and UseProgram must know that or it could skip
    // a switch it needs.
    currentProgram_ = GlShaders::kPatterns - 1;
    drawCount_ = 0;

    queue_.clear();
    for (Renderer* renderer : registry.renderers()) {
        if (!renderer->isActiveAndEnabled() || renderer->gameObject().IsMarkedForDestruction())
            continue;
        const std::string& meshName = renderer->meshName();
        if (meshName.empty()) continue;
        const SkinnedMeshRenderer* skinned = renderer->AsSkinned();
        const MeshData& mesh = looks.Mesh(meshName);
        Matrix4 model = renderer->transform().LocalToWorld();
        const auto& materials = renderer->sharedMaterials();

        GpuMesh* gpu = &Upload(mesh);
        if (skinned) {
            if (const auto* lattice = RestLattice(*skinned)) {
                const Matrix4 local = model;
                // The fit applies to the mesh first, then the object's own transform. If bending
                // does not happen, the mesh is drawn rigid with this matrix.
                model = model * SoftMesh::Fit(mesh, *lattice);
                // A wobbling body: its skinner has handed over where the lattice is now.
                if (!skinned->deformedVertices.empty() &&
                    SoftMesh::Bend(mesh, model, local, *lattice, skinned->deformedVertices,
                                   scratch_)) {
                    // Bending moves vertices only, so DrawMesh can take the submesh ranges from
                    // the original mesh.
                    streamed_.data = &mesh;
                    glBindVertexArray(streamed_.vao);
                    // The vertex array restores the index buffer binding but not GL_ARRAY_BUFFER,
                    // so this one is bound by hand.
                    glBindBuffer(GL_ARRAY_BUFFER, streamed_.vbo);
                    glBufferData(GL_ARRAY_BUFFER,
                                 static_cast<GLsizeiptr>(scratch_.size() * sizeof(MeshVertex)),
                                 scratch_.data(), GL_STREAM_DRAW);
                    glBufferData(
                        GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                        mesh.indices.data(), GL_STREAM_DRAW);
                    // Bend has already been given the model matrix, so it must not be applied a
                    // second time.
                    model = Matrix4{};
                    gpu = &streamed_;
                }
            }
        }

        // The hull: an outline material, or an Outline component.
        Color outlineColor{};
        float outlineWidth = 0;
        for (const MaterialRef& m : materials) {
            if (!m || m->shading != Shading::Outline) continue;
            outlineWidth = m->GetFloat(Material::kOutlineWidth);
            outlineColor = m->HasColor(Material::kOutlineColor)
                               ? m->GetColor(Material::kOutlineColor)
                               : m->color();
            break;
        }
        // The component's colour wins, but the larger width does: a material width of 2 and a
        // component width of 1 give width 2 in the component's colour.
        if (auto* o = renderer->gameObject().GetComponentInParent<Outline>();
            o && o->isActiveAndEnabled()) {
            outlineWidth = std::max(outlineWidth, o->width);
            outlineColor = o->color;
        }
        if (gpu == &streamed_) {
            // The streamed buffer holds one mesh at a time: a bent mesh is drawn at once.
            if (outlineWidth > 0.01f) {
                // The inflated hull surrounds the mesh. If it wrote depth, its near side would
                // hide the mesh drawn next.
                glDepthMask(GL_FALSE);
                DrawMesh(*gpu, model, materials, outlineWidth * 0.012f, &outlineColor);
                glDepthMask(GL_TRUE);
            }
            DrawMesh(*gpu, model, materials, 0, nullptr);
            continue;
        }
        Vector3 at{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        // A rough size for sorting. An object 10 away with reach 4 gets depth 12.8 and is drawn
        // after one 11 away with reach 1, at 11.7.
        float reach = std::max(
            {std::fabs(model.at(0, 0)), std::fabs(model.at(1, 1)), std::fabs(model.at(2, 2))});
        // One solid surface makes the whole object solid: alphas 0.5 and 1.0 put it in the solid
        // passes, where DrawMesh still blends the 0.5 submesh. An object without materials counts
        // as solid.
        bool translucent = !materials.empty();
        for (const MaterialRef& m : materials)
            if (m && m->shading != Shading::Outline && m->color().a >= 1.0f) translucent = false;
        // The entry holds the address of the material list, not a copy, so the list must stay
        // alive and in place until the last loop below.
        queue_.push_back({gpu, model, &materials, outlineColor, outlineWidth,
                          (at - eye).Length() + reach * 0.7f, translucent});
    }
    // Near to far by each object's far side, so the depth test turns away what lies under
    // the nearer objects (a wide floor goes last) before it is shaded: software rasterisers
    // pay for every covered pixel.
    std::stable_sort(queue_.begin(), queue_.end(),
                     [](const Queued& a, const Queued& b) { return a.depth < b.depth; });
    for (const Queued& d : queue_)
        if (d.outlineWidth <= 0.01f && !d.translucent)
            DrawMesh(*d.gpu, d.model, *d.materials, 0, nullptr);
    // Hulls behind their meshes: drawn without writing depth, then the mesh on top.
    for (const Queued& d : queue_) {
        if (d.outlineWidth <= 0.01f || d.translucent) continue;
        glDepthMask(GL_FALSE);
        DrawMesh(*d.gpu, d.model, *d.materials, d.outlineWidth * 0.012f, &d.outlineColor);
        // Restored before the mesh is drawn, so that the mesh writes its own depth and hides what
        // lies behind it.
        glDepthMask(GL_TRUE);
        DrawMesh(*d.gpu, d.model, *d.materials, 0, nullptr);
    }
    // See-through surfaces over everything solid, so what lies under them is there to show.
    // A see-through surface has no hull: it would show through it.
    for (const Queued& d : queue_)
        if (d.translucent) DrawMesh(*d.gpu, d.model, *d.materials, 0, nullptr);
    // Left bound, the last mesh's vertex array would take on any index buffer bound afterwards.
    glBindVertexArray(0);
}

}  // namespace gf::gl
