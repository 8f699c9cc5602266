// A mesh on a soft body: the mesh is fitted to the body's rest lattice (turned to lie along the
// body's long side, then stretched to cover it), and while the body wobbles each mesh vertex
// follows the lattice points near it.
//
// The lattice is what the game sizes (the body's footprint); the meshes it is handed are about
// one unit across, so this is where a mesh three units long on the ground gets its length.
// Pure geometry, no GL.
#pragma once

#include <vector>

#include "platform/looks.h"
#include "platform/math.h"

namespace gf {

class SoftMesh {
  public:
    // Mesh space to the body's local space. An empty lattice leaves the mesh as it is.
    static Matrix4 Fit(const MeshData& mesh, const std::vector<Vector3>& restLattice);

    // The mesh in world space, bent: `meshToWorld` places the rest shape, `restLattice` is in
    // the body's local space, `bentLattice` the same points where the body has them now, in
    // world space (localToWorld maps the one onto the other when the body is at rest).
    // False, leaving `out` alone, when the two lattices do not match.
    static bool Bend(const MeshData& mesh, const Matrix4& meshToWorld, const Matrix4& localToWorld,
                     const std::vector<Vector3>& restLattice,
                     const std::vector<Vector3>& bentLattice, std::vector<MeshVertex>& out);
};

}  // namespace gf
