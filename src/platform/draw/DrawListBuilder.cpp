// Sections: the frame, meshes (the walk, the batches), particles in the world, the UI (the
// canvas walk, runs, shapes, labels).
#include "platform/draw/DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/camera.h"
#include "platform/draw/MeshShading.h"
#include "platform/draw/RendererLinks.h"
#include "platform/draw/SoftMesh.h"
#include "platform/draw/UiDrawables.h"
#include "platform/engine.h"
#include "platform/softbody.h"

namespace gf {

namespace {

// The mesh phases, in drawing order (DrawList.h).
enum Phase { kOpaque, kHulls, kOutlined, kTranslucent, kPhases };

bool Visible(const Component& c) {
    // An object marked for destruction counts as gone at once, even while it is still active and
    // enabled.
    return c.isActiveAndEnabled() && !c.gameObject().IsMarkedForDestruction();
}

// The lattice a soft body's mesh is fitted to: the skinner's rest vertices, else its actor's.
const std::vector<Vector3>* RestLattice(const RendererLink& link) {
    // The skinner's own lattice wins over the actor's. A null result means there is nothing to fit
    // to, and Meshes then draws the skinned mesh rigidly with its plain transform.
    if (link.skinner && !link.skinner->restVertices.empty()) return &link.skinner->restVertices;
    if (link.actor && !link.actor->restPositions.empty()) return &link.actor->restPositions;
    return nullptr;
}

// A colour as the screen keeps it, a byte a channel.
void ColorBytes(Color c, std::uint8_t (&out)[4]) {
    const float channels[4] = {c.r, c.g, c.b, c.a};
    // Adding a half before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. The
    // clamp keeps the result within 0 to 255.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(std::clamp(channels[i], 0.0f, 1.0f) * 255 + 0.5f);
}

}  // namespace

// --- the frame -------------------------------------------------------------------------------

void DrawListBuilder::Build(Scene& scene, DrawList& out) {
    // Clear empties the lists and resets `world`, but leaves the background colour and the light
    // as they were, so both are assigned again on every path below. Without a camera `world` stays
    // false, and only the UI step still runs.
    out.Clear();
    RenderRegistry& registry = RenderRegistry::Of(scene);
    UiDrawables& drawables = scene.System<UiDrawables>();
    Camera* camera = Camera::main();
    out.clear = camera ? camera->backgroundColor : Color{0.19f, 0.3f, 0.47f, 1};
    // The icons are lit as the world is, camera or none.
    const LightRig rig = looks_.Light();
    out.light = rig.towards.Normalized();
    out.keyLight = rig.key;
    out.skyLight = rig.sky;
    out.glowLight = rig.glow;
    out.glowReach = rig.glowReach;
    if (camera) {
        out.world = true;
        // The view is kept apart from the product because Particles reads the camera's axes from
        // its rows.
        const Matrix4 view = camera->worldToCameraMatrix();
        out.viewProjection = camera->projectionMatrix() * view;
        Meshes(scene.System<RendererLinks>().Of(registry), camera->transform().position(), out);
        Particles(drawables.WorldEffects(registry), view, out);
    }
    Ui(scene, drawables, registry, camera, out);
}

void DrawListBuilder::KeepIconAtlas() {
    // While icons_ is null, Icon returns false and images are drawn as sprites instead. Calling
    // this again keeps the atlas already made, with whatever it has recorded.
    if (!icons_) icons_ = std::make_unique<IconAtlas>(looks_);
}

// --- meshes ----------------------------------------------------------------------------------

DrawListBuilder::Pending& DrawListBuilder::Batch(int phase, const MeshData* mesh, std::uint32_t sub,
                                                 Surface surface, bool blend) {
    // Finds the pending batch with this key or opens one. The entries of pending_ outlive the
    // frame and only the first pendingUsed_ of them are live. Callers finish with the returned
    // reference before asking for another batch, since growing pending_ may move its entries.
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
    // A reused slot still holds an earlier frame's instances and indices; clearing them keeps
    // their memory for this one.
    p.instances.clear();
    p.indices.clear();
    return p;
}

// Queues one rigid mesh, one instance for each submesh that MeshShading accepts. `flat` is the
// outline's colour when a hull is being added, and null when the materials decide.
void DrawListBuilder::AddInstances(int phase, const MeshData& mesh, const Matrix4& model,
                                   const std::vector<MaterialRef>& materials, float inflate,
                                   const Color* flat) {
    // Placement, normal matrix and inflation are the same for the whole mesh, so they are set once
    // and the loop only has the colour, marks and light setting worked out for each submesh.
    MeshInstance instance;
    instance.model = model;
    MeshShading::NormalMatrix(model, instance.normal);
    instance.inflate = inflate;
    for (std::size_t i = 0; i < mesh.submeshes.size(); ++i) {
        Surface surface;
        if (!MeshShading::Submesh(mesh, i, materials, flat, surface, instance.color, instance.marks,
                                  instance.unlit))
            continue;
        // Blending reads back every pixel it covers: opaque surfaces go without it.
        const bool blend = instance.color.a < 1.0f;
        // Translucency overrides the phase asked for: an outlined body of alpha 0.5 leaves
        // kOutlined for kTranslucent. A hull stays among the hulls whatever its alpha, so that it
        // is still drawn before the body it surrounds, and only its blend flag changes.
        const int at = blend && phase != kHulls ? kTranslucent : phase;
        Batch(at, &mesh, static_cast<std::uint32_t>(i), surface, blend)
            .instances.push_back(instance);
    }
}

// The counterpart of AddInstances for vertices already bent into world space. `bent` runs parallel
// to the mesh's own vertices, so the mesh's indices apply to it directly. No matrix is taken,
// since the placement is already in the positions.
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
        if (!MeshShading::Submesh(mesh, i, materials, flat, surface, color, marks, unlit)) continue;
        const bool blend = color.a < 1.0f;
        const int at = blend && phase != kHulls ? kTranslucent : phase;
        // With a null mesh and submesh 0 as the key, bent bodies of any mesh share a batch
        // whenever their phase, surface and blending agree.
        Pending& batch = Batch(at, nullptr, 0, surface, blend);
        // The submesh's own copies of its vertices, as they carry its colour.
        std::fill(remap.begin(), remap.end(), -1);
        const Submesh& sub = mesh.submeshes[i];
        for (std::uint32_t k = sub.first; k < sub.first + sub.count && k < mesh.indices.size();
             ++k) {
            const std::uint32_t v = mesh.indices[k];
            if (v >= bent.size()) continue;
            // A negative entry means this submesh has not copied the vertex yet. Copies are
            // numbered across the whole frame: with 100 vertices already stored, mesh vertex 7
            // becomes 100, and later uses of 7 in this submesh reuse that number. The indices
            // therefore need no base when batches are joined.
            if (remap[v] < 0) {
                remap[v] = static_cast<std::int64_t>(vertices.size());
                vertices.push_back(
                    {bent[v].position, bent[v].normal, color, marks, inflate, unlit});
            }
            batch.indices.push_back(static_cast<std::uint32_t>(remap[v]));
        }
    }
}

// Works in three steps: the walk turns links into queued rigid draws, the queue is sorted near to
// far and fed to the batches, and the batches are written out phase by phase. Bent bodies skip the
// queue and enter their batches during the walk, so batches they open come ahead of the rigid ones
// within a phase.
void DrawListBuilder::Meshes(const std::vector<RendererLink>& links, Vector3 eye, DrawList& out) {
    pendingUsed_ = 0;
    queue_.clear();
    bentVertices_.clear();
    for (const RendererLink& link : links) {
        Renderer* renderer = link.renderer;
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
        // The first outline material decides and later ones are ignored. Without an outline colour
        // of its own, it falls back to the material's main colour.
        for (const MaterialRef& m : materials) {
            if (!m || m->shading != Shading::Outline) continue;
            outlineWidth = m->GetFloat(Material::kOutlineWidth);
            outlineColor = m->HasColor(Material::kOutlineColor)
                               ? m->GetColor(Material::kOutlineColor)
                               : m->color();
            break;
        }
        if (const Outline* o = link.outline; o && o->isActiveAndEnabled()) {
            // The wider of the two widths wins, but the component's colour always replaces the
            // material's: a material width of 1 with a component width of 0.5 gives width 1 in the
            // component's colour.
            outlineWidth = std::max(outlineWidth, o->width);
            outlineColor = o->color;
        }
        const bool outlined = outlineWidth > 0.01f;

        if (skinned) {
            if (const auto* lattice = RestLattice(link)) {
                // The transform is kept without the fit because Bend takes both. From here on
                // `model` includes the fit, and it stays that way if there is nothing to bend, so
                // a body at rest is drawn rigidly but still fitted to its lattice.
                const Matrix4 local = model;
                model = model * SoftMesh::Fit(mesh, *lattice);
                // A wobbling body: its skinner has handed over where the lattice is now.
                if (!skinned->deformedVertices.empty() &&
                    SoftMesh::Bend(mesh, model, local, *lattice, skinned->deformedVertices,
                                   scratch_)) {
                    // The hull and the body each get their own copies of the bent vertices,
                    // because inflation and colour are stored in the vertex. The factor 0.012 must
                    // match the one for rigid hulls below, or an outline would change width when a
                    // body starts or stops wobbling.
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
        // The sort key is the distance to the mesh's origin plus 0.7 of the largest diagonal
        // entry: an origin 10 away with an entry of 2 gets 11.4. A width too thin to count is
        // stored as 0, so the later test for a hull repeats the decision made above.
        queue_.push_back({&mesh, model, &materials, outlineColor, outlined ? outlineWidth : 0,
                          (at - eye).Length() + reach * 0.7f});
    }
    // Sorted by reference: a queued draw is a hundred bytes, its key eight.
    order_.clear();
    for (std::size_t i = 0; i < queue_.size(); ++i)
        order_.push_back({queue_[i].depth, static_cast<std::uint32_t>(i)});
    // Equal depths fall back to the queue's order. std::sort does not keep ties in place by
    // itself, so without this, equal surfaces could swap from frame to frame and flicker where
    // they blend.
    std::sort(order_.begin(), order_.end(), [](const DepthKey& a, const DepthKey& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.index < b.index);
    });
    // Near to far order settles both the order in which batches open and the order of instances
    // within each. An outlined mesh is added twice, as an inflated hull in the outline's colour
    // and then as itself.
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

    // The swap hands over the vertices without copying and takes the list's old buffer in return;
    // the next call clears it before use.
    out.bentVertices.swap(bentVertices_);
    for (int phase = 0; phase < kPhases; ++phase)
        for (std::size_t i = 0; i < pendingUsed_; ++i) {
            Pending& p = pending_[i];
            if (p.phase != phase) continue;
            MeshDraw draw = p.draw;
            if (draw.mesh) {
                // Each draw remembers where its share begins: batches of 3 and 5 instances get
                // first 0, count 3 and first 3, count 5. Joining them here, phase after phase, is
                // what puts out.meshes in drawing order.
                draw.first = static_cast<std::uint32_t>(out.instances.size());
                draw.count = static_cast<std::uint32_t>(p.instances.size());
                out.instances.insert(out.instances.end(), p.instances.begin(), p.instances.end());
            } else {
                draw.first = static_cast<std::uint32_t>(out.bentIndices.size());
                draw.count = static_cast<std::uint32_t>(p.indices.size());
                out.bentIndices.insert(out.bentIndices.end(), p.indices.begin(), p.indices.end());
            }
            // AddBent can open a batch and then find no usable index, and such a batch makes no
            // draw.
            if (draw.count > 0) out.meshes.push_back(draw);
        }
}

// --- particles in the world ------------------------------------------------------------------

void DrawListBuilder::Particles(const std::vector<ParticleSystem*>& effects, const Matrix4& view,
                                DrawList& out) {
    // The first two rows of the view matrix are the camera's right and up axes in world space, so
    // quads built on them face the camera. Effects on the ground use world x and z instead and lie
    // flat.
    const Vector3 facingRight{view.at(0, 0), view.at(0, 1), view.at(0, 2)};
    const Vector3 facingUp{view.at(1, 0), view.at(1, 1), view.at(1, 2)};
    // Effects on a canvas are drawn with the UI.
    for (ParticleSystem* ps : effects) {
        if (!ps->IsPlaying() || !Visible(*ps)) continue;
        live_.clear();
        const ParticlePreset& preset = looks_.Particles(ps->effect);
        const Vector3 right = preset.onGround ? Vector3{1, 0, 0} : facingRight;
        const Vector3 up = preset.onGround ? Vector3{0, 0, 1} : facingUp;
        ParticleLook::Evaluate(preset, *ps, static_cast<std::uint32_t>(ps->creationIndex()), live_);
        Vector3 origin = ps->transform().position();
        // The absolute value lets a mirrored transform work, and the floor of 0.05 keeps an effect
        // on an almost flattened object from vanishing.
        float scale = std::max(0.05f, std::fabs(ps->transform().lossyScale().x));
        for (const Particle& p : live_) {
            Vector3 at = origin + p.offset * scale;
            // Falling bits (thrown up from high above the ground) land on the ground.
            at.y = preset.onGround ? origin.y + 0.02f : std::max(at.y, 0.03f);
            // Half the particle's size: a size of 0.4 at scale 1 puts each side 0.2 from the
            // centre.
            float h = p.size * scale * 0.5f;
            const Vector3 r = right * h, u = up * h;
            const std::size_t first = out.particles.size();
            out.particles.resize(first + kParticleCorners);
            // The pointer is taken after the resize, which may move the whole array.
            ParticleVertex* v = out.particles.data() + first;
            v[0] = {at - r - u, -1, -1, {}};
            v[1] = {at + r - u, 1, -1, {}};
            v[2] = {at + r + u, 1, 1, {}};
            v[3] = {at - r + u, -1, 1, {}};
            std::uint8_t color[4];
            ColorBytes(p.color, color);
            for (std::size_t k = 0; k < kParticleCorners; ++k)
                std::copy(color, color + 4, v[k].color);
        }
    }
}

// --- the UI ----------------------------------------------------------------------------------

void DrawListBuilder::Ui(Scene& scene, UiDrawables& drawables, RenderRegistry& registry,
                         Camera* camera, DrawList& out) {
    // Pieces are handed over in painting order, back to front, and Place sorts them into runs
    // without letting one slip beneath something it should cover. The runs, the grid and the clip
    // all carry over from the last frame, so they are reset before anything is drawn.
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    uiUsed_ = 0;
    // Rounded up, so a partly covered last column still has its cell. At least one row and one
    // column remain even for a screen of no size, which keeps the clamps in Place within the grid.
    gridColumns_ =
        std::max(1, (out.screenWidth + static_cast<int>(kCell) - 1) / static_cast<int>(kCell));
    gridRows_ =
        std::max(1, (out.screenHeight + static_cast<int>(kCell) - 1) / static_cast<int>(kCell));
    grid_.resize(static_cast<std::size_t>(gridColumns_ * gridRows_));
    for (auto& cell : grid_) cell.clear();
    ClipUi(false, {}, {});
    std::vector<Canvas*> canvases;
    if (auto* system = scene.FindSystem<CanvasSystem>()) canvases = system->CanvasesInDrawOrder();
    constexpr float kEverywhere = 1e30f;
    auto clipTo = [](Clip& clip, const RectTransform& rect) {
        Vector2 a, b;
        rect.GetWorldRect(a, b);
        // Narrows the clip to its overlap with the rectangle. The corners are put in order first,
        // as a negative scale can hand them over swapped.
        clip.min = {std::max(clip.min.x, std::min(a.x, b.x)),
                    std::max(clip.min.y, std::min(a.y, b.y))};
        clip.max = {std::min(clip.max.x, std::max(a.x, b.x)),
                    std::min(clip.max.y, std::max(a.y, b.y))};
    };
    auto drawCanvas = [&](Canvas* canvas) {
        if (!Visible(*canvas)) return;
        const UiTree& tree = drawables.Of(*canvas);
        // Starts without limits and takes in the masks listed above the canvas. This entry is
        // never pushed on clips_, so its end of 0 is not read.
        Clip outer{0, {-kEverywhere, -kEverywhere}, {kEverywhere, kEverywhere}};
        for (const auto& [mask, rect] : tree.outerMasks)
            if (mask->enabled()) clipTo(outer, *rect);
        clips_.clear();
        const auto count = static_cast<std::uint32_t>(tree.nodes.size());
        // Nodes are stored parents first, and `end` is the index just past a node's descendants.
        // If node 3 has end 7 and is inactive, the walk goes straight on at 7. The same number
        // tells when a mask on the clips_ stack no longer applies.
        for (std::uint32_t i = 0; i < count;) {
            const UiNode& node = tree.nodes[i];
            while (!clips_.empty() && clips_.back().end <= i) clips_.pop_back();
            const GameObject& go = node.transform->gameObject();
            if (!go.activeSelf() || go.IsMarkedForDestruction()) {
                i = node.end;
                continue;
            }
            // A mask that leaves nothing hides the object and everything below it.
            const Clip& clip = clips_.empty() ? outer : clips_.back();
            if (!(clip.min.x < clip.max.x && clip.min.y < clip.max.y)) {
                i = node.end;
                continue;
            }
            // Copied out of the stack, so that nothing below depends on the reference once clips_
            // grows.
            const Vector2 clipMin = clip.min, clipMax = clip.max;
            Vector2 min{}, max{};
            if (node.rect) node.rect->GetWorldRect(min, max);
            // Bounds near 1e30 mean no mask has been applied. Looking at x is enough because
            // clipTo narrows both axes together.
            const bool masked = clipMin.x > -1e29f || clipMax.x < 1e29f;
            ClipUi(masked, clipMin, clipMax);
            const UiPiece* piece = tree.pieces.data() + node.firstPiece;
            for (const UiPiece* last = piece + node.pieceCount; piece != last; ++piece) {
                if (piece->kind == UiPieceKind::Image) {
                    const Image* image = piece->image;
                    if (!image->enabled()) continue;
                    // True means the icon has been dealt with, even if nothing was visible; false
                    // falls through to the sprite.
                    if (image->icon && Icon(*image, min, max, out)) continue;
                    Vector2 hi = max;
                    if (image->type == ImageType::Filled) {
                        // The fill grows from the left: a width of 200 at 0.25 ends 50 past min.x.
                        // The sprite is laid out in the shortened rectangle rather than cut off at
                        // that point.
                        float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                        hi.x = min.x + (max.x - min.x) * fill;
                    }
                    shapes_.clear();
                    looks_.Sprite(image->sprite, min, hi, image->color, shapes_);
                    for (const SpriteShape& shape : shapes_) {
                        if (shape.corners >= 3)
                            Polygon(shape);
                        else
                            Rect(shape.min, shape.max, shape.color, shape.radius, shape.ring);
                    }
                } else if (piece->kind == UiPieceKind::Text) {
                    const Text* text = piece->text;
                    if (!text->enabled()) continue;
                    if (masked && LabelCutByMask(min, max, clipMin, clipMax)) continue;
                    float size = text->fontSize * std::fabs(node.transform->lossyScale().y);
                    Label(text->text, size, min, max, text->alignment, text->color, text->outline);
                } else {
                    ParticleSystem* ps = piece->effect;
                    if (!ps->enabled() || !ps->IsPlaying()) continue;
                    live_.clear();
                    ParticleLook::Evaluate(looks_.Particles(ps->effect), *ps,
                                           static_cast<std::uint32_t>(ps->creationIndex()), live_);
                    Vector3 at = node.transform->position();
                    // On a canvas a unit is a pixel; effects are authored in metres.
                    const float pixels = 90.0f * std::fabs(node.transform->lossyScale().x);
                    for (const Particle& p : live_) {
                        Vector2 centre{at.x + p.offset.x * pixels, at.y + p.offset.y * pixels};
                        // A particle of size 0.5 at scale 1 is 45 pixels across, so h is 22.5.
                        // Passing h as the corner radius too turns the square into a disc.
                        float h = p.size * pixels * 0.5f;
                        Rect(centre - Vector2{h, h}, centre + Vector2{h, h}, p.color, h);
                    }
                }
            }
            // Pushed after the node's own pieces are drawn, so a mask limits its descendants and
            // not itself. It starts from the current clip, so a nested mask can only narrow what
            // is visible.
            if (node.mask && node.rect && node.mask->enabled()) {
                Clip inner{node.end, clipMin, clipMax};
                clipTo(inner, *node.rect);
                clips_.push_back(inner);
            }
            ++i;
        }
    };
    // Both loops share `next`, so the split is made once: from the first canvas that is drawn over
    // the labels, all the rest are too, whatever they say themselves.
    std::size_t next = 0;
    for (; next < canvases.size() && !canvases[next]->DrawnOverWorldLabels(); ++next)
        drawCanvas(canvases[next]);
    // Labels that hang in the world go between the canvases under the field's level and the
    // screen's own panels, which hide them.
    ClipUi(false, {}, {});
    if (camera) {
        for (Text* text : drawables.WorldLabels(registry)) {
            if (!Visible(*text)) continue;
            Vector3 p = camera->WorldToScreenPoint(text->transform().position());
            // A point behind the camera still projects to a place on the screen, mirrored, so
            // depth has to be checked before its x and y are used.
            if (p.z <= 0) continue;
            float size = text->fontSize * std::fabs(text->transform().lossyScale().y);
            // The box is 800 pixels wide and centred on the point, so Label shrinks a line wider
            // than that.
            Label(text->text, size, {p.x - 400, p.y - size}, {p.x + 400, p.y + size},
                  TextAlign::Center, text->color, text->outline);
        }
    }
    for (; next < canvases.size(); ++next) drawCanvas(canvases[next]);
    // A run's index is its turn in painting, so they are joined in that order. Polygon can place a
    // piece and then clip all of it away, which may leave a run empty.
    for (std::size_t i = 0; i < uiUsed_; ++i) {
        const UiPending& run = uiRuns_[i];
        if (run.vertices.empty()) continue;
        out.uiRuns.push_back({run.kind, static_cast<std::uint32_t>(out.uiVertices.size()),
                              static_cast<std::uint32_t>(run.vertices.size())});
        out.uiVertices.insert(out.uiVertices.end(), run.vertices.begin(), run.vertices.end());
    }
}

// Sets the bounds that Cut and Polygon read, so it has to run before the pieces it applies to. At
// two device pixels a unit, a mask from 10.3 to 20.3 widens to 10 to 20.5. The floor under perUnit
// prevents a division by zero.
void DrawListBuilder::ClipUi(bool masked, Vector2 min, Vector2 max) {
    // The screen, and the mask rounded out to whole device pixels as a scissor would take it.
    const float perUnit = std::max(1e-3f, Screen::pixelsPerUnit());
    clipMin_ = {0, 0};
    clipMax_ = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (!masked) return;
    clipMin_.x = std::max(clipMin_.x, std::floor(min.x * perUnit) / perUnit);
    clipMin_.y = std::max(clipMin_.y, std::floor(min.y * perUnit) / perUnit);
    clipMax_.x = std::min(clipMax_.x, std::ceil(max.x * perUnit) / perUnit);
    clipMax_.y = std::min(clipMax_.y, std::ceil(max.y * perUnit) / perUnit);
}

void DrawListBuilder::Rect(Vector2 min, Vector2 max, Color c, float radius, float ring) {
    if (max.x < min.x) std::swap(min.x, max.x);
    if (max.y < min.y) std::swap(min.y, max.y);
    float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
    if (hw <= 0 || hh <= 0 || c.a <= 0) return;
    // The radius can be at most half the shorter side: a 40 by 20 rectangle asked for 30 gets 10.
    radius = std::min(radius, std::min(hw, hh));
    const Vector2 centre = (min + max) * 0.5f;
    pieces_.clear();
    ShapePieces::Split(min, max, radius, ring, pieces_);
    // Each piece carries its offset from the centre and the size of the whole rectangle, so a
    // Shape piece measures its soft edge from the full outline and not from its own bounds.
    for (const ShapePiece& p : pieces_)
        UiQuad(p.flat ? UiKind::Flat : UiKind::Shape, p.min, p.max, p.min - centre, p.max - centre,
               c, hw, hh, radius, ring);
}

// False asks the caller to draw the sprite instead, when there is no atlas or Find has no picture
// to give. An empty rectangle or a clear colour returns true, since there is nothing to draw
// either way. Find is also given out.icons, the list of pictures to be drawn into the atlas this
// frame.
bool DrawListBuilder::Icon(const Image& image, Vector2 min, Vector2 max, DrawList& out) {
    if (!icons_) return false;
    const Vector2 size = max - min;
    if (size.x <= 0 || size.y <= 0 || image.color.a <= 0) return true;
    Vector2 uvMin, uvMax;
    float aspect = 1;
    if (!icons_->Find(image.icon, size.x / size.y, uvMin, uvMax, aspect, out.icons)) return false;
    // The picture keeps its own proportions, as large as the rectangle lets it be.
    const Vector2 centre = (min + max) * 0.5f;
    // A 200 by 100 rectangle is wider than a picture of aspect 1, so the height decides and the
    // picture is 100 by 100. In a 100 by 200 rectangle the width decides, with the same result.
    const Vector2 half = size.x / size.y > aspect ? Vector2{size.y * aspect, size.y} * 0.5f
                                                  : Vector2{size.x, size.x / aspect} * 0.5f;
    UiQuad(UiKind::Icon, centre - half, centre + half, uvMin, uvMax, image.color, 0, 0, 0, 0);
    return true;
}

// Keeps calls few without changing what covers what. Say a flat panel is run 0 and its text run 1:
// another flat panel standing clear of the text joins run 0, but one that overlaps the text must
// come after it and opens run 2. Within a run, later vertices paint over earlier ones, so joining
// the run it overlaps is allowed. Boxes that only touch do not overlap.
DrawListBuilder::UiPending* DrawListBuilder::Place(UiKind kind, Vector2 min, Vector2 max) {
    // The grid's cells that min..max touches (pieces are clipped to the screen).
    const int x0 = std::clamp(static_cast<int>(min.x / kCell), 0, gridColumns_ - 1);
    const int x1 = std::clamp(static_cast<int>(max.x / kCell), 0, gridColumns_ - 1);
    const int y0 = std::clamp(static_cast<int>(min.y / kCell), 0, gridRows_ - 1);
    const int y1 = std::clamp(static_cast<int>(max.y / kCell), 0, gridRows_ - 1);
    // The latest run holding something the piece overlaps: it must go in that run or a later.
    std::size_t after = 0;
    bool overlaps = false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (const PlacedBox& box : grid_[static_cast<std::size_t>(y * gridColumns_ + x)])
                if (min.x < box.max.x && box.min.x < max.x && min.y < box.max.y &&
                    box.min.y < max.y && (!overlaps || box.run > after)) {
                    after = box.run;
                    overlaps = true;
                }
    // The earliest run of its kind it can join: the earlier it goes, the more of what comes
    // later can join the runs before it.
    std::size_t target = uiUsed_;
    // Without batch_ no run is looked for, so each piece opens its own and the runs follow
    // painting order exactly.
    if (batch_)
        for (std::size_t i = after; i < uiUsed_; ++i)
            if (uiRuns_[i].kind == kind) {
                target = i;
                break;
            }
    if (target == uiUsed_) {
        if (uiUsed_ == uiRuns_.size()) uiRuns_.emplace_back();
        ++uiUsed_;
        // Runs are reused from frame to frame, so the kind and the vertices left in the slot are
        // replaced.
        uiRuns_[target].kind = kind;
        uiRuns_[target].vertices.clear();
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Each cell keeps the part of the box that lies in it.
            const Vector2 cellMin{static_cast<float>(x) * kCell, static_cast<float>(y) * kCell};
            const Vector2 cellMax = cellMin + Vector2{kCell, kCell};
            std::vector<PlacedBox>& cell = grid_[static_cast<std::size_t>(y * gridColumns_ + x)];
            cell.push_back({{std::max(min.x, cellMin.x), std::max(min.y, cellMin.y)},
                            {std::min(max.x, cellMax.x), std::min(max.y, cellMax.y)},
                            target});
            if (cell.size() > kCellBoxes) Compact(cell);
        }
    // Callers add their vertices before placing anything else, since a new run may make uiRuns_
    // grow and move.
    return &uiRuns_[target];
}

void DrawListBuilder::Compact(std::vector<PlacedBox>& cell) {
    // A crowded cell (a field of labels) keeps one box a run around that run's boxes: later
    // pieces may then wait for a run they do not quite touch, never the other way round.
    std::sort(cell.begin(), cell.end(),
              [](const PlacedBox& a, const PlacedBox& b) { return a.run < b.run; });
    // Once sorted, the boxes of a run are neighbours, so they can be merged in place: `kept` never
    // passes the box being read. Boxes of runs 2, 0, 2 become one for run 0 and one for run 2.
    std::size_t kept = 0;
    for (const PlacedBox& box : cell) {
        if (kept > 0 && cell[kept - 1].run == box.run) {
            PlacedBox& around = cell[kept - 1];
            around.min = {std::min(around.min.x, box.min.x), std::min(around.min.y, box.min.y)};
            around.max = {std::max(around.max.x, box.max.x), std::max(around.max.y, box.max.y)};
        } else {
            cell[kept++] = box;
        }
    }
    cell.resize(kept);
}

bool DrawListBuilder::Cut(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                          CutQuad& cut) const {
    // Clipped to the mask and the screen here rather than by a scissor, so masks cost no calls.
    cut.lo = {std::max(min.x, clipMin_.x), std::max(min.y, clipMin_.y)};
    cut.hi = {std::min(max.x, clipMax_.x), std::min(max.y, clipMax_.y)};
    // Written as a negation so that a NaN coordinate is rejected along with an empty overlap.
    if (!(cut.lo.x < cut.hi.x && cut.lo.y < cut.hi.y)) return false;
    // An edge that was not cut gets its texture coordinate exactly, free of rounding. Otherwise it
    // is interpolated: a quad from x 0 to 10 with u from 0 to 1, cut at 4, gets u 0.4 there.
    auto Uv = [&](Vector2 p) {
        return Vector2{
            p.x == min.x   ? uvMin.x
            : p.x == max.x ? uvMax.x
                           : uvMin.x + (p.x - min.x) / (max.x - min.x) * (uvMax.x - uvMin.x),
            p.y == min.y   ? uvMin.y
            : p.y == max.y ? uvMax.y
                           : uvMin.y + (p.y - min.y) / (max.y - min.y) * (uvMax.y - uvMin.y)};
    };
    cut.uvLo = Uv(cut.lo);
    cut.uvHi = Uv(cut.hi);
    return true;
}

// Appends two triangles that share the diagonal from lo to hi, six vertices with no index list.
// The clipping has been done by then, and the shape's values are the same at all corners.
void DrawListBuilder::Emit(std::vector<UiVertex>& to, const CutQuad& q, Color c, float hw, float hh,
                           float radius, float ring) {
    const Vector2 lo = q.lo, hi = q.hi, a = q.uvLo, b = q.uvHi;
    const std::size_t at = to.size();
    to.resize(at + 6);
    UiVertex* v = to.data() + at;
    v[0] = {lo.x, lo.y, a.x, a.y, c.r, c.g, c.b, c.a, hw, hh, radius, 0, ring};
    v[1] = {hi.x, lo.y, b.x, a.y, c.r, c.g, c.b, c.a, hw, hh, radius, 0, ring};
    v[2] = {hi.x, hi.y, b.x, b.y, c.r, c.g, c.b, c.a, hw, hh, radius, 0, ring};
    v[3] = v[0];
    v[4] = v[2];
    v[5] = {lo.x, hi.y, a.x, b.y, c.r, c.g, c.b, c.a, hw, hh, radius, 0, ring};
}

void DrawListBuilder::UiQuad(UiKind kind, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                             Color c, float hw, float hh, float radius, float ring) {
    CutQuad q;
    // Cutting first means the grid records only what is visible, and a quad wholly outside the
    // clip neither opens a run nor holds back later pieces.
    if (!Cut(min, max, uvMin, uvMax, q)) return;
    Emit(Place(kind, q.lo, q.hi)->vertices, q, c, hw, hh, radius, ring);
}

namespace {

// Only position and alpha are interpolated, and the rest is copied from p. That is enough for
// Polygon's triangles, whose corners differ in nothing else.
UiVertex Between(const UiVertex& p, const UiVertex& q, float t) {
    auto L = [t](float a, float b) { return a + (b - a) * t; };
    UiVertex v = p;
    v.x = L(p.x, q.x);
    v.y = L(p.y, q.y);
    v.a = L(p.a, q.a);
    return v;
}

// Appends triangle t cut to lo..hi, as a fan.
void ClipTriangle(const UiVertex (&t)[3], Vector2 lo, Vector2 hi, std::vector<UiVertex>& out) {
    // Each pass trims against one side and can add at most one corner, so a triangle may end with
    // up to seven. The result stays convex, which is what lets the fan at the end cover it.
    std::vector<UiVertex> poly(t, t + 3), next;
    // Each side of the rectangle in turn: what lies past it goes.
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        auto Inside = [&](const UiVertex& v) {
            switch (side) {
                case 0:
                    return v.x - lo.x;
                case 1:
                    return hi.x - v.x;
                case 2:
                    return v.y - lo.y;
                default:
                    return hi.y - v.y;
            }
        };
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const UiVertex& p = poly[i];
            const UiVertex& q = poly[(i + 1) % poly.size()];
            const float dp = Inside(p), dq = Inside(q);
            if (dp >= 0) next.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                // The two distances have different signs here, so the divisor cannot be zero. With
                // 3 inside and -1 outside, the cut lies 0.75 of the way from p to q.
                UiVertex cut = Between(p, q, dp / (dp - dq));
                // On the side itself, whatever the rounding.
                if (side < 2)
                    cut.x = side == 0 ? lo.x : hi.x;
                else
                    cut.y = side == 2 ? lo.y : hi.y;
                next.push_back(cut);
            }
        }
        poly.swap(next);
    }
    // Fewer than three corners give no triangle; the test adds to i rather than subtracting from
    // the size, which would wrap round at zero.
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        out.push_back(poly[0]);
        out.push_back(poly[i]);
        out.push_back(poly[i + 1]);
    }
}

}  // namespace

// Draws a solid fan round the average of the inner corners, with a fading rim outside it. Each
// corner has to be in plain sight of that average, as in a convex shape, or the triangles would
// overlap or spill out.
void DrawListBuilder::Polygon(const SpriteShape& shape) {
    const int n = std::min(shape.corners, SpriteShape::kMostCorners);
    const Color c = shape.color;
    if (n < 3 || c.a <= 0) return;
    const Vector2* p = shape.corner;
    float twiceArea = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % n];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    // Twice the signed area by the shoelace formula, positive when the corners run
    // counterclockwise with y up. Almost no area means the outside cannot be told, so nothing is
    // drawn.
    if (std::fabs(twiceArea) < 1e-6f) return;
    const float turn = twiceArea > 0 ? 1.0f : -1.0f;  // which side of each edge is outside
    // The edge is smoothed over one device pixel: the colour fades from whole half a pixel
    // inside the true edge to nothing half a pixel outside, so each pixel is covered by as
    // much of the shape as lies over it.
    const float half = 0.5f / std::max(1e-3f, Screen::pixelsPerUnit());
    Vector2 inner[SpriteShape::kMostCorners], outer[SpriteShape::kMostCorners];
    auto Normal = [&](Vector2 a, Vector2 b) {
        Vector2 d = b - a;
        const float length = std::max(1e-6f, std::sqrt(d.x * d.x + d.y * d.y));
        // For a counterclockwise square's bottom edge, running right, d is (1, 0) and the normal
        // (0, -1), which points down and out. `turn` flips it for clockwise corners.
        return Vector2{d.y / length * turn, -d.x / length * turn};
    };
    Vector2 lo = p[0], hi = p[0];
    for (int i = 0; i < n; ++i) {
        const Vector2 n0 = Normal(p[(i + n - 1) % n], p[i]), n1 = Normal(p[i], p[(i + 1) % n]);
        // The corner's offset that keeps both edges `half` away: (n0 + n1) / (1 + n0·n1),
        // held to a few widths at the sharpest points.
        const float dot = n0.x * n1.x + n0.y * n1.y;
        // At a square corner the dot product is 0 and m is (1, 1), which moves both edges by
        // exactly one `half`. As the normals come to oppose each other the divisor nears zero,
        // hence its floor.
        Vector2 m = (n0 + n1) * (1.0f / std::max(0.125f, 1.0f + dot));
        const float length = std::sqrt(m.x * m.x + m.y * m.y);
        if (length > 4.0f) m = m * (4.0f / length);
        inner[i] = p[i] - m * half;
        outer[i] = p[i] + m * half;
        lo = {std::min(lo.x, outer[i].x), std::min(lo.y, outer[i].y)};
        hi = {std::max(hi.x, outer[i].x), std::max(hi.y, outer[i].y)};
    }
    const Vector2 clo{std::max(lo.x, clipMin_.x), std::max(lo.y, clipMin_.y)};
    const Vector2 chi{std::min(hi.x, clipMax_.x), std::min(hi.y, clipMax_.y)};
    if (!(clo.x < chi.x && clo.y < chi.y)) return;
    // Exact comparison works because max and min return one of their arguments unchanged. A
    // polygon that needs no cutting skips ClipTriangle and its temporary vectors.
    const bool whole = clo.x == lo.x && clo.y == lo.y && chi.x == hi.x && chi.y == hi.y;
    // Placed once, by the box of the whole polygon, so all its triangles land in one run. The
    // reference stays good because nothing else is placed before the end.
    UiPending& run = *Place(UiKind::Flat, clo, chi);
    Vector2 centre{};
    for (int i = 0; i < n; ++i) centre = centre + inner[i];
    centre = centre * (1.0f / static_cast<float>(n));
    auto V = [&](Vector2 at, float alpha) {
        return UiVertex{at.x, at.y, 0, 0, c.r, c.g, c.b, c.a * alpha, 0, 0, 0, 0, 0};
    };
    auto Triangle = [&](const UiVertex& a, const UiVertex& b, const UiVertex& d) {
        if (whole) {
            run.vertices.push_back(a);
            run.vertices.push_back(b);
            run.vertices.push_back(d);
        } else {
            const UiVertex t[3] = {a, b, d};
            ClipTriangle(t, clo, chi, run.vertices);
        }
    };
    // Each edge gives one solid triangle and two for its rim, whose alpha runs from full at the
    // inner corners to zero at the outer. An uncut square is 12 triangles, 36 vertices.
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        Triangle(V(centre, 1), V(inner[i], 1), V(inner[j], 1));
        Triangle(V(inner[i], 1), V(outer[i], 0), V(outer[j], 0));
        Triangle(V(inner[i], 1), V(outer[j], 0), V(inner[j], 1));
    }
}

void DrawListBuilder::Label(const std::string& text, float size, Vector2 min, Vector2 max,
                            TextAlign align, Color c, Color outline) {
    if (!font_.loaded() || text.empty() || size <= 0 || c.a <= 0) return;
    const std::string_view all(text);
    lines_.clear();
    std::size_t start = 0;
    // Runs one step past the end so that the last line is stored without a newline after it. Text
    // ending in a newline thus gets an empty last line, which still counts towards the height.
    for (std::size_t i = 0; i <= all.size(); ++i)
        if (i == all.size() || all[i] == '\n') {
            lines_.push_back(all.substr(start, i - start));
            start = i + 1;
        }
    // A label too wide for its box shrinks to fit rather than spilling over its neighbours.
    float widest = 0;
    for (std::string_view l : lines_) widest = std::max(widest, font_.Measure(l, size));
    float boxWidth = max.x - min.x;
    // A line of 125 in a box of 100 takes size 20 down to 16, for all lines alike. A box no wider
    // than 1 sets no limit, and height is not fitted at all.
    if (boxWidth > 1 && widest > boxWidth) size *= boxWidth / widest;
    float lineHeight = size * 1.15f;
    float centreY = (min.y + max.y) * 0.5f;
    float n = static_cast<float>(lines_.size());
    glyphs_.clear();
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        float w = font_.Measure(lines_[k], size);
        float x = align == TextAlign::Left    ? min.x
                  : align == TextAlign::Right ? max.x - w
                                              : (min.x + max.x - w) * 0.5f;
        // Lines are stacked about the box's middle with the first on top. At size 20 the line
        // height is 23, so three lines sit at +23, 0 and -23, each then lowered by half the ascent
        // to centre its glyphs rather than its baseline.
        float baseline = centreY + (n - 1) * 0.5f * lineHeight -
                         static_cast<float>(k) * lineHeight - font_.ascent() * size * 0.5f;
        font_.Layout(lines_[k], size, {x, baseline}, glyphs_);
    }
    // The outline: four copies of the glyphs moved diagonally, a fourteenth of the size each
    // way, under the glyphs themselves. The diagonals reach round every stroke's ends and
    // corners, so the ring reads as the eight-way one at half the quads.
    const float d = std::max(1.0f, size / 14);
    const Vector2 offsets[] = {{d, d}, {-d, d}, {d, -d}, {-d, -d}, {0, 0}};
    // The fifth offset is the label itself, so a clear outline starts there and skips the four
    // copies.
    const std::size_t first = outline.a > 0 ? 0 : 4;
    cuts_.clear();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    std::size_t ringQuads = 0;
    for (std::size_t copy = first; copy < 5; ++copy) {
        // Marks where the outline's quads end. The count is taken from what survived clipping, so
        // it stays right when a mask removes some glyphs.
        if (copy == 4) ringQuads = cuts_.size();
        const Vector2 o = offsets[copy];
        for (const GlyphQuad& g : glyphs_) {
            CutQuad q;
            if (!Cut(g.min + o, g.max + o, g.uvMin, g.uvMax, q)) continue;
            cuts_.push_back(q);
            lo = {std::min(lo.x, q.lo.x), std::min(lo.y, q.lo.y)};
            hi = {std::max(hi.x, q.hi.x), std::max(hi.y, q.hi.y)};
        }
    }
    // A label cut away entirely must not reach Place, as lo and hi still hold their starting
    // values.
    if (cuts_.empty()) return;
    // The label goes into its run whole, placed once by the box around all its quads.
    std::vector<UiVertex>& to = Place(UiKind::Text, lo, hi)->vertices;
    Color ring = outline;
    // The outline fades with its label: outline alpha 0.8 on a label at 0.5 gives 0.4.
    ring.a = outline.a * c.a;
    // The outline's quads were gathered first and so are written first, which puts the glyphs on
    // top within the same run.
    for (std::size_t i = 0; i < cuts_.size(); ++i)
        Emit(to, cuts_[i], i < ringQuads ? ring : c, 0, 0, 0, 0);
}

}  // namespace gf
