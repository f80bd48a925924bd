/*
 * Builds clips that carry timing only, read from a sound file or made up from a given length. Load
 * picks a reader by extension, takes rate, channels and sample count from it and derives the
 * length; when the reader fails, the half-built clip is dropped and the reader's message stays in
 * `error`.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <filesystem>

#include "platform/audio/OggInfo_internal.h"
#include "platform/audio/WavInfo_internal.h"

namespace eng {
namespace {

std::atomic<uint64_t> gNextClipId{1};

std::string Lower(std::string s) {
    // Changes ASCII letters only, so ".OGG" matches ".ogg" in any locale.
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

}  // namespace

AudioClip::AudioClip() : id_(gNextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file, std::string& error) {
    const std::filesystem::path path(file);  // UTF-8, as every path here
    const std::string extension = Lower(path.extension().string());
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->file_ = file;
    clip->name_ = path.stem().string();

    if (extension == ".ogg") {
        OggInfo info;
        if (!ReadOggInfo(file, info, error)) return nullptr;
        clip->frequency_ = info.frequency;
        clip->channels_ = info.channels;
        clip->samples_ = info.samples;
    } else if (extension == ".wav") {
        WavInfo info;
        if (!ReadWavInfo(file, info, error)) return nullptr;
        clip->frequency_ = info.frequency;
        clip->channels_ = info.channels;
        clip->samples_ = info.samples;
    } else {
        error = file + ": not a sound file (.ogg or .wav)";
        return nullptr;
    }
    // Divides in double before narrowing: 66150 samples at 44100 give 1.5 s. Both readers reject a
    // rate of 0 or less, so the divisor is positive.
    clip->length_ = static_cast<float>(static_cast<double>(clip->samples_) / clip->frequency_);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, float seconds) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->length_ = seconds > 0 ? seconds : 0;
    // The rate is still the default 44100, so 0.5 s counts 22050 samples.
    clip->samples_ = static_cast<int64_t>(static_cast<double>(clip->length_) * clip->frequency_);
    return clip;
}

}  // namespace eng
