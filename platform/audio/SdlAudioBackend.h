#pragma once
// The device backend over SDL2_mixer: each voice plays a decoded chunk on a mixer channel (the
// pool of channels doubles when all are taken). A looping voice loops its chunk inside the mixer,
// so the loop point has no gap and no click; a stop fades over a few milliseconds for the same
// reason. One device per process: a second Open fails while the first is open.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/VoiceClock_internal.h"

struct Mix_Chunk;

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device (44.1 kHz stereo); nullptr and `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;  // halts every channel, frees the chunks, closes the device

    std::string_view name() const override { return name_; }

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsAlive(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    size_t aliveCount() const override { return voices_.size(); }

    void Advance(double seconds) override;
    void SetAllPaused(bool paused) override;

    // Mixer channels allocated so far (grows, never shrinks).
    int channelCount() const { return static_cast<int>(channelVoice_.size()); }

private:
    SdlAudioBackend() = default;
    struct Voice {
        VoiceClock clock;
        int channel = -1;  // -1: the clip could not be decoded; the voice runs on its clock only
        std::shared_ptr<const AudioClip> clip;  // keeps the chunk's clip alive while it plays
    };
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int FreeChannel();
    void DropUnusedChunks();

    std::string name_ = "sdl";
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<uint64_t, CachedChunk> chunks_;  // by clip id; null: decoding failed
    std::vector<VoiceId> channelVoice_;                 // the voice on each channel, or kNoVoice
    VoiceId lastId_ = 0;
    bool held_ = false;
};

}  // namespace eng
