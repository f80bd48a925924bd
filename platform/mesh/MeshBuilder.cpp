/*
 * Turns part descriptions into one shaded mesh, either part by part from code or from a JSON
 * document. Text is parsed by ReadText, checked by ReadJson into a recipe, and made into triangles
 * by Build, which runs a fresh builder through Add, Fit and Take. Shape is the one place that
 * picks the geometry for a part type: Check calls it without a soup and Add with one, so both
 * refuse the same parts. Failures travel back as text in `error`, each level putting its own
 * context in front.
 */
#include "platform/mesh/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/mesh/MeshGeometry_internal.h"

namespace eng {

namespace {

using namespace mesh_internal;
constexpr float kPi = 3.14159265358979f;

// Points on a circle from `fromDeg` to `toDeg`, both ends included, so 2 steps give 3 points:
// radius 1 from -90 to 90 gives about (0,-1), (1,0), (0,1). `squash` scales only the height.
// `steps` must be above 0, as it divides.
std::vector<Vec2> Arc(Vec2 center, float radius, float fromDeg, float toDeg, int steps,
                      float squash = 1.0f) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps) * kPi / 180.0f;
        out.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a) * squash);
    }
    return out;
}

// Part-local triangles before placement; with `soup` null only the checks that can refuse the part.
bool Shape(const MeshPart& p, Soup* soup, std::string& error) {
    switch (p.type) {
        case PartType::Box:
            if (soup) RoundedBox(p.size, 0.0f, 1, *soup);
            return true;
        case PartType::RoundedBox:
            if (soup) RoundedBox(p.size, p.radius, std::max(1, p.rings), *soup);
            return true;
        case PartType::Sphere:
            return Revolve(Arc({0, 0}, p.radius, -90, 90, p.rings, p.squash), false, p.segments,
                           360, soup, error);
        case PartType::Capsule: {
            // The rings are shared between the two caps, with at least 2 steps each so that a cap
            // stays round.
            const int capRings = std::max(2, p.rings / 2);
            const float c = p.height * 0.5f - p.radius;
            std::vector<Vec2> profile = Arc({0, -c}, p.radius, -90, 0, capRings);
            const std::vector<Vec2> top = Arc({0, c}, p.radius, 0, 90, capRings);
            // The jump from the lower arc's end to the upper arc's start makes the straight wall:
            // height 2 and radius 0.5 give c = 0.5, a wall from y = -0.5 to 0.5. With c = 0 both
            // arcs meet in the same point, so the second copy is left out.
            profile.insert(profile.end(), top.begin() + (c <= 0.0f ? 1 : 0), top.end());
            return Revolve(profile, false, p.segments, 360, soup, error);
        }
        case PartType::Cylinder: {
            const float h = p.height * 0.5f;
            // The profile starts and ends on the axis, so the flat top and bottom come out of the
            // same sweep as the side.
            return Revolve({{0, -h}, {p.radiusBottom, -h}, {p.radiusTop, h}, {0, h}}, false,
                           p.segments, 360, soup, error);
        }
        case PartType::Cone: {
            const float h = p.height * 0.5f;
            return Revolve({{0, -h}, {p.radius, -h}, {0, h}}, false, p.segments, 360, soup, error);
        }
        case PartType::Torus: {
            std::vector<Vec2> tube = Arc({p.radius, 0}, p.tube, 0, 360, p.rings);
            // The point at 360 degrees repeats the one at 0, and a closed loop joins its last
            // point to its first by itself.
            tube.pop_back();
            return Revolve(tube, true, p.segments, p.arc, soup, error);
        }
        case PartType::Lathe: {
            const std::vector<Vec2> profile =
                p.curve ? CatmullRomProfile(p.profile, p.curveSegments) : p.profile;
            return Revolve(profile, false, p.segments, 360, soup, error);
        }
        case PartType::Extrude: {
            const std::vector<Vec2> outline =
                p.curve ? CatmullRomClosed(p.outline, p.curveSegments) : p.outline;
            return Extrude(outline, p.depth, p.bevel, p.bevelSegments, soup, error);
        }
    }
    error = "unknown part type";
    return false;
}

}  // namespace

bool MeshBuilder::Check(const MeshPart& part, std::string& error) { return Shape(part, nullptr, error); }

bool MeshBuilder::Add(const MeshPart& part, std::string& error) {
    // The triangles go into a local soup first, so a refused part leaves the mesh and the part
    // count as they were.
    Soup soup;
    if (!Shape(part, &soup, error)) return false;

    // Unity's order: Z, then X, then Y.
    const Vec3 r = glm::radians(part.rotation);
    // Each call multiplies on the right, so a point meets these in reverse: scaled first, then
    // rotated, moved last.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), part.position);
    m = glm::rotate(m, r.y, Vec3(0, 1, 0));
    m = glm::rotate(m, r.x, Vec3(1, 0, 0));
    m = glm::rotate(m, r.z, Vec3(0, 0, 1));
    m = glm::scale(m, part.scale);
    for (Vec3& p : soup.positions) p = Vec3(m * Vec4(p, 1.0f));
    // A mirroring scale turns the winding inside out; turn it back.
    if (part.scale.x * part.scale.y * part.scale.z < 0.0f) {
        // Scale (-1, 1, 1) has product -1 and lands here; (-1, -1, 1) has product 1, is only a
        // half turn, and does not. The uvs swap along so that they stay with their corners.
        for (size_t t = 0; t + 2 < soup.positions.size(); t += 3) {
            std::swap(soup.positions[t + 1], soup.positions[t + 2]);
            std::swap(soup.uvs[t + 1], soup.uvs[t + 2]);
        }
    }
    // A crease of 0 asks for flat shading, where a corner takes its own face's normal.
    AppendShaded(soup, part.smooth ? part.crease : 0.0f, part.color, mesh_);
    mesh_.MarkChanged();
    ++partCount_;
    return true;
}

// Relies on the bounds being current, which Add's MarkChanged sees to. A 2 x 4 x 1 mesh fitted to
// 1 gets k = 0.25 and becomes 0.5 x 1 x 0.25. One positive factor for all axes keeps the normals
// right, so they are not touched.
void MeshBuilder::Fit(float size) {
    if (mesh_.vertices.empty()) return;
    const Bounds b = mesh_.bounds();
    const Vec3 extent = b.extents * 2.0f;
    const float largest = std::max({extent.x, extent.y, extent.z});
    // With all vertices in one point there is no extent to scale by, and the division below would
    // be by zero.
    if (largest <= 0.0f) return;
    const float k = size / largest;
    for (Vertex& v : mesh_.vertices) v.position = (v.position - b.center) * k;
    mesh_.MarkChanged();
}

Mesh MeshBuilder::Take() {
    Mesh out = std::move(mesh_);
    // Moving empties the vectors but only copies the bounds and version, so a new mesh is assigned
    // to clear those too.
    mesh_ = Mesh{};
    partCount_ = 0;
    out.MarkChanged();
    return out;
}

int MeshBuilder::PartCount(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_array()) return -1;
    return static_cast<int>(doc["parts"].size());
}

// Stops at the first problem found: unknown fields, then \"parts\", then \"fit\", then the parts
// in order. A misspelt top-level field is refused instead of being silently ignored.
std::optional<MeshRecipe> MeshBuilder::ReadJson(const nlohmann::json& doc, std::string_view source,
                                                std::string& error) {
    const std::string where(source);
    if (!doc.is_object()) {
        error = where + ": must be a JSON object with a \"parts\" array";
        return std::nullopt;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "parts" && key != "fit" && key != "name" && key != "comment") {
            error = where + ": unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    if (!doc.contains("parts") || !doc["parts"].is_array() || doc["parts"].empty()) {
        error = where + ": missing field \"parts\" (a non-empty array)";
        return std::nullopt;
    }
    MeshRecipe recipe;
    if (doc.contains("fit")) {
        // The type is tested first, because get<float> throws on a value that is not a number.
        if (!doc["fit"].is_number() || doc["fit"].get<float>() <= 0.0f) {
            error = where + ": field \"fit\" must be a number greater than 0";
            return std::nullopt;
        }
        recipe.fit = doc["fit"].get<float>();
    }
    const nlohmann::json& parts = doc["parts"];
    recipe.parts.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string problem;
        // The || runs Check only on a part that parsed. Check applies the outline and profile
        // tests here, so the message can still name the document's own part.
        if (!ParseMeshPart(parts[i], recipe.parts[i], problem) || !Check(recipe.parts[i], problem)) {
            std::string label = "parts[" + std::to_string(i) + "]";
            const nlohmann::json& node = parts[i];
            if (node.is_object() && node.contains("type") && node["type"].is_string())
                label += " (" + node["type"].get<std::string>() + ")";
            error = where + ": " + label + ": " + problem;
            return std::nullopt;
        }
    }
    return recipe;
}

std::optional<MeshRecipe> MeshBuilder::ReadText(std::string_view text, std::string_view source,
                                                std::string& error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...",
        // or "[json.exception.out_of_range.406] number overflow ..." for a number past a double.
        std::string what = e.what();
        // The bracketed prefix spells parse_error with an underscore, so this search skips it and
        // finds the readable text. Other messages are cut after the closing bracket instead.
        size_t at = what.find("parse error");
        if (at == std::string::npos && (at = what.find("] ")) != std::string::npos) at += 2;
        error = std::string(source) + ": invalid JSON: " + (at == std::string::npos ? what : what.substr(at));
        return std::nullopt;
    }
    return ReadJson(doc, source, error);
}

// Add tests each part again, so a recipe filled in by code is held to the same rules as one that
// was read.
std::optional<Mesh> MeshBuilder::Build(const MeshRecipe& recipe, std::string_view source, std::string& error) {
    MeshBuilder builder;
    for (size_t i = 0; i < recipe.parts.size(); ++i) {
        std::string problem;
        if (!builder.Add(recipe.parts[i], problem)) {
            error = std::string(source) + ": parts[" + std::to_string(i) + "] (" +
                    std::string(PartTypeName(recipe.parts[i].type)) + "): " + problem;
            return std::nullopt;
        }
    }
    // Runs after the last part, since the scale depends on the bounds of the whole model.
    if (recipe.fit > 0.0f) builder.Fit(recipe.fit);
    return builder.Take();
}

std::optional<Mesh> MeshBuilder::FromJson(const nlohmann::json& doc, std::string_view source,
                                          std::string& error) {
    std::optional<MeshRecipe> recipe = ReadJson(doc, source, error);
    if (!recipe) return std::nullopt;
    return Build(*recipe, source, error);
}

std::optional<Mesh> MeshBuilder::FromText(std::string_view text, std::string_view source,
                                          std::string& error) {
    std::optional<MeshRecipe> recipe = ReadText(text, source, error);
    if (!recipe) return std::nullopt;
    return Build(*recipe, source, error);
}

std::optional<Mesh> MeshBuilder::FromFile(const std::string& path, std::string& error) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path, error);
}

}  // namespace eng
