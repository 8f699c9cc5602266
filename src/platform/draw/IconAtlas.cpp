#include "platform/draw/IconAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/MeshShading.h"
#include "platform/draw/SoftMesh.h"

namespace gf {

namespace {

// Clear pixels kept round a picture inside its slot, so the smaller mip levels do not bleed one
// slot into the next.
constexpr int kPadding = 6;
// The share of the picture's place its camera leaves clear round the mesh.
constexpr float kMargin = 0.05f;

bool Same(const Matrix4& a, const Matrix4& b) {
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

bool Same(const IconDraw& a, const IconDraw& b) {
    if (a.width != b.width || a.height != b.height || !Same(a.viewProjection, b.viewProjection) ||
        a.meshes.size() != b.meshes.size() || a.instances.size() != b.instances.size())
        return false;
    for (std::size_t i = 0; i < a.meshes.size(); ++i) {
        const MeshDraw &p = a.meshes[i], &q = b.meshes[i];
        if (p.mesh != q.mesh || p.submesh != q.submesh || p.surface != q.surface ||
            p.blend != q.blend || p.first != q.first || p.count != q.count)
            return false;
    }
    for (std::size_t i = 0; i < a.instances.size(); ++i) {
        const MeshInstance &p = a.instances[i], &q = b.instances[i];
        if (!Same(p.model, q.model) || !(p.color == q.color) || p.marks != q.marks ||
            p.unlit != q.unlit)
            return false;
    }
    return true;
}

// Looks from the eye's side at everything between the near and far planes, x and y in the
// given ranges of view space, as an orthographic view does.
Matrix4 Orthographic(Vector2 min, Vector2 max, float nearZ, float farZ) {
    Matrix4 m;
    m.at(0, 0) = 2 / (max.x - min.x);
    m.at(1, 1) = 2 / (max.y - min.y);
    m.at(2, 2) = -2 / (farZ - nearZ);
    m.at(0, 3) = -(max.x + min.x) / (max.x - min.x);
    m.at(1, 3) = -(max.y + min.y) / (max.y - min.y);
    m.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return m;
}

}  // namespace

bool IconAtlas::Find(const std::shared_ptr<const MeshIcon>& icon, float aspect, Vector2& uvMin,
                     Vector2& uvMax, float& shownAspect, std::vector<IconDraw>& toDraw) {
    if (!icon) return false;
    int slot = -1;
    if (auto it = known_.find(icon.get()); it != known_.end() && !it->second.first.expired()) {
        slot = it->second.second;
    } else {
        aspect = std::clamp(std::isfinite(aspect) ? aspect : 1.0f, 0.25f, 4.0f);
        const int next = static_cast<int>(slots_.size());
        IconDraw drawing = Drawing(*icon, aspect, next);
        // The place in the atlas aside (Same does not compare it), a picture drawn already.
        for (std::size_t s = 0; s < slots_.size() && slot < 0; ++s)
            if (Same(drawing, slots_[s])) slot = static_cast<int>(s);
        if (slot < 0 && next < kIconSlots) {
            slots_.push_back(drawing);
            toDraw.push_back(std::move(drawing));
            slot = next;
        }
        // Dead requests' addresses are forgotten now and then, so a long run does not pile
        // them up.
        if (known_.size() > 4 * kIconSlots)
            std::erase_if(known_, [](const auto& entry) { return entry.second.first.expired(); });
        // A request the full atlas has no room for is remembered too: it is not weighed again
        // every frame.
        known_[icon.get()] = {icon, slot};
    }
    if (slot < 0) return false;
    const IconDraw& held = slots_[static_cast<std::size_t>(slot)];
    uvMin = {static_cast<float>(held.x) / kIconAtlasPixels,
             static_cast<float>(held.y) / kIconAtlasPixels};
    uvMax = {static_cast<float>(held.x + held.width) / kIconAtlasPixels,
             static_cast<float>(held.y + held.height) / kIconAtlasPixels};
    shownAspect = static_cast<float>(held.width) / static_cast<float>(held.height);
    return true;
}

IconDraw IconAtlas::Drawing(const MeshIcon& icon, float aspect, int slot) const {
    IconDraw d;
    d.slot = static_cast<std::uint32_t>(slot);
    // The picture's place: as much of the slot as its aspect allows, in the slot's middle.
    const int room = kIconSlotPixels - 2 * kPadding;
    d.width = aspect >= 1 ? room : static_cast<int>(std::lround(static_cast<float>(room) * aspect));
    d.height =
        aspect >= 1 ? static_cast<int>(std::lround(static_cast<float>(room) / aspect)) : room;
    d.x = (slot % kIconSlotsAcross) * kIconSlotPixels + (kIconSlotPixels - d.width) / 2;
    d.y = (slot / kIconSlotsAcross) * kIconSlotPixels + (kIconSlotPixels - d.height) / 2;

    const MeshData& mesh = looks_.Mesh(icon.mesh);
    // Fitted to its size as a body's lattice fits it, standing on the ground.
    const Vector3 h = icon.size * 0.5f;
    std::vector<Vector3> box;
    for (float x : {-h.x, h.x})
        for (float y : {0.0f, icon.size.y})
            for (float z : {-h.z, h.z}) box.push_back({x, y, z});
    const Matrix4 model = SoftMesh::Fit(mesh, box);

    // Seen from the near side of the field, turned by the yaw and raised by the pitch.
    const float yaw = icon.yaw * kPi / 180, pitch = icon.pitch * kPi / 180;
    const Vector3 towardsEye{-std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                             -std::cos(yaw) * std::cos(pitch)};
    const Vector3 centre{0, h.y, 0};
    const float reach = icon.size.Length() + 1;
    const Matrix4 view = Matrix4::LookAt(centre + towardsEye * reach, centre, {0, 1, 0});
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    const Matrix4 toView = view * model;
    for (const MeshVertex& v : mesh.vertices) {
        const Vector3 p = toView.MultiplyPoint(v.position);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (mesh.vertices.empty()) lo = hi = Vector3{};
    // The mesh's outline, grown to the picture's aspect about its middle, with the margin round.
    Vector2 mid{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    float halfWidth = std::max(0.01f, (hi.x - lo.x) * 0.5f);
    float halfHeight = std::max(0.01f, (hi.y - lo.y) * 0.5f);
    const float shown = static_cast<float>(d.width) / static_cast<float>(d.height);
    if (halfWidth / halfHeight > shown)
        halfHeight = halfWidth / shown;
    else
        halfWidth = halfHeight * shown;
    halfWidth *= 1 + 2 * kMargin;
    halfHeight *= 1 + 2 * kMargin;
    // View space looks down -z: the near plane is in front of the nearest point.
    const Matrix4 projection =
        Orthographic({mid.x - halfWidth, mid.y - halfHeight},
                     {mid.x + halfWidth, mid.y + halfHeight}, -hi.z - 0.1f, -lo.z + 0.1f);
    d.viewProjection = projection * view;

    // One draw a surface, opaque ones first.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < mesh.submeshes.size(); ++i) {
            MeshInstance instance;
            instance.model = model;
            MeshShading::NormalMatrix(model, instance.normal);
            Surface surface;
            if (!MeshShading::Submesh(mesh, i, icon.materials, nullptr, surface, instance.color,
                                      instance.marks, instance.unlit))
                continue;
            const bool blend = instance.color.a < 1.0f;
            if (blend != (pass == 1)) continue;
            MeshDraw draw;
            draw.mesh = &mesh;
            draw.submesh = static_cast<std::uint32_t>(i);
            draw.surface = surface;
            draw.blend = blend;
            draw.first = static_cast<std::uint32_t>(d.instances.size());
            draw.count = 1;
            d.meshes.push_back(draw);
            d.instances.push_back(instance);
        }
    return d;
}

}  // namespace gf
