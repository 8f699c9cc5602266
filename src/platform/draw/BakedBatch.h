// One batch of the draw list (instances of one submesh of one mesh) as a single piece of
// world-space geometry, kept from frame to frame. Drawn this way a batch is one plain call
// however many objects it holds: a software rasteriser runs an instanced call as one draw per
// instance, each with its own setup and its own hand-off between threads. Only the instances
// whose placement changed since the last frame are built again, so the renderer sends only
// those vertices; what an instance looks like (colour, hatching, outline) is kept apart, one
// small record a vertex, and written again only for the instances whose look changed.
// Pure geometry, no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/looks.h"

namespace gf {

// A vertex of a baked batch.
struct BakedVertex {
    Vector3 position;  // world space
    Vector3 normal;    // world space, of unit length
    Vector3 local;     // mesh space, where the surface patterns are laid
};

// What a vertex of a baked batch looks like: its instance's colour (a byte a channel, as the
// screen has it) and shading.
struct BakedLook {
    std::uint8_t color[4] = {};
    float marks = 0, inflate = 0, unlit = 0;
};

class BakedBatch {
  public:
    // What an Update changed.
    struct Changes {
        bool indices = false;         // the triangles are new (the count changed, or a mirror)
        std::size_t firstVertex = 0;  // vertices [firstVertex, firstVertex + vertexCount)
        std::size_t vertexCount = 0;  // were built again
        std::size_t firstLook = 0;    // looks [firstLook, firstLook + lookCount)
        std::size_t lookCount = 0;    // were painted again
        bool any() const { return indices || vertexCount > 0 || lookCount > 0; }
    };

    // Brings the geometry and the looks to `instances` of submesh `submesh` of `mesh`. A batch
    // handed a different mesh or submesh starts over.
    Changes Update(const MeshData& mesh, std::uint32_t submesh,
                   std::span<const MeshInstance> instances);

    const std::vector<BakedVertex>& vertices() const { return vertices_; }
    const std::vector<BakedLook>& looks() const { return looks_; }  // one a vertex
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t instanceCount() const { return models_.size(); }

  private:
    void Prepare(const MeshData& mesh, std::uint32_t submesh);
    void Build(std::size_t instance, const MeshInstance& in);
    void BuildIndices();
    void Paint(std::size_t instance, const MeshInstance& in);

    const MeshData* mesh_ = nullptr;
    std::uint32_t submesh_ = 0;
    std::vector<std::uint32_t> used_;       // the mesh's vertices the submesh uses
    std::vector<std::uint32_t> triangles_;  // the submesh's triangles, into used_
    std::vector<Matrix4> models_;           // what each instance was built from
    std::vector<bool> mirrored_;            // its placement turns it inside out
    std::vector<BakedLook> painted_;        // what each instance was painted with
    std::vector<BakedVertex> vertices_;
    std::vector<BakedLook> looks_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace gf
