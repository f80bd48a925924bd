#pragma once
// Shape generators and the shading pass behind MeshBuilder. Internal: no promises.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/mesh/Mesh.h"

namespace eng::mesh_internal {

// Unindexed triangles, three corners each, counter-clockwise seen from outside.
struct Soup {
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    void Add(Vec3 a, Vec2 ua, Vec3 b, Vec2 ub, Vec3 c, Vec2 uc) {
        positions.insert(positions.end(), {a, b, c});
        uvs.insert(uvs.end(), {ua, ub, uc});
    }
};

// --- 2D outlines ---
// Twice the signed area (positive when counter-clockwise).
float SignedArea2(const std::vector<Vec2>& polygon);
// Points of a closed (or open) Catmull-Rom curve through the control points.
std::vector<Vec2> CatmullRomClosed(const std::vector<Vec2>& points, int segmentsPerSpan);
// Open curve for lathe profiles; an end on the axis (x == 0) leaves it square to the axis.
std::vector<Vec2> CatmullRomProfile(const std::vector<Vec2>& points, int segmentsPerSpan);
// Drops repeated and collinear neighbours of a closed polygon.
std::vector<Vec2> CleanPolygon(const std::vector<Vec2>& polygon);
bool PolygonSelfIntersects(const std::vector<Vec2>& polygon);
// Ear clipping of a simple counter-clockwise polygon; false when no ear is left (not simple).
bool Triangulate(const std::vector<Vec2>& polygon, std::vector<uint32_t>& triangles);
// Moves each vertex of a counter-clockwise polygon inwards by `distance` (mitred).
std::vector<Vec2> Inset(const std::vector<Vec2>& polygon, float distance);

// --- shapes, in part-local coordinates ---
// Revolve and Extrude make every check before their first triangle: with `out` null they only
// check, and a shape they accept that way they always build.
// Spins a counter-clockwise (radius, y) profile round Y. An open profile is closed along the
// axis (ends off the axis get flat caps); `sweepDegrees` < 360 adds the two end faces.
bool Revolve(std::vector<Vec2> profile, bool closedLoop, int segments, float sweepDegrees,
             Soup* out, std::string& error);
// Box with corners rounded by `radius` (0 gives a plain box); `rings` steps per rounded edge.
void RoundedBox(Vec3 size, float radius, int rings, Soup& out);
// Extrudes a simple polygon along Z, centred on z = 0, with an optional rounded bevel.
bool Extrude(std::vector<Vec2> outline, float depth, float bevel, int bevelSegments, Soup* out,
             std::string& error);

// --- shading ---
// Computes normals (corners share a normal with neighbours whose faces bend less than
// `creaseDegrees`; 0 gives flat faces), welds equal corners and appends to `mesh` in `color`.
// Degenerate triangles are dropped.
void AppendShaded(const Soup& soup, float creaseDegrees, Vec4 color, Mesh& mesh);

}  // namespace eng::mesh_internal
