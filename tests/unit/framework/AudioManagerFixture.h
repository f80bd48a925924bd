/*
 * Gives sound manager tests a private place to run: preferences in memory, generated sound files
 * on disk and a world stepped by hand. The constructor installs the store and writes the files
 * before it points the resource system at them, dropping roots and cached assets left by earlier
 * tests. The destructor undoes this, so the shared resource and preference state does not reach
 * the next test.
 */
#pragma once
// A world with a silent AudioSystem, an in-memory preference store and a resource root holding
// a few short WAV sounds under "Audio/", written fresh for each test.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/AudioManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/systems/StandardSystems.h"

namespace Qel {

constexpr float kFrame = 0.1f;

struct AudioManagerFixture {
    // The process id keeps test programs running side by side out of each other's files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("heap_audio_manager_" + std::to_string(::getpid()));
    // Declared before the world, so it is destroyed after it.
    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::OpenInMemory();
    eng::World world;
    eng::AudioSystem* audio = eng::AddStandardSystems(world, eng::kAudioSystem).audio;

    AudioManagerFixture() {
        eng::Prefs::Install(store.get());
        std::filesystem::create_directories(root / "Audio");
        WriteWav("通用按钮", 0.1f);
        WriteWav("物品合成", 1.0f);
        WriteWav("背景音效", 2.0f);
        eng::Resources::ClearRoots();
        eng::Resources::UnloadAll();
        eng::Resources::AddRoot(root.string());
    }
    ~AudioManagerFixture() {
        eng::Resources::ClearRoots();
        eng::Resources::UnloadAll();
        std::filesystem::remove_all(root);
        eng::Prefs::Install(nullptr);
    }
    AudioManager& manager() { return *AudioManager::Instance(); }
    void Step(int frames = 1) { world.StepFrames(frames, kFrame); }

    // A silent mono 16-bit WAV of `seconds` at 8 kHz.
    void WriteWav(const std::string& name, float seconds) {
        std::ofstream out(root / "Audio" / (name + ".wav"), std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        // Adding 0.5 rounds to the nearest frame: 0.1 s gives 800 frames.
        const uint32_t frames = static_cast<uint32_t>(seconds * 8000 + 0.5f);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 800 frames give 36 + 1600 = 1636.
        u32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(frames * 2);
        for (uint32_t i = 0; i < frames; ++i) u16(0);
    }
};

}  // namespace Qel
