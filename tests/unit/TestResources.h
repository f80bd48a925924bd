#pragma once
// Where a test executable finds the pictures and sounds the build generates: <build>/resources,
// beside the tests folder that holds the executable.
#include <filesystem>
#include <string>

namespace heap_test {

inline std::string GeneratedResources() {
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "resources").string();
}

// Whether the pictures were generated (target heap_pictures); picture tests skip without them.
inline bool PicturesBuilt() { return std::filesystem::exists(GeneratedResources() + "/UI/Panels/popup.png"); }

}  // namespace heap_test
