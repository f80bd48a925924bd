#pragma once
// A world with an AudioSystem over the silent backend, a source on an object, and the folder of
// generated sounds when the build has made them.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace eng {

constexpr float kFrame = 0.1f;  // a round step, so lengths land on frame boundaries

struct AudioFixture {
    World world;
    AudioSystem* audio;
    explicit AudioFixture(AudioOutput output = AudioOutput::Silent) { audio = world.AddSystem<AudioSystem>(output); }
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "Speaker") {
        AudioSource* s = SceneObject::Create(name)->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }
    void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
};

// <build>/resources, found from the test binary's place (<build>/tests/...), if it holds sounds.
inline std::optional<std::filesystem::path> GeneratedResources() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "resources" / "Audio" / "通用按钮.ogg")) return dir / "resources";
    }
    return std::nullopt;
}

// Sets an environment variable for one scope (SDL reads SDL_AUDIODRIVER when audio starts).
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(const char* n, const char* value) : name(n) {
        if (const char* v = std::getenv(n)) old = v;
        setenv(n, value, 1);
    }
    ~ScopedEnv() {
        if (old) setenv(name.c_str(), old->c_str(), 1);
        else unsetenv(name.c_str());
    }
};

}  // namespace eng
