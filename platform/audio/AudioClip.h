#pragma once
// A sound by resource path: Resources::Load<AudioClip>("Audio/飞") finds "Audio/飞.ogg" or ".wav".
// Loading reads only what timing needs (length, rate, channels); the device backend decodes the
// samples itself on the first play. Immutable once loaded, shared by every source that plays it.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioClip {
public:
    // --- loading ---
    // Reads an Ogg Vorbis (.ogg) or WAV (.wav) file; nullptr and `error` (naming the file) when it
    // is missing or not a sound of that kind. The Resources loader registered by
    // RegisterAudioModule calls this.
    static std::shared_ptr<AudioClip> Load(const std::string& file, std::string& error);
    // A clip of `seconds` with no file behind it: plays silently on every backend (tests, tools).
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, float seconds);

    // --- what it is ---
    const std::string& name() const { return name_; }  // the file name without folder and extension
    float length() const { return length_; }           // seconds
    int frequency() const { return frequency_; }       // samples per second
    int channels() const { return channels_; }
    int64_t samples() const { return samples_; }       // per channel
    const std::string& file() const { return file_; }  // "" for a silent clip
    // Unique for the run; backends key their decoded copies by it.
    uint64_t id() const { return id_; }

private:
    AudioClip();

    std::string name_, file_;
    float length_ = 0;
    int frequency_ = 44100, channels_ = 1;
    int64_t samples_ = 0;
    uint64_t id_;
};

}  // namespace eng
