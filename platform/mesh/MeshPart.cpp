/*
 * Turns one JSON object into a checked MeshPart, or stops at the first problem with a message that
 * names the field. The type is settled first, because it decides which field names are allowed,
 * which are required and which defaults apply. After that come the fields shared by all types,
 * then the dimensions of the chosen shape, then the curve settings of lathes and extrusions. Small
 * readers each fetch one field, test its JSON type and range, and fill the error text themselves,
 * so the parser only has to pass their failure on. They expect the field to be present: required
 * ones are checked up front, optional ones are guarded by contains.
 */
#include "platform/mesh/MeshPart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

using nlohmann::json;

// Indexed by the numeric value of PartType, both when parsing a name and when printing one, so the
// order here must match the enum. A new type needs its name at the same position in both.
constexpr std::array<std::string_view, 9> kTypeNames = {
    "box", "roundedBox", "sphere", "capsule", "cylinder", "cone", "torus", "lathe", "extrude"};

// Fields every part may carry.
constexpr std::array<std::string_view, 9> kCommonFields = {
    "type", "name", "color", "position", "rotation", "scale", "smooth", "crease", "segments"};

// Outlines are triangulated by ear clipping (quadratic or worse): bound the work a file can ask for.
constexpr size_t kMaxPoints = 256;
// Limits control points times segments per span, since the curve multiplies the points that reach
// the triangulation. 64 points at 32 segments give 2048 and pass; 65 points give 2080 and are
// refused.
constexpr size_t kMaxCurvePoints = 2048;

// Field names a type accepts beyond the common ones. The views point at string literals, so they
// stay valid after the lists are copied or returned.
struct TypeFields {
    std::vector<std::string_view> required;
    std::vector<std::string_view> optional;
};

// Lists the type's own fields; whatever is absent from here and from kCommonFields is refused by
// the parser, so a new field must be added here before it can be read. The cylinder's radii are
// all optional because either "radius" or both end radii will do, a choice these lists can't
// express; the parser's cylinder case tests it.
TypeFields FieldsOf(PartType type) {
    switch (type) {
        case PartType::Box: return {{"size"}, {}};
        case PartType::RoundedBox: return {{"size", "radius"}, {"rings"}};
        case PartType::Sphere: return {{"radius"}, {"squash", "rings"}};
        case PartType::Capsule: return {{"radius", "height"}, {"rings"}};
        case PartType::Cylinder: return {{"height"}, {"radius", "radiusTop", "radiusBottom"}};
        case PartType::Cone: return {{"radius", "height"}, {}};
        case PartType::Torus: return {{"radius", "tube"}, {"arc", "rings"}};
        case PartType::Lathe: return {{"profile"}, {"curve", "curveSegments"}};
        case PartType::Extrude:
            return {{"outline", "depth"}, {"bevel", "bevelSegments", "curve", "curveSegments"}};
    }
    return {};
}

// The key must exist, because at() throws when it is missing. `out` is already overwritten when
// the finite check fails, so callers must not use it after false.
bool ReadFloat(const json& node, std::string_view key, float& out, std::string& error) {
    const json& v = node.at(std::string(key));
    if (!v.is_number()) {
        error = "field \"" + std::string(key) + "\" must be a number";
        return false;
    }
    // The finite test comes after narrowing to float: 1e39 is a valid JSON number but too large
    // for a float, and would otherwise reach the geometry as infinity.
    out = v.get<float>();
    if (!std::isfinite(out)) {
        error = "field \"" + std::string(key) + "\" is not finite";
        return false;
    }
    return true;
}

// Zero is refused along with negative values, so this suits lengths that would collapse the shape
// at 0. Fields where 0 is meaningful go through ReadFloat with their own range test.
bool ReadPositive(const json& node, std::string_view key, float& out, std::string& error) {
    if (!ReadFloat(node, key, out, error)) return false;
    if (out <= 0.0f) {
        error = "field \"" + std::string(key) + "\" must be greater than 0";
        return false;
    }
    return true;
}

// Both limits are inclusive. A number written as 3.0 is refused, because JSON parsing stores it as
// floating point. The range is compared as long long before narrowing, so a value too big for int
// can't wrap round into the allowed range.
bool ReadInt(const json& node, std::string_view key, int lo, int hi, int& out, std::string& error) {
    const json& v = node.at(std::string(key));
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
        error = "field \"" + std::string(key) + "\" must be a whole number from " +
                std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    out = v.get<int>();
    return true;
}

bool ReadBool(const json& node, std::string_view key, bool& out, std::string& error) {
    const json& v = node.at(std::string(key));
    if (!v.is_boolean()) {
        error = "field \"" + std::string(key) + "\" must be true or false";
        return false;
    }
    out = v.get<bool>();
    return true;
}

// A wrong shape and a non-finite component share one message. `out` may hold the bad values in the
// second case.
bool ReadVec3(const json& node, std::string_view key, Vec3& out, std::string& error) {
    const json& v = node.at(std::string(key));
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() &&
        v[2].is_number()) {
        out = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        if (std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z)) return true;
    }
    error = "field \"" + std::string(key) + "\" must be an array of 3 numbers";
    return false;
}

// Needs at least three points, the fewest that enclose an area, and checks the upper limit before
// copying anything. On failure `out` keeps the points read so far. Only the count, the form and
// finiteness are tested here; the sign of x matters to lathes alone and is checked by their case.
bool ReadPoints(const json& node, std::string_view key, std::vector<Vec2>& out,
                std::string& error) {
    const json& v = node.at(std::string(key));
    const std::string name(key);
    if (!v.is_array() || v.size() < 3 || v.size() > kMaxPoints) {
        error = "field \"" + name + "\" must be an array of 3 to " + std::to_string(kMaxPoints) + " [x, y] points";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        const json& p = v[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            error = "field \"" + name + "\": point " + std::to_string(i) + " must be [x, y]";
            return false;
        }
        out.emplace_back(p[0].get<float>(), p[1].get<float>());
        if (!std::isfinite(out.back().x) || !std::isfinite(out.back().y)) {
            error = "field \"" + name + "\": point " + std::to_string(i) + " is not finite";
            return false;
        }
    }
    return true;
}

// Accepts exactly '#' and six hex digits in either case, and sets alpha to 1. "#FF8000" gives 255,
// 128 and 0, so about (1.0, 0.502, 0.0). `out` is written only on success.
bool ParseHexColor(const json& v, Vec4& out) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#') return false;
    // Returns -1 for anything that is not a hex digit, which the caller tests before combining the
    // two digits.
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hex(s[1 + 2 * i]);
        const int lo = hex(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        rgb[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Vec4(rgb[0], rgb[1], rgb[2], 1.0f);
    return true;
}

bool Contains(const std::vector<std::string_view>& list, std::string_view key) {
    for (std::string_view k : list)
        if (k == key) return true;
    return false;
}

}  // namespace

// The cast is used as an index without a range check, so `type` must be one of the enumerators.
// The returned view refers to a literal and does not expire.
std::string_view PartTypeName(PartType type) { return kTypeNames[static_cast<size_t>(type)]; }

// The part is reset first, so nothing from an earlier parse survives. On failure it is left partly
// filled and should be discarded; `error` is written only on failure.
bool ParseMeshPart(const json& node, MeshPart& part, std::string& error) {
    part = MeshPart{};
    if (!node.is_object()) {
        error = "must be an object";
        return false;
    }
    if (!node.contains("type")) {
        error = "missing field \"type\"";
        return false;
    }
    // `node` is const, so operator[] can't insert a missing key and requires it to exist. That is
    // why each use of it follows a contains test.
    const json& typeNode = node["type"];
    bool known = false;
    if (typeNode.is_string()) {
        for (size_t i = 0; i < kTypeNames.size(); ++i) {
            if (typeNode.get_ref<const std::string&>() == kTypeNames[i]) {
                part.type = static_cast<PartType>(i);
                known = true;
            }
        }
    }
    if (!known) {
        error = "unknown part type " + typeNode.dump() +
                " (expected box, roundedBox, sphere, capsule, cylinder, cone, torus, lathe or "
                "extrude)";
        return false;
    }

    const TypeFields fields = FieldsOf(part.type);
    // A misspelt optional field would silently fall back to its default: refuse it.
    for (const auto& [key, value] : node.items()) {
        // The lists depend on the type, so a field that is valid elsewhere can still be refused:
        // "tube" passes for a torus but not for a box.
        bool allowed = Contains(fields.required, key) || Contains(fields.optional, key);
        for (std::string_view k : kCommonFields) allowed = allowed || k == key;
        if (!allowed) {
            error = "unknown field \"" + key + "\" for a " + std::string(PartTypeName(part.type));
            return false;
        }
    }
    // Later code reads these fields without testing for them again, and the readers' at() would
    // throw if one were missing.
    for (std::string_view key : fields.required) {
        if (!node.contains(std::string(key))) {
            error = "missing field \"" + std::string(key) + "\"";
            return false;
        }
    }
    // Colour is in the common list, which only permits a field, so its presence has to be demanded
    // separately.
    if (!node.contains("color")) {
        error = "missing field \"color\"";
        return false;
    }
    if (!ParseHexColor(node["color"], part.color)) {
        error = "bad colour " + node["color"].dump() + " (expected \"#RRGGBB\")";
        return false;
    }
    // Only the JSON type of the name is checked; MeshPart has no member to hold it.
    if (node.contains("name") && !node["name"].is_string()) {
        error = "field \"name\" must be a string";
        return false;
    }

    // Placement and shading.
    if (node.contains("position") && !ReadVec3(node, "position", part.position, error)) return false;
    if (node.contains("rotation") && !ReadVec3(node, "rotation", part.rotation, error)) return false;
    // A single number scales all axes alike, so 2 means the same as [2, 2, 2].
    if (node.contains("scale")) {
        if (node["scale"].is_number()) {
            float s = 0.0f;
            if (!ReadFloat(node, "scale", s, error)) return false;
            part.scale = Vec3(s);
        } else if (!ReadVec3(node, "scale", part.scale, error)) {
            return false;
        }
        // Zero would flatten the part. Negative factors pass, since they mirror it.
        if (part.scale.x == 0.0f || part.scale.y == 0.0f || part.scale.z == 0.0f) {
            error = "field \"scale\" must not be 0 on any axis";
            return false;
        }
    }
    // The default depends on the type, so it is set before "smooth" is read and an explicit value
    // wins.
    part.smooth = part.type != PartType::Box;
    if (node.contains("smooth") && !ReadBool(node, "smooth", part.smooth, error)) return false;
    if (node.contains("crease")) {
        if (!ReadFloat(node, "crease", part.crease, error)) return false;
        if (part.crease < 0.0f || part.crease > 180.0f) {
            error = "field \"crease\" must be from 0 to 180 degrees";
            return false;
        }
    }
    // Defaults sized for items about 110 pixels across: smooth at that size, no finer.
    if (part.type == PartType::Torus) {
        // These per-type defaults must come before "segments" and "rings" are read, or they would
        // overwrite the values from the file.
        part.segments = 28;
        part.rings = 10;
    }
    if (part.type == PartType::Sphere) part.rings = 10;
    if (part.type == PartType::RoundedBox) part.rings = 2;
    if (node.contains("segments") && !ReadInt(node, "segments", 3, 256, part.segments, error))
        return false;
    // The lower limit of 1 fits rounded boxes and capsules; spheres and tori raise it in their own
    // cases below. Types without rings can't get here with the field, as the name check has
    // refused it.
    if (node.contains("rings") && !ReadInt(node, "rings", 1, 128, part.rings, error)) return false;

    // Dimensions.
    switch (part.type) {
        case PartType::Box:
        case PartType::RoundedBox:
            if (!ReadVec3(node, "size", part.size, error)) return false;
            if (part.size.x <= 0.0f || part.size.y <= 0.0f || part.size.z <= 0.0f) {
                error = "field \"size\" must be greater than 0 on every axis";
                return false;
            }
            if (part.type == PartType::RoundedBox) {
                if (!ReadPositive(node, "radius", part.radius, error)) return false;
                // Two opposite corners share each edge, so the radius can take at most half of the
                // shortest one. A size of (1, 0.4, 2) allows up to 0.2, where the rounding meets
                // in the middle.
                const float half = std::min({part.size.x, part.size.y, part.size.z}) * 0.5f;
                if (part.radius > half) {
                    error = "field \"radius\" must not exceed half the smallest size";
                    return false;
                }
            }
            break;
        case PartType::Sphere:
            if (!ReadPositive(node, "radius", part.radius, error)) return false;
            if (node.contains("squash") && !ReadPositive(node, "squash", part.squash, error))
                return false;
            if (part.rings < 2) {
                error = "field \"rings\" must be at least 2 for a sphere";
                return false;
            }
            break;
        case PartType::Capsule:
            if (!ReadPositive(node, "radius", part.radius, error)) return false;
            if (!ReadPositive(node, "height", part.height, error)) return false;
            // Height includes both caps, each one radius tall. With radius 0.5 the least height is
            // 1.0, which leaves no straight section between the caps.
            if (part.height < 2.0f * part.radius) {
                error = "field \"height\" (the total height) must be at least twice \"radius\"";
                return false;
            }
            break;
        case PartType::Cylinder: {
            if (!ReadPositive(node, "height", part.height, error)) return false;
            const bool hasRadius = node.contains("radius");
            if (hasRadius && !ReadPositive(node, "radius", part.radius, error)) return false;
            // "radius" fills both ends before the end radii are read, so either can override it:
            // radius 0.5 with radiusTop 0.2 gives 0.2 above and 0.5 below. Without "radius" this
            // copies the default, which the next check allows only if both ends are about to be
            // replaced.
            part.radiusTop = part.radiusBottom = part.radius;
            if (!hasRadius && (!node.contains("radiusTop") || !node.contains("radiusBottom"))) {
                error = "missing field \"radius\" (or both \"radiusTop\" and \"radiusBottom\")";
                return false;
            }
            // Each key is paired with the member it fills, so both ends get the same test. Zero is
            // accepted here, as one end may close to a point.
            for (auto [key, out] : {std::pair{"radiusTop", &part.radiusTop},
                                    std::pair{"radiusBottom", &part.radiusBottom}}) {
                if (!node.contains(key)) continue;
                if (!ReadFloat(node, key, *out, error)) return false;
                if (*out < 0.0f) {
                    error = "field \"" + std::string(key) + "\" must not be negative";
                    return false;
                }
            }
            if (part.radiusTop <= 0.0f && part.radiusBottom <= 0.0f) {
                error = "a cylinder needs a radius greater than 0 at one end at least";
                return false;
            }
            break;
        }
        case PartType::Cone:
            if (!ReadPositive(node, "radius", part.radius, error)) return false;
            if (!ReadPositive(node, "height", part.height, error)) return false;
            break;
        case PartType::Torus:
            if (!ReadPositive(node, "radius", part.radius, error)) return false;
            if (!ReadPositive(node, "tube", part.tube, error)) return false;
            // The hole's inner radius is radius minus tube, so equality would already shrink it to
            // nothing.
            if (part.tube >= part.radius) {
                error = "field \"tube\" must be smaller than \"radius\"";
                return false;
            }
            if (node.contains("arc")) {
                if (!ReadFloat(node, "arc", part.arc, error)) return false;
                if (part.arc <= 0.0f || part.arc > 360.0f) {
                    error = "field \"arc\" must be more than 0 and at most 360 degrees";
                    return false;
                }
            }
            if (part.rings < 3) {
                error = "field \"rings\" must be at least 3 for a torus";
                return false;
            }
            break;
        case PartType::Lathe:
            if (!ReadPoints(node, "profile", part.profile, error)) return false;
            // x is the distance from the axis. Zero is fine and puts the point on the axis.
            for (size_t i = 0; i < part.profile.size(); ++i) {
                if (part.profile[i].x < 0.0f) {
                    error = "field \"profile\": point " + std::to_string(i) +
                            " has a negative radius";
                    return false;
                }
            }
            break;
        case PartType::Extrude:
            if (!ReadPoints(node, "outline", part.outline, error)) return false;
            if (!ReadPositive(node, "depth", part.depth, error)) return false;
            if (node.contains("bevel")) {
                if (!ReadFloat(node, "bevel", part.bevel, error)) return false;
                // The bevel takes its width from both the front and the back, so depth 0.2 allows
                // at most 0.1.
                if (part.bevel < 0.0f || 2.0f * part.bevel > part.depth) {
                    error = "field \"bevel\" must be from 0 to half of \"depth\"";
                    return false;
                }
            }
            if (node.contains("bevelSegments") &&
                !ReadInt(node, "bevelSegments", 1, 16, part.bevelSegments, error))
                return false;
            break;
    }
    // Runs after the switch because the limit below needs the number of points already read.
    if ((part.type == PartType::Lathe || part.type == PartType::Extrude)) {
        if (node.contains("curve") && !ReadBool(node, "curve", part.curve, error)) return false;
        if (node.contains("curveSegments") &&
            !ReadInt(node, "curveSegments", 1, 32, part.curveSegments, error))
            return false;
        const size_t points = part.type == PartType::Lathe ? part.profile.size() : part.outline.size();
        // Applies only when the curve is on, since curveSegments has no effect on the point count
        // otherwise. At the default of 4 segments even 256 points give just 1024, so only a raised
        // curveSegments can fail here.
        if (part.curve && points * static_cast<size_t>(part.curveSegments) > kMaxCurvePoints) {
            error = "too many curve points (points x \"curveSegments\" must not exceed " +
                    std::to_string(kMaxCurvePoints) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace eng
