#pragma once
// One primitive of a model: its shape, size, colour, placement and shading. Parts come from the
// JSON part lists of model files (ParseMeshPart checks every field) or are filled in by code;
// MeshBuilder turns them into triangles.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace eng {

// The JSON names are "box", "roundedBox", "sphere", "capsule", "cylinder", "cone", "torus",
// "lathe" and "extrude".
enum class PartType { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus, Lathe, Extrude };

struct MeshPart {
    PartType type = PartType::Box;
    Vec4 color{1.0f};  // from "#RRGGBB"

    // --- placement, applied as scale, then rotation (Z, X, Y like Transform), then position ---
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // Euler degrees
    Vec3 scale{1.0f};     // a mirroring (negative) scale keeps the faces outward

    // --- shading ---
    // Smooth parts average normals across edges flatter than `crease` degrees; flat parts give
    // every triangle its own normal. Boxes default to flat, everything else to smooth.
    bool smooth = true;
    float crease = 60.0f;

    // --- dimensions (model units); which ones a type reads is listed in docs/engine-api.md ---
    Vec3 size{1.0f};            // box, roundedBox: full edge lengths
    float radius = 0.5f;        // roundedBox: corner radius; sphere, capsule, cylinder, cone; torus: ring
    float radiusTop = 0.5f;     // cylinder (frustum when it differs from radiusBottom)
    float radiusBottom = 0.5f;  // cylinder
    float height = 1.0f;        // capsule (total, caps included), cylinder, cone
    float squash = 1.0f;        // sphere: vertical factor
    float tube = 0.1f;          // torus: radius of the tube
    float arc = 360.0f;         // torus: swept angle in degrees, from +Z towards +X; capped when < 360
    std::vector<Vec2> profile;  // lathe: (radius, y) points, spun round the Y axis
    std::vector<Vec2> outline;  // extrude: (x, y) points of a simple polygon, extruded along Z
    float depth = 0.2f;         // extrude: thickness along Z, centred on z = 0
    float bevel = 0.0f;         // extrude: rounded edge width
    int bevelSegments = 2;      // extrude
    // lathe, extrude: the points are control points of a Catmull-Rom curve through them.
    bool curve = false;
    int curveSegments = 4;      // per control point span

    // --- tessellation ---
    // Parsed parts default to: 24 and 12; spheres 24 and 10; tori 28 and 10; rounded boxes 2 rings.
    int segments = 24;  // round the axis (round parts)
    int rings = 12;     // along the profile (sphere, capsule caps, torus tube); per edge (roundedBox)
};

// --- parsing ---
// Reads one element of a "parts" array. On a problem returns false and sets `error` to what is
// wrong, naming the field (the caller prefixes file and part index).
bool ParseMeshPart(const nlohmann::json& node, MeshPart& part, std::string& error);
// The JSON name of a type ("roundedBox").
std::string_view PartTypeName(PartType type);

}  // namespace eng
