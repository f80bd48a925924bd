/*
 * Wraps a point cloud in a convex hull with a limited number of corners. It starts from a
 * tetrahedron and keeps adding an outlying point, replacing the faces that point can see with new
 * ones around it. If the budget ends this early, the hull is scaled up about its centre to cover
 * the points left out. Input that is too small, straight or flat gives points without triangles.
 */
#include "platform/mesh/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace eng {

namespace {

// Corners run counterclockwise seen from outside, so the normal points outwards. Replaced faces
// are marked dead and stay in the vector, which keeps face indexes valid.
struct Face {
    uint32_t v[3];
    Vec3 normal;
    float offset;                  // normal . x == offset on the plane
    std::vector<uint32_t> outside; // points above the plane, assigned to this face
    bool alive = true;
};

float Above(const Face& f, Vec3 p) { return glm::dot(f.normal, p) - f.offset; }

Face MakeFace(const std::vector<Vec3>& pts, uint32_t a, uint32_t b, uint32_t c) {
    Face f;
    f.v[0] = a;
    f.v[1] = b;
    f.v[2] = c;
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0) the normal is +z; swapping b and c would turn it
    // round.
    const Vec3 n = glm::cross(pts[b] - pts[a], pts[c] - pts[a]);
    const float len = glm::length(n);
    // A face without area gets a zero normal and offset, so Above returns 0 for it and no point
    // counts as outside it.
    f.normal = len > 0.0f ? n / len : Vec3(0.0f);
    f.offset = glm::dot(f.normal, pts[a]);
    return f;
}

std::vector<Vec3> Distinct(std::span<const Vec3> points) {
    struct H {
        // Collisions merely cost time, because the set still compares the full keys.
        size_t operator()(const glm::ivec3& k) const {
            return static_cast<size_t>(k.x) * 73856093u ^ static_cast<size_t>(k.y) * 19349663u ^
                   static_cast<size_t>(k.z) * 83492791u;
        }
    };
    float extent = 0.0f;
    for (Vec3 p : points) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    // Cells scale with the input: an extent of 2 gives a grid of 500000, so cells are 0.000002
    // wide and keys stay within about a million, well inside an int.
    const float grid = extent > 0.0f ? 1e6f / extent : 1.0f;
    std::unordered_set<glm::ivec3, H> seen;
    std::vector<Vec3> out;
    for (Vec3 p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        const glm::ivec3 k(std::lround(p.x * grid), std::lround(p.y * grid), std::lround(p.z * grid));
        // The first point in a cell is kept with its exact coordinates, not snapped to the grid.
        if (seen.insert(k).second) out.push_back(p);
    }
    return out;
}

// Farthest-point sampling: a well-spread subset for inputs without volume.
std::vector<Vec3> Spread(const std::vector<Vec3>& pts, size_t budget) {
    if (pts.size() <= budget) return pts;
    std::vector<Vec3> out{pts[0]};
    std::vector<float> dist(pts.size(), std::numeric_limits<float>::max());
    while (out.size() < budget) {
        size_t best = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            // dist holds the distance to the nearest chosen point, so comparing with the newest
            // one is enough. For x = 0, 1, 2, 3, 10 and a budget of 4, the picks are 0, 10, 3, 1.
            dist[i] = std::min(dist[i], glm::length(pts[i] - out.back()));
            if (dist[i] > dist[best]) best = i;
        }
        out.push_back(pts[best]);
    }
    return out;
}

}  // namespace

HullShape ConvexHullShape(std::span<const Vec3> input, int maxPoints) {
    // A solid needs four corners, so a smaller maxPoints is raised to 4.
    const size_t budget = static_cast<size_t>(std::max(4, maxPoints));
    const std::vector<Vec3> pts = Distinct(input);
    HullShape shape;
    if (pts.size() < 4) {
        shape.points = pts;
        return shape;
    }
    float extent = 0.0f;
    for (Vec3 p : pts) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    // The tolerance follows the size of the shape: 0.00001 for an extent of 1.
    const float eps = 1e-5f * std::max(extent, 1e-12f);

    // Initial tetrahedron from extreme points.
    uint32_t ext[6] = {0, 0, 0, 0, 0, 0};
    for (uint32_t i = 0; i < pts.size(); ++i) {
        for (int a = 0; a < 3; ++a) {
            // Slots 2a and 2a + 1 hold the lowest and highest point on axis a.
            if (pts[i][a] < pts[ext[2 * a]][a]) ext[2 * a] = i;
            if (pts[i][a] > pts[ext[2 * a + 1]][a]) ext[2 * a + 1] = i;
        }
    }
    uint32_t i0 = 0, i1 = 0;
    float best = -1.0f;
    for (uint32_t a : ext)
        for (uint32_t b : ext)
            if (float d = glm::length(pts[a] - pts[b]); d > best) best = d, i0 = a, i1 = b;
    uint32_t i2 = 0;
    best = -1.0f;
    // The points are distinct, so some axis has two different extremes and this length is not
    // zero.
    const Vec3 dir = glm::normalize(pts[i1] - pts[i0]);
    for (uint32_t i = 0; i < pts.size(); ++i) {
        const Vec3 d = pts[i] - pts[i0];
        // Removing the part along dir leaves the distance from the line through i0 and i1.
        if (float dist = glm::length(d - dir * glm::dot(d, dir)); dist > best) best = dist, i2 = i;
    }
    // The points lie on a line, so there is no face to build; the same happens below when they lie
    // in a plane.
    if (best <= eps) {
        shape.points = Spread(pts, budget);
        return shape;
    }
    const Vec3 planeN = glm::normalize(glm::cross(pts[i1] - pts[i0], pts[i2] - pts[i0]));
    uint32_t i3 = 0;
    best = -1.0f;
    for (uint32_t i = 0; i < pts.size(); ++i)
        if (float dist = std::fabs(glm::dot(pts[i] - pts[i0], planeN)); dist > best) best = dist, i3 = i;
    if (best <= eps) {
        shape.points = Spread(pts, budget);
        return shape;
    }

    std::vector<Face> faces;
    // Swapping two corners flips the base so that i3 is behind it. The other three faces run along
    // its edges in the opposite direction, so their normals point outwards too.
    if (glm::dot(pts[i3] - pts[i0], planeN) > 0.0f) std::swap(i1, i2);  // i3 below (i0,i1,i2)
    faces.push_back(MakeFace(pts, i0, i1, i2));
    faces.push_back(MakeFace(pts, i0, i3, i1));
    faces.push_back(MakeFace(pts, i1, i3, i2));
    faces.push_back(MakeFace(pts, i2, i3, i0));

    auto assign = [&](uint32_t p, size_t firstFace) {
        // A point goes to the face it stands farthest above, so it sits in one list at most. A
        // point not more than eps above a face is dropped as covered.
        size_t bestFace = SIZE_MAX;
        float bestDist = eps;
        for (size_t f = firstFace; f < faces.size(); ++f) {
            if (!faces[f].alive) continue;
            if (float d = Above(faces[f], pts[p]); d > bestDist) bestDist = d, bestFace = f;
        }
        if (bestFace != SIZE_MAX) faces[bestFace].outside.push_back(p);
    };
    for (uint32_t i = 0; i < pts.size(); ++i)
        if (i != i0 && i != i1 && i != i2 && i != i3) assign(i, 0);

    const Vec3 inner = (pts[i0] + pts[i1] + pts[i2] + pts[i3]) * 0.25f;  // inside every later hull
    size_t vertexCount = 4;
    while (vertexCount < budget) {
        // Take the point that stands out most relative to its face's distance from the centre:
        // that is what the final growth about the centre has to make up for, so thin parts of a
        // shape (where a small bump needs a large factor) get their points first.
        size_t faceIndex = SIZE_MAX;
        uint32_t apex = 0;
        float far = 0.0f;
        for (size_t f = 0; f < faces.size(); ++f) {
            if (!faces[f].alive) continue;
            // A point 0.1 above a face 0.2 from the centre scores 0.5 and beats one 0.3 above a
            // face 2 away, which scores 0.15. The eps floor avoids dividing by zero.
            const float reach = std::max(faces[f].offset - glm::dot(faces[f].normal, inner), eps);
            for (uint32_t p : faces[f].outside)
                if (float d = Above(faces[f], pts[p]) / reach; d > far) far = d, faceIndex = f, apex = p;
        }
        // No point is waiting outside a face, so the hull is done below its budget.
        if (faceIndex == SIZE_MAX) break;

        std::vector<size_t> visible;
        for (size_t f = 0; f < faces.size(); ++f)
            if (faces[f].alive && Above(faces[f], pts[apex]) > eps) visible.push_back(f);
        // Horizon: edges of visible faces whose twin belongs to a hidden face.
        std::vector<std::pair<uint32_t, uint32_t>> edges;
        for (size_t f : visible)
            for (int k = 0; k < 3; ++k) edges.emplace_back(faces[f].v[k], faces[f].v[(k + 1) % 3]);
        std::vector<uint32_t> orphans;
        for (size_t f : visible) {
            faces[f].alive = false;
            orphans.insert(orphans.end(), faces[f].outside.begin(), faces[f].outside.end());
            faces[f].outside.clear();
        }
        const size_t firstNew = faces.size();
        for (auto [a, b] : edges) {
            // An edge between two visible faces is listed in both directions, a horizon edge in
            // one. For visible faces (0,1,2) and (0,2,3), edge 0-2 drops out and the other four
            // edges each get a new face. Keeping the order a, b keeps the normals outwards.
            const bool inner = std::find(edges.begin(), edges.end(), std::pair{b, a}) != edges.end();
            if (!inner) faces.push_back(MakeFace(pts, a, b, apex));
        }
        ++vertexCount;
        // Orphans are tested against the new faces only. One that is above none of them is dropped
        // here, but the growth step below still counts it.
        for (uint32_t p : orphans)
            if (p != apex) assign(p, firstNew);
    }

    // Collect the corners and remap the faces onto them.
    std::vector<uint32_t> remap(pts.size(), UINT32_MAX);
    for (const Face& f : faces) {
        if (!f.alive) continue;
        for (uint32_t v : f.v) {
            // A corner gets its number the first time a live face uses it, so faces share points
            // and points without a live face are left out.
            if (remap[v] == UINT32_MAX) {
                remap[v] = static_cast<uint32_t>(shape.points.size());
                shape.points.push_back(pts[v]);
            }
            shape.triangles.push_back(remap[v]);
        }
    }

    // Grow about the centre until every input point is inside (points dropped by the budget
    // may stand slightly outside the simplified hull).
    Vec3 center(0.0f);
    for (Vec3 p : shape.points) center += p;
    center /= static_cast<float>(shape.points.size());
    float grow = 1.0f;
    for (const Face& f : faces) {
        if (!f.alive) continue;
        // The factor is the point's distance along the normal over the face's. A face 2 from the
        // centre and a point at 2.5 need 1.25, and the largest factor found serves the whole hull.
        const float inner = glm::dot(f.normal, pts[f.v[0]] - center);
        if (inner <= eps) continue;
        for (Vec3 p : pts) grow = std::max(grow, glm::dot(f.normal, p - center) / inner);
    }
    if (grow > 1.0f) {
        grow *= 1.0f + 1e-6f;  // keep points that were on a face inside after rounding
        // Moving points about one centre leaves the triangle indexes and face directions as they
        // were.
        for (Vec3& p : shape.points) p = center + (p - center) * grow;
    }
    return shape;
}

std::vector<Vec3> ConvexHull(std::span<const Vec3> points, int maxPoints) {
    return ConvexHullShape(points, maxPoints).points;
}

std::vector<Vec3> ConvexHull(const Mesh& mesh, int maxPoints) {
    std::vector<Vec3> positions;
    positions.reserve(mesh.vertices.size());
    // Vertices are taken whether or not a triangle uses them, so a stray vertex also widens the
    // hull.
    for (const Vertex& v : mesh.vertices) positions.push_back(v.position);
    return ConvexHull(positions, maxPoints);
}

}  // namespace eng
