/*
 * Checks how sound files become AudioClip objects through Resources, for good, broken and
 * generated files. The first two tests write small files under a temporary resource root and load
 * them by path without extension. The last one walks the folder of generated sounds and is skipped
 * when the build has none. Resource roots and loaded assets are global state, so each test clears
 * the roots before adding its own and clears both when it finishes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "AudioFixture.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Resources.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// A mono 16-bit PCM WAV of `frames` frames at `rate`.
void WriteWav(const std::filesystem::path& file, int rate, int frames) {
    std::ofstream out(file, std::ios::binary);
    // Writes the value in the machine's own byte order, which fits WAV's little-endian fields on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // One channel of 16-bit samples takes two bytes a frame, so 11025 frames give 22050 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of format chunk and 8
    // of data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < frames; ++i) u16(0);
}

struct TempRoot {
    // The process id keeps test binaries that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("heap_audio_" + std::to_string(::getpid()));
    TempRoot() {
        std::filesystem::create_directories(dir / "Audio");
        RegisterAudioModule();
        Resources::ClearRoots();
        Resources::UnloadAll();
        Resources::AddRoot(dir.string());
    }
    ~TempRoot() {
        Resources::ClearRoots();
        Resources::UnloadAll();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST(AudioClip, AWavLoadsByResourcePathWithItsLength) {
    TempRoot root;
    // 11025 frames at 22050 a second last 0.5 s; the name is not ASCII, so path handling is tested
    // too.
    WriteWav(root.dir / "Audio" / "嘟.wav", 22050, 11025);
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>("Audio/嘟");
    ASSERT_TRUE(clip) << Resources::LastError();
    EXPECT_EQ(clip->name(), "嘟");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
}

TEST(AudioClip, AFileThatIsNotASoundFailsWithItsName) {
    TempRoot root;
    std::ofstream(root.dir / "Audio" / "broken.ogg") << "not vorbis at all";
    std::ofstream(root.dir / "Audio" / "empty.wav") << "";
    for (const char* path : {"Audio/broken", "Audio/empty"}) {
        // A new capture for each path, so the count of one error below applies to that file alone.
        Log::Capture log;
        EXPECT_FALSE(Resources::Load<AudioClip>(path)) << path;
        // Adding 6 skips "Audio/", which leaves "broken" or "empty" as the text to find.
        EXPECT_NE(Resources::LastError().find(path + 6), std::string::npos) << Resources::LastError();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST(AudioClip, EveryGeneratedSoundLoadsWithAPlausibleLength) {
    const auto generated = GeneratedResources();
    if (!generated) GTEST_SKIP() << "no generated sounds beside this build (build the heap_sounds target)";
    RegisterAudioModule();
    Resources::ClearRoots();
    Resources::AddRoot(generated->string());
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*generated / "Audio")) {
        const std::string path = "Audio/" + entry.path().stem().string();
        std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip) << Resources::LastError();
        EXPECT_GT(clip->length(), 0.05f) << path;
        EXPECT_LT(clip->length(), 120.0f) << path;
        ++loaded;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(loaded, 1);
    // The button click is the shortest sound the game plays, about a tenth of a second.
    std::shared_ptr<AudioClip> click = Resources::Load<AudioClip>("Audio/通用按钮");
    ASSERT_TRUE(click);
    // Accepts lengths from 0.06 s to 0.16 s.
    EXPECT_NEAR(click->length(), 0.11f, 0.05f);
    Resources::ClearRoots();
    Resources::UnloadAll();
}

}  // namespace eng
