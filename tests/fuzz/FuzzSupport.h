#pragma once
// Shared by the fuzz targets: a quiet log, a scratch resource folder searched before every other
// root (each input is written there under the resource path the loader asks for), and a check
// that aborts with a message, so that a broken promise of a loader counts as a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Turns the console log off and makes the scratch folder the first resource root. The folder
// goes when the process ends normally.
void Init();
// The scratch folder (a resource root; other files of a run may go below it too).
std::string ScratchFolder();
// The authored resources of the source tree, added as a root after the scratch folder.
void AddSourceResources();
// Writes `data` to <scratch>/<path><extension>, replacing what was there.
void WriteResource(std::string_view path, std::string_view data, std::string_view extension = ".json");
// Removes <scratch>/<path><extension>.
void RemoveResource(std::string_view path, std::string_view extension = ".json");
// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] void Broken(const char* what, std::string_view detail);

}  // namespace fuzz

#define FUZZ_CHECK(condition, detail) \
    do {                              \
        if (!(condition)) ::fuzz::Broken(#condition, (detail)); \
    } while (0)
