// Sections: the frame, meshes (the walk, the batches), particles in the world, the UI (the
// canvas walk, runs, shapes, labels).
#include "platform/draw/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/draw/SoftMesh.h"
#include "platform/engine.h"
#include "platform/softbody.h"

namespace gf {

namespace {

// The mesh phases, in drawing order (DrawList.h).
enum Phase { kOpaque, kHulls, kOutlined, kTranslucent, kPhases };

bool Visible(const Component& c) {
    return c.isActiveAndEnabled() && !c.gameObject().IsMarkedForDestruction();
}

// The lattice a soft body's mesh is fitted to: the skinner's rest vertices, else its actor's.
const std::vector<Vector3>* RestLattice(const SkinnedMeshRenderer& r) {
    if (auto* skinner = r.GetComponent<SoftbodySkinner>();
        skinner && !skinner->restVertices.empty())
        return &skinner->restVertices;
    if (auto* actor = r.GetComponent<SoftbodyActor>(); actor && !actor->restPositions.empty())
        return &actor->restPositions;
    return nullptr;
}

void NormalMatrix(const Matrix4& model, float (&out)[9]) {
    const Matrix4 inverse = model.Inverse();
    // The transpose of the inverse, its upper 3×3, column by column.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inverse.at(c, r);
}

}  // namespace

// --- the frame -------------------------------------------------------------------------------

void DrawListBuilder::Build(Scene& scene, DrawList& out) {
    out.Clear();
    RenderRegistry& registry = RenderRegistry::Of(scene);
    Camera* camera = Camera::main();
    out.clear = camera ? camera->backgroundColor : Color{0.19f, 0.3f, 0.47f, 1};
    if (camera) {
        out.world = true;
        const Matrix4 view = camera->worldToCameraMatrix();
        out.viewProjection = camera->projectionMatrix() * view;
        const LightRig rig = looks_.Light();
        out.light = rig.towards.Normalized();
        out.keyLight = rig.key;
        out.skyLight = rig.sky;
        out.glowLight = rig.glow;
        out.glowReach = rig.glowReach;
        Meshes(registry, camera->transform().position(), out);
        Particles(registry, view, out);
    }
    Ui(scene, registry, camera, out);
}

// --- meshes ----------------------------------------------------------------------------------

DrawListBuilder::Pending& DrawListBuilder::Batch(int phase, const MeshData* mesh, std::uint32_t sub,
                                                 Surface surface, bool blend) {
    auto Matches = [&](const Pending& p) {
        return p.phase == phase && p.draw.mesh == mesh && p.draw.submesh == sub &&
               p.draw.surface == surface && p.draw.blend == blend;
    };
    if (phase == kTranslucent) {
        // Blended surfaces keep their order: only the latest batch can take one more.
        for (std::size_t i = pendingUsed_; i-- > 0;) {
            if (pending_[i].phase != kTranslucent) continue;
            if (Matches(pending_[i])) return pending_[i];
            break;
        }
    } else {
        for (std::size_t i = 0; i < pendingUsed_; ++i)
            if (Matches(pending_[i])) return pending_[i];
    }
    if (pendingUsed_ == pending_.size()) pending_.emplace_back();
    Pending& p = pending_[pendingUsed_++];
    p.phase = phase;
    p.draw = MeshDraw{};
    p.draw.mesh = mesh;
    p.draw.submesh = sub;
    p.draw.surface = surface;
    p.draw.blend = blend;
    p.draw.depthWrite = phase != kHulls;
    p.instances.clear();
    p.indices.clear();
    return p;
}

namespace {

// How submesh i of a renderer is shaded; false when it is not drawn as a surface.
bool SubmeshLook(const MeshData& mesh, std::size_t i, const std::vector<MaterialRef>& materials,
                 const Color* flat, Surface& surface, Color& color, float& marks, float& unlit) {
    const Submesh& sub = mesh.submeshes[i];
    if (sub.count == 0) return false;
    const Material* m = i < materials.size() ? materials[i].get() : nullptr;
    if (m && m->shading == Shading::Outline) return false;  // a hull, not a surface
    // A see-through surface has no hull: the hull would show through it.
    if (flat && m && m->color().a < 1.0f) return false;
    surface = Surface::Plain;
    color = Color::White();
    marks = 0;
    unlit = flat || (m && m->shading == Shading::Glow) ? 1.0f : 0.0f;
    if (flat) {
        color = *flat;
    } else if (m) {
        color = m->color();
        if (m->shading == Shading::Striped) surface = Surface::Striped;
        if (m->shading == Shading::Hatched) {
            marks = std::clamp(m->GetFloat(Material::kBlend), 0.0f, 1.0f);
            color = Lerp(color, m->GetColor(Material::kBlendColor), marks);
            // No hatching yet: the plain program draws it for less.
            surface = marks < 0.01f ? Surface::Plain : Surface::Hatched;
        }
    }
    return true;
}

}  // namespace

void DrawListBuilder::AddInstances(int phase, const MeshData& mesh, const Matrix4& model,
                                   const std::vector<MaterialRef>& materials, float inflate,
                                   const Color* flat) {
    MeshInstance instance;
    instance.model = model;
    NormalMatrix(model, instance.normal);
    instance.inflate = inflate;
    for (std::size_t i = 0; i < mesh.submeshes.size(); ++i) {
        Surface surface;
        if (!SubmeshLook(mesh, i, materials, flat, surface, instance.color, instance.marks,
                         instance.unlit))
            continue;
        // Blending reads back every pixel it covers: opaque surfaces go without it.
        const bool blend = instance.color.a < 1.0f;
        const int at = blend && phase != kHulls ? kTranslucent : phase;
        Batch(at, &mesh, static_cast<std::uint32_t>(i), surface, blend)
            .instances.push_back(instance);
    }
}

void DrawListBuilder::AddBent(int phase, const MeshData& mesh, const std::vector<MeshVertex>& bent,
                              const std::vector<MaterialRef>& materials, float inflate,
                              const Color* flat) {
    std::vector<BentVertex>& vertices = bentVertices_;
    std::vector<std::int64_t>& remap = remap_;
    remap.resize(bent.size());
    for (std::size_t i = 0; i < mesh.submeshes.size(); ++i) {
        Surface surface;
        Color color;
        float marks = 0, unlit = 0;
        if (!SubmeshLook(mesh, i, materials, flat, surface, color, marks, unlit)) continue;
        const bool blend = color.a < 1.0f;
        const int at = blend && phase != kHulls ? kTranslucent : phase;
        Pending& batch = Batch(at, nullptr, 0, surface, blend);
        // The submesh's own copies of its vertices, as they carry its colour.
        std::fill(remap.begin(), remap.end(), -1);
        const Submesh& sub = mesh.submeshes[i];
        for (std::uint32_t k = sub.first; k < sub.first + sub.count && k < mesh.indices.size();
             ++k) {
            const std::uint32_t v = mesh.indices[k];
            if (v >= bent.size()) continue;
            if (remap[v] < 0) {
                remap[v] = static_cast<std::int64_t>(vertices.size());
                vertices.push_back(
                    {bent[v].position, bent[v].normal, color, marks, inflate, unlit});
            }
            batch.indices.push_back(static_cast<std::uint32_t>(remap[v]));
        }
    }
}

void DrawListBuilder::Meshes(RenderRegistry& registry, Vector3 eye, DrawList& out) {
    pendingUsed_ = 0;
    queue_.clear();
    bentVertices_.clear();
    for (Renderer* renderer : registry.renderers()) {
        if (!Visible(*renderer)) continue;
        const std::string& meshName = renderer->meshName();
        if (meshName.empty()) continue;
        const SkinnedMeshRenderer* skinned = renderer->AsSkinned();
        const MeshData& mesh = looks_.Mesh(meshName);
        Matrix4 model = renderer->transform().LocalToWorld();
        const auto& materials = renderer->sharedMaterials();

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
        if (auto* o = renderer->gameObject().GetComponentInParent<Outline>();
            o && o->isActiveAndEnabled()) {
            outlineWidth = std::max(outlineWidth, o->width);
            outlineColor = o->color;
        }
        const bool outlined = outlineWidth > 0.01f;

        if (skinned) {
            if (const auto* lattice = RestLattice(*skinned)) {
                const Matrix4 local = model;
                model = model * SoftMesh::Fit(mesh, *lattice);
                // A wobbling body: its skinner has handed over where the lattice is now.
                if (!skinned->deformedVertices.empty() &&
                    SoftMesh::Bend(mesh, model, local, *lattice, skinned->deformedVertices,
                                   scratch_)) {
                    if (outlined)
                        AddBent(kHulls, mesh, scratch_, materials, outlineWidth * 0.012f,
                                &outlineColor);
                    AddBent(outlined ? kOutlined : kOpaque, mesh, scratch_, materials, 0, nullptr);
                    continue;
                }
            }
        }
        Vector3 at{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        float reach = std::max(
            {std::fabs(model.at(0, 0)), std::fabs(model.at(1, 1)), std::fabs(model.at(2, 2))});
        queue_.push_back({&mesh, model, &materials, outlineColor, outlined ? outlineWidth : 0,
                          (at - eye).Length() + reach * 0.7f});
    }
    // Sorted by reference: a queued draw is a hundred bytes, its key eight.
    order_.clear();
    for (std::size_t i = 0; i < queue_.size(); ++i)
        order_.push_back({queue_[i].depth, static_cast<std::uint32_t>(i)});
    std::sort(order_.begin(), order_.end(), [](const DepthKey& a, const DepthKey& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.index < b.index);
    });
    for (const DepthKey& key : order_) {
        const Queued& d = queue_[key.index];
        if (d.outlineWidth > 0) {
            AddInstances(kHulls, *d.mesh, d.model, *d.materials, d.outlineWidth * 0.012f,
                         &d.outlineColor);
            AddInstances(kOutlined, *d.mesh, d.model, *d.materials, 0, nullptr);
        } else {
            AddInstances(kOpaque, *d.mesh, d.model, *d.materials, 0, nullptr);
        }
    }

    out.bentVertices.swap(bentVertices_);
    for (int phase = 0; phase < kPhases; ++phase)
        for (std::size_t i = 0; i < pendingUsed_; ++i) {
            Pending& p = pending_[i];
            if (p.phase != phase) continue;
            MeshDraw draw = p.draw;
            if (draw.mesh) {
                draw.first = static_cast<std::uint32_t>(out.instances.size());
                draw.count = static_cast<std::uint32_t>(p.instances.size());
                out.instances.insert(out.instances.end(), p.instances.begin(), p.instances.end());
            } else {
                draw.first = static_cast<std::uint32_t>(out.bentIndices.size());
                draw.count = static_cast<std::uint32_t>(p.indices.size());
                out.bentIndices.insert(out.bentIndices.end(), p.indices.begin(), p.indices.end());
            }
            if (draw.count > 0) out.meshes.push_back(draw);
        }
}

// --- particles in the world ------------------------------------------------------------------

void DrawListBuilder::Particles(RenderRegistry& registry, const Matrix4& view, DrawList& out) {
    const Vector3 facingRight{view.at(0, 0), view.at(0, 1), view.at(0, 2)};
    const Vector3 facingUp{view.at(1, 0), view.at(1, 1), view.at(1, 2)};
    for (ParticleSystem* ps : registry.particleSystems()) {
        if (!ps->IsPlaying() || !Visible(*ps)) continue;
        if (ps->GetComponentInParent<Canvas>()) continue;  // UI effects are drawn with the UI
        live_.clear();
        const ParticlePreset& preset = looks_.Particles(ps->effect);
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
            for (auto& k : corners)
                out.particles.push_back(
                    {at + right * (k[0] * h) + up * (k[1] * h), k[0], k[1], p.color});
        }
    }
}

// --- the UI ----------------------------------------------------------------------------------

void DrawListBuilder::Ui(Scene& scene, RenderRegistry& registry, Camera* camera, DrawList& out) {
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    uiUsed_ = 0;
    ClipUi(false, {}, {});
    std::vector<Canvas*> canvases;
    if (auto* system = scene.FindSystem<CanvasSystem>()) canvases = system->CanvasesInDrawOrder();
    auto drawCanvas = [&](Canvas* canvas) {
        if (!Visible(*canvas)) return;
        VisitInDrawOrder(canvas->transform(), [&](const Transform& node) {
            const GameObject& go = node.gameObject();
            auto* rect = go.GetComponent<RectTransform>();
            Vector2 min{}, max{};
            if (rect) rect->GetWorldRect(min, max);
            Vector2 clipMin{}, clipMax{};
            // A mask that leaves nothing hides the object and everything below it.
            if (!VisibleArea(go, clipMin, clipMax)) return false;
            const bool masked = clipMin.x > -1e29f || clipMax.x < 1e29f;
            ClipUi(masked, clipMin, clipMax);
            for (const auto& comp : go.components()) {
                if (!comp->enabled()) continue;
                if (auto* image = dynamic_cast<Image*>(comp.get()); image && rect) {
                    Vector2 hi = max;
                    if (image->type == ImageType::Filled) {
                        float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                        hi.x = min.x + (max.x - min.x) * fill;
                    }
                    shapes_.clear();
                    looks_.Sprite(image->sprite, min, hi, image->color, shapes_);
                    for (const SpriteShape& shape : shapes_)
                        Rect(shape.min, shape.max, shape.color, shape.radius, shape.ring);
                } else if (auto* text = dynamic_cast<Text*>(comp.get()); text && rect) {
                    if (masked && LabelCutByMask(min, max, clipMin, clipMax)) continue;
                    float size = text->fontSize * std::fabs(node.lossyScale().y);
                    Label(text->text, size, min, max, text->alignment, text->color, text->outline);
                } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get());
                           ps && ps->IsPlaying()) {
                    live_.clear();
                    ParticleLook::Evaluate(looks_.Particles(ps->effect), *ps,
                                           static_cast<std::uint32_t>(ps->creationIndex()), live_);
                    Vector3 at = node.position();
                    // On a canvas a unit is a pixel; effects are authored in metres.
                    const float pixels = 90.0f * std::fabs(node.lossyScale().x);
                    for (const Particle& p : live_) {
                        Vector2 centre{at.x + p.offset.x * pixels, at.y + p.offset.y * pixels};
                        float h = p.size * pixels * 0.5f;
                        Rect(centre - Vector2{h, h}, centre + Vector2{h, h}, p.color, h);
                    }
                }
            }
            return true;
        });
    };
    std::size_t next = 0;
    for (; next < canvases.size() && !canvases[next]->DrawnOverWorldLabels(); ++next)
        drawCanvas(canvases[next]);
    // Labels that hang in the world go between the canvases under the field's level and the
    // screen's own panels, which hide them.
    ClipUi(false, {}, {});
    if (camera) {
        for (Text* text : registry.texts()) {
            if (!Visible(*text) || text->GetComponent<RectTransform>()) continue;
            Vector3 p = camera->WorldToScreenPoint(text->transform().position());
            if (p.z <= 0) continue;
            float size = text->fontSize * std::fabs(text->transform().lossyScale().y);
            Label(text->text, size, {p.x - 400, p.y - size}, {p.x + 400, p.y + size},
                  TextAlign::Center, text->color, text->outline);
        }
    }
    for (; next < canvases.size(); ++next) drawCanvas(canvases[next]);
    for (std::size_t i = 0; i < uiUsed_; ++i) {
        const UiPending& run = uiRuns_[i];
        if (run.vertices.empty()) continue;
        out.uiRuns.push_back({run.kind, run.masked, run.min, run.max,
                              static_cast<std::uint32_t>(out.uiVertices.size()),
                              static_cast<std::uint32_t>(run.vertices.size())});
        out.uiVertices.insert(out.uiVertices.end(), run.vertices.begin(), run.vertices.end());
    }
}

void DrawListBuilder::ClipUi(bool masked, Vector2 min, Vector2 max) {
    masked_ = masked;
    maskMin_ = masked ? min : Vector2{};
    maskMax_ = masked ? max : Vector2{};
}

void DrawListBuilder::Rect(Vector2 min, Vector2 max, Color c, float radius, float ring) {
    if (max.x < min.x) std::swap(min.x, max.x);
    if (max.y < min.y) std::swap(min.y, max.y);
    float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
    if (hw <= 0 || hh <= 0 || c.a <= 0) return;
    radius = std::min(radius, std::min(hw, hh));
    const Vector2 centre = (min + max) * 0.5f;
    pieces_.clear();
    ShapePieces::Split(min, max, radius, ring, pieces_);
    for (const ShapePiece& p : pieces_)
        UiQuad(p.flat ? UiKind::Flat : UiKind::Shape, p.min, p.max, p.min - centre, p.max - centre,
               c, hw, hh, radius, ring);
}

void DrawListBuilder::UiQuad(UiKind kind, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                             Color c, float hw, float hh, float radius, float ring) {
    auto Overlaps = [&](const UiPending& run) {
        for (std::size_t i = 0; i + 1 < run.boxes.size(); i += 2)
            if (min.x < run.boxes[i + 1].x && run.boxes[i].x < max.x &&
                min.y < run.boxes[i + 1].y && run.boxes[i].y < max.y)
                return true;
        return false;
    };
    // Looking back this far gathers nearly every piece that can join a run (a run is one call).
    constexpr std::size_t kLookBack = 64;
    UiPending* target = nullptr;
    for (std::size_t back = 0; back < std::min(kLookBack, uiUsed_); ++back) {
        UiPending& run = uiRuns_[uiUsed_ - 1 - back];
        if (run.kind == kind && run.masked == masked_ &&
            (!masked_ || (run.min == maskMin_ && run.max == maskMax_))) {
            target = &run;
            break;
        }
        if (Overlaps(run)) break;
    }
    if (!target) {
        if (uiUsed_ == uiRuns_.size()) uiRuns_.emplace_back();
        target = &uiRuns_[uiUsed_++];
        target->kind = kind;
        target->masked = masked_;
        target->min = maskMin_;
        target->max = maskMax_;
        target->vertices.clear();
        target->boxes.clear();
    }
    auto V = [&](float x, float y, float u, float v) {
        target->vertices.push_back({x, y, u, v, c.r, c.g, c.b, c.a, hw, hh, radius, 0, ring});
    };
    V(min.x, min.y, uvMin.x, uvMin.y);
    V(max.x, min.y, uvMax.x, uvMin.y);
    V(max.x, max.y, uvMax.x, uvMax.y);
    V(min.x, min.y, uvMin.x, uvMin.y);
    V(max.x, max.y, uvMax.x, uvMax.y);
    V(min.x, max.y, uvMin.x, uvMax.y);
    target->boxes.push_back(min);
    target->boxes.push_back(max);
}

void DrawListBuilder::Label(const std::string& text, float size, Vector2 min, Vector2 max,
                            TextAlign align, Color c, Color outline) {
    if (!font_.loaded() || text.empty() || size <= 0 || c.a <= 0) return;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    // A label too wide for its box shrinks to fit rather than spilling over its neighbours.
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, font_.Measure(l, size));
    float boxWidth = max.x - min.x;
    if (boxWidth > 1 && widest > boxWidth) size *= boxWidth / widest;
    float lineHeight = size * 1.15f;
    float centreY = (min.y + max.y) * 0.5f;
    float n = static_cast<float>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        float w = font_.Measure(lines[k], size);
        float x = align == TextAlign::Left    ? min.x
                  : align == TextAlign::Right ? max.x - w
                                              : (min.x + max.x - w) * 0.5f;
        float baseline = centreY + (n - 1) * 0.5f * lineHeight -
                         static_cast<float>(k) * lineHeight - font_.ascent() * size * 0.5f;
        const std::vector<GlyphQuad> glyphs = font_.Layout(lines[k], size, {x, baseline});
        if (outline.a > 0) {
            // Eight copies around the glyphs, a fourteenth of the size away, then the glyphs.
            const float d = std::max(1.0f, size / 14);
            Color ring = outline;
            ring.a = outline.a * c.a;
            const Vector2 offsets[] = {{d, 0}, {-d, 0}, {0, d},  {0, -d},
                                       {d, d}, {-d, d}, {d, -d}, {-d, -d}};
            for (Vector2 o : offsets)
                for (const GlyphQuad& q : glyphs)
                    UiQuad(UiKind::Text, q.min + o, q.max + o, q.uvMin, q.uvMax, ring, 0, 0, 0, 0);
        }
        for (const GlyphQuad& q : glyphs)
            UiQuad(UiKind::Text, q.min, q.max, q.uvMin, q.uvMax, c, 0, 0, 0, 0);
    }
}

}  // namespace gf
