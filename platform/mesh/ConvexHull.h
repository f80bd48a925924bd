#pragma once
// Convex hulls for colliders: the hull of a point set (quickhull), simplified to a point
// budget by keeping the points that stand out most, then grown just enough about its centre
// that it still contains every input point (a collider never lets a visible vertex poke out).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/mesh/Mesh.h"

namespace eng {

struct HullShape {
    std::vector<Vec3> points;         // at most the budget
    std::vector<uint32_t> triangles;  // into points, counter-clockwise from outside; empty when flat
};

// --- hulls ---
// The simplified hull's corner points (what a convex collider takes). Flat, collinear or
// tiny inputs (fewer than 4 points that span a volume) give their distinct points, at most
// `maxPoints` of them, well spread. `maxPoints` below 4 counts as 4.
std::vector<Vec3> ConvexHull(std::span<const Vec3> points, int maxPoints = 64);
std::vector<Vec3> ConvexHull(const Mesh& mesh, int maxPoints = 64);
// The same hull with its faces.
HullShape ConvexHullShape(std::span<const Vec3> points, int maxPoints = 64);

}  // namespace eng
