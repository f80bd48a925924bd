#include "platform/mesh/MeshResources.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Resources.h"
#include "platform/mesh/MeshBuilder.h"

namespace eng {

void RegisterMeshLoader() {
    Resources::RegisterLoader<Mesh>({".json"}, [](const std::string& file, std::string& error) -> std::shared_ptr<Mesh> {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot open the file";
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        auto mesh = MeshBuilder::FromText(text.str(), file, error);
        if (!mesh) {
            // Resources puts the file in front of the message already.
            if (error.rfind(file + ": ", 0) == 0) error.erase(0, file.size() + 2);
            return nullptr;
        }
        return std::make_shared<Mesh>(std::move(*mesh));
    });
}

}  // namespace eng
