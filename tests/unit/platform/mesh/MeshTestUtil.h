#pragma once
// Checks shared by the mesh tests: closedness, orientation and volume of a triangle mesh.
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/mesh/Mesh.h"

namespace mesh_test {

// Welds corners by position and counts the directed edges: a closed, consistently wound
// surface uses every edge once in each direction. Returns the first fault, or "".
inline std::string ClosedSurfaceFault(const eng::Mesh& mesh) {
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> weld(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const eng::Vec3 p = mesh.vertices[i].position;
        const auto key = std::tuple{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
        weld[i] = ids.try_emplace(key, static_cast<int>(ids.size())).first->second;
    }
    std::map<std::pair<int, int>, int> edges;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{weld[mesh.indices[t + k]], weld[mesh.indices[t + (k + 1) % 3]]}];
    for (const auto& [edge, count] : edges) {
        if (count != 1) return "an edge is used " + std::to_string(count) + " times in one direction";
        if (!edges.contains({edge.second, edge.first})) return "an edge has no opposite twin (a hole)";
    }
    return "";
}

// Positive for a closed surface whose faces point outwards.
inline float SignedVolume(const eng::Mesh& mesh) {
    double v = 0.0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const eng::Vec3 a = mesh.vertices[mesh.indices[t]].position;
        const eng::Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
        const eng::Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// The smallest cosine between a corner's normal and its face's winding normal.
inline float WorstNormalAgreement(const eng::Mesh& mesh) {
    float worst = 1.0f;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const eng::Vertex& a = mesh.vertices[mesh.indices[t]];
        const eng::Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const eng::Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        const eng::Vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        for (const eng::Vertex* v : {&a, &b, &c}) worst = std::min(worst, glm::dot(face, v->normal));
    }
    return worst;
}

}  // namespace mesh_test
