// model_preview: renders the item models under resources/Models into a PNG contact sheet, one
// row per kind, so that models can be judged while the game's renderer is elsewhere.
//   model_preview [--models DIR] [--out FILE.png] [--cell PIXELS] [--mode lit|gray|silhouette]
//                 [--views N] [--kind NAME[,NAME...]] [--wrap CELLS]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/mesh/MeshBuilder.h"
#include "tools/model_preview/SoftRaster.h"

namespace fs = std::filesystem;
using model_preview::Shading;
using model_preview::SoftRaster;

namespace {

// Rows in the game's kind order; other folders follow alphabetically.
const char* const kKindOrder[] = {"animal", "car", "aricraft", "fruits", "ball", "square",
                                  "cylindrictity", "cap", "furniture", "food", "egg",
                                  "childrenToy1", "childrenToy2", "sundries1", "sundries2",
                                  "musical", "home", "fish", "slice", "badPoint"};

// One loaded model; `name` is the file name without its extension and becomes the label on the
// sheet.
struct Model {
    std::string name;
    eng::Mesh mesh;
};

}  // namespace

// Loads every model before drawing, because the raster's size is fixed at construction and depends
// on how many cells there are. Returns 2 for an unknown option, 1 if a model failed to load or the
// PNG could not be written, and 0 otherwise.
int main(int argc, char** argv) {
    std::string modelsDir = std::string(HEAP_SOURCE_DIR) + "/resources/Models";
    std::string out = "model_sheet.png";
    std::string onlyKind;
    int cell = 160;
    int views = 1;
    int wrap = 0;  // cells per line, 0 for one line per kind
    Shading shading = Shading::Lit;
    // Options are read as name and value pairs; the bound keeps argv[i + 1] valid, so a last name
    // without a value is not looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        // Text that is not a number reads as 0 and is then clamped: `--cell abc` gives 32.
        // `--views` stops at 4 because the angle tables below have four entries. An unrecognised
        // mode means lit.
        if (key == "--models") modelsDir = value;
        else if (key == "--out") out = value;
        else if (key == "--cell") cell = std::max(32, std::atoi(value.c_str()));
        else if (key == "--views") views = std::clamp(std::atoi(value.c_str()), 1, 4);
        else if (key == "--kind") onlyKind = value;
        else if (key == "--wrap") wrap = std::max(0, std::atoi(value.c_str()));
        else if (key == "--mode") shading = value == "gray" ? Shading::Gray : value == "silhouette" ? Shading::Silhouette : Shading::Lit;
        else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            return 2;
        }
    }

    std::vector<std::string> kinds;
    for (const char* k : kKindOrder)
        if (fs::is_directory(modelsDir + "/" + k)) kinds.emplace_back(k);
    std::vector<std::string> others;
    if (fs::is_directory(modelsDir))
        for (const auto& e : fs::directory_iterator(modelsDir))
            if (e.is_directory() && std::find(kinds.begin(), kinds.end(), e.path().filename().string()) == kinds.end())
                others.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting keeps the sheet the same from run to run.
    std::sort(others.begin(), others.end());
    kinds.insert(kinds.end(), others.begin(), others.end());
    if (!onlyKind.empty()) {
        // --kind takes one name or a comma-separated list.
        kinds.clear();
        size_t start = 0;
        while (start <= onlyKind.size()) {
            // Without a further comma this is the end of the string, and the step past it then
            // ends the loop. Empty names are skipped, so "fish,,egg" gives fish and egg.
            const size_t comma = std::min(onlyKind.find(',', start), onlyKind.size());
            if (comma > start) kinds.push_back(onlyKind.substr(start, comma - start));
            start = comma + 1;
        }
    }

    int failures = 0;
    std::map<std::string, std::vector<Model>> rows;
    // Starts at 1 so that the division by `columns` below holds even when no model loads.
    size_t columns = 1;
    for (const std::string& kind : kinds) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(modelsDir + "/" + kind))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            std::string error;
            auto mesh = eng::MeshBuilder::FromFile(f.string(), error);
            // A broken model is reported and left out; the others are still drawn, and the count
            // only affects the exit code.
            if (!mesh) {
                std::fprintf(stderr, "%s\n", error.c_str());
                ++failures;
                continue;
            }
            const eng::Vec3 size = mesh->bounds().size();
            // The printed volume is that of the bounding box, not of the mesh itself.
            std::printf("%-14s %-14s %5zu tris  size %.2f x %.2f x %.2f  volume %.3f\n", kind.c_str(),
                        f.stem().c_str(), mesh->triangleCount(), size.x, size.y, size.z,
                        size.x * size.y * size.z);
            rows[kind].push_back({f.stem().string(), std::move(*mesh)});
        }
        // Looking the kind up also creates an empty row for a folder without models. Each model
        // takes one cell per view.
        columns = std::max(columns, rows[kind].size() * views);
    }

    const int labelH = 22, leftW = 130;
    // Wrapping can only narrow the sheet; a value above the longest row changes nothing.
    if (wrap > 0) columns = std::min<size_t>(columns, static_cast<size_t>(wrap));
    int lines = 0;
    for (const std::string& kind : kinds) {
        // A kind without models still takes one line for its label. The division rounds up: 7
        // cells in 3 columns need (7 + 2) / 3 = 3 lines. This count must agree with how the
        // drawing loop advances `line`, or rows would fall outside the image.
        const size_t cells = std::max<size_t>(1, rows[kind].size() * views);
        lines += static_cast<int>((cells + columns - 1) / columns);
    }
    const int width = leftW + static_cast<int>(columns) * cell;
    // At least one line, so the image has a height even when there are no kinds.
    const int height = std::max(1, lines) * (cell + labelH);
    SoftRaster raster(width, height, shading == Shading::Silhouette ? 0xFFFFFF : 0xF3E9DA);
    // Indexed by view together with the pitches: the fourth view repeats the first yaw but looks
    // down from 80 degrees.
    const float yaws[4] = {-35.0f, 55.0f, 150.0f, -35.0f};
    const float pitches[4] = {22.0f, 15.0f, 10.0f, 80.0f};
    int line = 0;
    for (const std::string& kind : kinds) {
        raster.DrawText(6, line * (cell + labelH) + cell / 2 - 6, kind.c_str(), 2, 0x4A3426);
        size_t col = 0;
        for (const Model& m : rows[kind]) {
            for (int v = 0; v < views; ++v, ++col) {
                // Checked before a cell is drawn, not after, so a row that exactly fills its line
                // adds no blank one: 6 cells in 3 columns advance once here and once after the
                // row.
                if (col == columns) {
                    col = 0;
                    ++line;
                }
                const int x = leftW + static_cast<int>(col) * cell;
                const int y = line * (cell + labelH);
                raster.DrawMesh(m.mesh, x, y, cell, yaws[v], pitches[v], 1.45f, shading);
                // Only a model's first view is labelled, in the strip of `labelH` pixels below the
                // cell.
                if (v == 0) raster.DrawText(x + 4, y + cell + 3, m.name.c_str(), 2, 0x8A6E5A);
            }
        }
        ++line;
    }
    if (!raster.WritePng(out.c_str())) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote %s (%d x %d)\n", out.c_str(), width, height);
    // The sheet has been written by now even if some models failed; the exit code still reports
    // them.
    return failures == 0 ? 0 : 1;
}
