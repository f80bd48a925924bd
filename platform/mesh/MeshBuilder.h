#pragma once
// Builds one Mesh from a list of parts (see MeshPart.h), either given by code or read from a
// model file: {"parts": [ {...}, ... ], "fit": 1.0}. Every problem in a file comes back as one
// message naming the file, the part and what is wrong; nothing is thrown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshPart.h"

namespace eng {

// A model file read and checked, its triangles not made yet: MeshBuilder::Build does not refuse
// it. Reading costs little; building (the shading) is most of a model's cost.
struct MeshRecipe {
    std::vector<MeshPart> parts;
    float fit = 0.0f;  // the largest extent after building; 0 keeps the parts' own size
};

class MeshBuilder {
public:
    // --- building by code ---
    // Appends a part's triangles. False (and `error` set) when its outline or profile cannot
    // be built: it crosses itself, encloses no area, or its bevel is too wide.
    bool Add(const MeshPart& part, std::string& error);
    // False (and `error` set, as Add would) when Add would refuse the part; makes no triangles.
    static bool Check(const MeshPart& part, std::string& error);
    // Scales uniformly about the bounds centre, moved to the origin, so that the largest
    // extent equals `size`. An empty mesh stays empty.
    void Fit(float size);
    // The mesh so far; the builder is empty afterwards.
    Mesh Take();
    size_t partCount() const { return partCount_; }

    // --- building from model files ---
    // `source` names the document in messages ("Models/fruits/apple.json"). On failure returns
    // nothing and sets `error`, e.g. "Models/fruits/apple.json: parts[2] (sphere): missing
    // field \"radius\"".
    static std::optional<Mesh> FromJson(const nlohmann::json& doc, std::string_view source,
                                        std::string& error);
    static std::optional<Mesh> FromText(std::string_view text, std::string_view source,
                                        std::string& error);
    static std::optional<Mesh> FromFile(const std::string& path, std::string& error);
    // The two halves of FromJson and FromText: every check of the file, then the triangles.
    static std::optional<MeshRecipe> ReadJson(const nlohmann::json& doc, std::string_view source,
                                              std::string& error);
    static std::optional<MeshRecipe> ReadText(std::string_view text, std::string_view source,
                                              std::string& error);
    static std::optional<Mesh> Build(const MeshRecipe& recipe, std::string_view source,
                                     std::string& error);
    // The number of parts a document lists (for checks over model files), or -1 when it has
    // no "parts" array.
    static int PartCount(const nlohmann::json& doc);

private:
    Mesh mesh_;
    size_t partCount_ = 0;
};

}  // namespace eng
