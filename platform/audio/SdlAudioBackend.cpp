/*
 * Plays voices through SDL_mixer, whose state is global to the process. Start fetches the clip's
 * decoded chunk, claims a mixer channel and records the voice in `voices_`, with `channelVoice_`
 * as the reverse map from channel to voice; the two must change together. Advance, called once a
 * frame, moves the clocks and removes voices that have ended, which frees their channels. A voice
 * that gets no chunk or no channel lives on by its clock alone.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <iterator>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

constexpr int kFrequency = 44100;
// Stereo output, unrelated to the mixer channels below, which are the number of sounds that can
// play at once.
constexpr int kChannels = 2;
// About 23 ms of latency; small enough for a tap's click.
constexpr int kBufferFrames = 1024;
constexpr int kFirstMixerChannels = 16;
// Long enough to round off the waveform, short enough to read as a cut.
constexpr int kStopFadeMs = 12;

bool gDeviceOpen = false;

// Clamps, then scales to the mixer's 0..128 range, rounding to nearest: 0.5 gives 64, 0.3 gives
// 38.
int MixerVolume(float volume) {
    const float v = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (gDeviceOpen) {
        error = "the sound device is already open for another AudioSystem";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        // Undoes the earlier steps in reverse, so a later Open starts afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->name_ = std::string("sdl:") + (driver ? driver : "?");
    // Sized by the count the mixer reports, so indexes into `channelVoice_` are valid channel
    // numbers.
    backend->channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstMixerChannels)), kNoVoice);
    gDeviceOpen = true;
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels read their samples straight from the chunks, so they must halt before the chunks
    // are freed.
    Mix_HaltChannel(-1);
    for (auto& [id, cached] : chunks_)
        if (cached.chunk) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceOpen = false;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (clip->file().empty()) return nullptr;
    // A failed decode is cached too, as null: the clip is neither read nor warned about again.
    if (auto it = chunks_.find(clip->id()); it != chunks_.end()) return it->second.chunk;
    DropUnusedChunks();
    // Decoded to the device's format once; the clip cache keeps the clip, so this runs once a clip.
    Mix_Chunk* chunk = Mix_LoadWAV(clip->file().c_str());
    if (chunk == nullptr) Log::Warning("cannot decode sound " + clip->file() + ": " + Mix_GetError() + "; it plays silently");
    chunks_[clip->id()] = CachedChunk{clip, chunk};
    return chunk;
}

void SdlAudioBackend::DropUnusedChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // A playing voice owns its clip, so an expired entry has no live voice; at most a stopped
        // one is still fading.
        if (it->second.clip.expired()) {
            if (it->second.chunk) Mix_FreeChunk(it->second.chunk);  // halts a channel still fading it
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

int SdlAudioBackend::FreeChannel() {
    // A stopped voice gives up its slot at once while its fade still sounds. Testing Mix_Playing
    // as well keeps a new sound from cutting that fade off.
    for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] == kNoVoice && Mix_Playing(static_cast<int>(ch)) == 0) return static_cast<int>(ch);
    const int first = static_cast<int>(channelVoice_.size());
    // Doubling from 16 gives 32 channels and returns 16, the first new one. The assign wipes every
    // slot, hence the re-marking below. If the mixer did not grow, the result is -1 and Start
    // leaves the voice without a channel.
    channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(first * 2)), kNoVoice);
    // Reallocation keeps the old channels playing; re-mark them.
    for (const auto& [id, voice] : voices_)
        if (voice.channel >= 0) channelVoice_[static_cast<size_t>(voice.channel)] = id;
    return first < static_cast<int>(channelVoice_.size()) ? first : -1;
}

VoiceId SdlAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    Voice voice;
    voice.clip = clip;
    voice.clock.length = clip ? clip->length() : 0;
    // A looping clock never runs out, so a voice of zero length must not loop, or without a
    // channel it would stay alive until stopped.
    voice.clock.loop = loop && voice.clock.length > 0;
    if (Mix_Chunk* chunk = clip ? ChunkFor(clip) : nullptr) {
        const int ch = FreeChannel();
        if (ch >= 0) {
            // Set before playing, so the first samples are not mixed at the volume the channel's
            // previous sound left behind.
            Mix_Volume(ch, MixerVolume(volume));
            if (Mix_PlayChannel(ch, chunk, voice.clock.loop ? -1 : 0) == ch) {
                voice.channel = ch;
                // A sound started during a hold waits at its beginning; SetAllPaused(false)
                // resumes it.
                if (held_) Mix_Pause(ch);
            }
        }
    }
    const VoiceId id = ++lastId_;
    if (voice.channel >= 0) channelVoice_[static_cast<size_t>(voice.channel)] = id;
    voices_.emplace(id, std::move(voice));
    return id;
}

void SdlAudioBackend::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (const int ch = it->second.channel; ch >= 0) {
        // A paused channel is not mixed, so a fade on it would not progress and the channel would
        // stay taken.
        if (Mix_Paused(ch)) Mix_HaltChannel(ch);
        else Mix_FadeOutChannel(ch, kStopFadeMs);
        channelVoice_[static_cast<size_t>(ch)] = kNoVoice;
    }
    voices_.erase(it);
}

void SdlAudioBackend::SetVoicePaused(VoiceId id, bool paused) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Recorded even during a hold: a voice paused then is skipped by the release, and one unpaused
    // then is resumed by it.
    it->second.clock.paused = paused;
    if (it->second.channel < 0 || held_) return;  // the hold's release applies it
    if (paused) Mix_Pause(it->second.channel);
    else Mix_Resume(it->second.channel);
}

void SdlAudioBackend::SetVolume(VoiceId id, float volume) {
    auto it = voices_.find(id);
    if (it != voices_.end() && it->second.channel >= 0) Mix_Volume(it->second.channel, MixerVolume(volume));
}

bool SdlAudioBackend::IsAlive(VoiceId id) const { return voices_.count(id) != 0; }

float SdlAudioBackend::Time(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0f : it->second.clock.Time();
}

void SdlAudioBackend::Advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!held_) v.clock.Advance(seconds);
        // A voice on a channel ends when the mixer has played it out (paused channels count as
        // playing); one without a channel ends by its clock.
        const bool ended = v.channel >= 0 ? Mix_Playing(v.channel) == 0 : (!held_ && v.clock.RanOut());
        // The slot is cleared before the erase, while the voice still knows its channel.
        if (ended) {
            if (v.channel >= 0) channelVoice_[static_cast<size_t>(v.channel)] = kNoVoice;
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlAudioBackend::SetAllPaused(bool paused) {
    if (paused == held_) return;
    held_ = paused;
    for (const auto& [id, v] : voices_) {
        // Voices paused on their own are skipped both ways: already paused at the hold, they must
        // stay so at the release.
        if (v.channel < 0 || v.clock.paused) continue;
        if (paused) Mix_Pause(v.channel);
        else Mix_Resume(v.channel);
    }
}

std::unique_ptr<AudioBackend> OpenDeviceAudioBackend(std::string& error) { return SdlAudioBackend::Open(error); }

}  // namespace eng
