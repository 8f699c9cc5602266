// Builds the game's procedural meshes a shape at a time: triangles go into any submesh in any
// order and are joined at the end. Pure geometry, no GL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/looks.h"

namespace gf {

class MeshBuilder {
  public:
    MeshBuilder(std::string name, int submeshes);

    std::uint32_t Vertex(Vector3 p, Vector3 n);
    void Triangle(int sub, std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A flat quad a-b-c-d (in order around its edge).
    void Quad(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d);
    // An axis-aligned box: the top face in `top` (none when -1), the bottom in `bottom` (none
    // when -1), the four walls in `side`.
    void Box(int top, int side, Vector3 centre, Vector3 size, int bottom);
    void Box(int top, int side, Vector3 centre, Vector3 size) {
        Box(top, side, centre, size, side);
    }
    // A slab whose outline is `profile` (x, z, going round once), from y0 to y1, its top
    // domed by `dome` at the centre. sideOf(i) picks the submesh of edge i (fat rims). It is
    // closed underneath too, flat: a closed mesh is drawn without its far faces.
    void Extrude(const std::vector<Vector2>& profile, float y0, float y1, float dome, int top,
                 const std::function<int(std::size_t)>& sideOf, bool smoothSides = true);
    // A round post along y from y0 to y1 at (x, z), `segments` sides, capped at both ends.
    void Cylinder(int sub, float x, float z, float radius, float y0, float y1, int segments);

    MeshData Finish();

  private:
    MeshData mesh_;
    std::vector<std::vector<std::uint32_t>> lists_;
};

}  // namespace gf
