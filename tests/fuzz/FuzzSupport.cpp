/*
 * Gives each fuzz process its own scratch folder under the system's temporary directory and makes
 * it the first resource root that loaders read from. Init has to run before the rest, since
 * writing and removing build their paths on the folder it sets. A failed check prints to standard
 * error and aborts, which the fuzzer records as a crash.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "platform/core/Resources.h"
#include "platform/log/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

fs::path& Scratch() {
    static fs::path path;
    return path;
}

void RemoveScratch() {
    std::error_code ec;
    if (!Scratch().empty()) fs::remove_all(Scratch(), ec);
}

}  // namespace

void Init() {
    if (!Scratch().empty()) return;
    eng::Log::SetConsole(false);
    Scratch() = fs::temp_directory_path() / ("heap_fuzz_" + std::to_string(::getpid()));
    // A process id can come round again, so leftovers of an earlier run are cleared first.
    fs::remove_all(Scratch());
    fs::create_directories(Scratch());
    // An abort skips exit handlers, so the folder stays behind after a failed check.
    std::atexit(RemoveScratch);
    eng::Resources::ClearRoots();
    eng::Resources::AddRoot(Scratch().string());
}

std::string ScratchFolder() { return Scratch().string(); }

void AddSourceResources() { eng::Resources::AddRoot(HEAP_SOURCE_DIR "/resources"); }

void WriteResource(std::string_view path, std::string_view data, std::string_view extension) {
    const fs::path file = Scratch() / (std::string(path) + std::string(extension));
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

void RemoveResource(std::string_view path, std::string_view extension) {
    std::error_code ec;
    fs::remove(Scratch() / (std::string(path) + std::string(extension)), ec);
}

void Broken(const char* what, std::string_view detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n  %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace fuzz
