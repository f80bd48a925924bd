// The browser's sound device: the page's Web Audio context. Each clip's file is decoded once by
// the browser (Ogg Vorbis, WAV); each voice is a buffer source with its own gain. The voices'
// clocks stay here, as on the desktop, and decide when a voice ends; the page only sounds them.
//
// Browsers hold a page's sound until the player first touches, clicks or types: the context
// starts suspended and resumes on that first gesture. Effects asked for before it stay silent
// (they would all sound at once on the first touch); music that loops starts then.
#include <emscripten/emscripten.h>

#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceClock_internal.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// clang-format off
EM_JS(int, heap_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var a = Module.heapAudio = {
        ctx: new Context({latencyHint: "interactive"}),
        buffers: {}, voices: {}, unlocked: false, held: false,
    };
    a.master = a.ctx.createGain();
    a.master.connect(a.ctx.destination);
    a.sounding = function() { return a.unlocked && !a.held; };
    a.resume = function() { if (a.sounding() && a.ctx.state !== "running") a.ctx.resume().catch(function() {}); };
    var unlock = function() { a.unlocked = true; a.resume(); };
    ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function(type) {
        document.addEventListener(type, unlock, {capture: true, passive: true});
    });
    a.startSource = function(v, offset) {
        var buffer = a.buffers[v.clip];
        if (!buffer) return;
        var source = a.ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = v.loop;
        source.connect(v.gain);
        source.start(0, v.loop ? offset % buffer.duration : Math.min(offset, buffer.duration));
        v.source = source;
    };
    a.stopSource = function(v, fade) {
        if (!v.source) return;
        var t = a.ctx.currentTime;
        // A few milliseconds of fade round off the waveform: no click.
        if (fade) v.gain.gain.setTargetAtTime(0, t, 0.004);
        v.source.stop(fade ? t + 0.02 : 0);
        v.source = null;
    };
    return 1;
});

EM_JS(void, heap_audio_decode, (double clip, const unsigned char* bytes, int size), {
    var a = Module.heapAudio;
    a.buffers[clip] = null;
    a.ctx.decodeAudioData(HEAPU8.slice(bytes, bytes + size).buffer).then(function(buffer) {
        a.buffers[clip] = buffer;
        // Voices asked for while it decoded start where their clocks are now.
        for (var id in a.voices) {
            var v = a.voices[id];
            if (v.clip === clip && v.waiting && !v.paused) {
                v.waiting = false;
                a.startSource(v, v.offset + (performance.now() - v.asked) / 1000);
            }
        }
    }, function(err) {
        console.warn("cannot decode a sound, it plays silently: " + err);
    });
});

EM_JS(void, heap_audio_forget, (double clip), {
    delete Module.heapAudio.buffers[clip];
});

EM_JS(void, heap_audio_play, (double voice, double clip, float volume, int loop), {
    var a = Module.heapAudio;
    // Before the first gesture an effect would wait and sound later, out of place; loops wait.
    if (!a.unlocked && !loop) return;
    var v = {clip: clip, loop: !!loop, gain: a.ctx.createGain(), source: null, paused: false,
             waiting: false, offset: 0, asked: performance.now()};
    v.gain.gain.value = volume;
    v.gain.connect(a.master);
    a.voices[voice] = v;
    if (a.buffers[clip]) a.startSource(v, 0);
    else v.waiting = true;
});

EM_JS(void, heap_audio_stop, (double voice), {
    var a = Module.heapAudio, v = a.voices[voice];
    if (!v) return;
    a.stopSource(v, true);
    setTimeout(function() { v.gain.disconnect(); }, 50);
    delete a.voices[voice];
});

EM_JS(void, heap_audio_pause, (double voice, int paused, double offset), {
    var a = Module.heapAudio, v = a.voices[voice];
    if (!v || v.paused === !!paused) return;
    v.paused = !!paused;
    if (paused) { a.stopSource(v, false); return; }
    if (a.buffers[v.clip]) a.startSource(v, offset);
    else { v.waiting = true; v.offset = offset; v.asked = performance.now(); }
});

EM_JS(void, heap_audio_volume, (double voice, float volume), {
    var v = Module.heapAudio.voices[voice];
    if (v) v.gain.gain.value = volume;
});

EM_JS(void, heap_audio_hold, (int held), {
    var a = Module.heapAudio;
    a.held = !!held;
    if (held) a.ctx.suspend().catch(function() {});
    else a.resume();
});
// clang-format on

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

class WebAudioBackend : public AudioBackend {
public:
    std::string_view name() const override { return "webaudio"; }

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        Voice voice;
        voice.clip = clip;
        voice.clock.length = clip ? clip->length() : 0;
        voice.clock.loop = loop && voice.clock.length > 0;
        const VoiceId id = ++lastId_;
        if (clip && Decoded(clip)) {
            voice.sounding = true;
            heap_audio_play(double(id), double(clip->id()), Clamp01(volume), voice.clock.loop);
        }
        voices_.emplace(id, std::move(voice));
        return id;
    }

    void Stop(VoiceId id) override {
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        if (it->second.sounding) heap_audio_stop(double(id));
        voices_.erase(it);
    }

    void SetVoicePaused(VoiceId id, bool paused) override {
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        it->second.clock.paused = paused;
        if (it->second.sounding) heap_audio_pause(double(id), paused, it->second.clock.Time());
    }

    void SetVolume(VoiceId id, float volume) override {
        auto it = voices_.find(id);
        if (it != voices_.end() && it->second.sounding) heap_audio_volume(double(id), Clamp01(volume));
    }

    bool IsAlive(VoiceId id) const override { return voices_.count(id) != 0; }

    float Time(VoiceId id) const override {
        auto it = voices_.find(id);
        return it == voices_.end() ? 0.0f : it->second.clock.Time();
    }

    size_t aliveCount() const override { return voices_.size(); }

    void Advance(double seconds) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            if (!held_) v.clock.Advance(seconds);
            if (!held_ && v.clock.RanOut()) {
                if (v.sounding) heap_audio_stop(double(it->first));
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void SetAllPaused(bool paused) override {
        if (paused == held_) return;
        held_ = paused;
        heap_audio_hold(paused);
    }

private:
    struct Voice {
        VoiceClock clock;
        bool sounding = false;  // the page has a source for it (the clip has a file)
        std::shared_ptr<const AudioClip> clip;
    };
    struct Decoding {
        std::weak_ptr<const AudioClip> clip;
        bool readable = false;
    };

    // Hands the clip's file to the browser to decode, once a clip. False when there is no file.
    bool Decoded(const std::shared_ptr<const AudioClip>& clip) {
        if (clip->file().empty()) return false;
        if (auto it = decoded_.find(clip->id()); it != decoded_.end()) return it->second.readable;
        DropUnused();
        std::ifstream in(clip->file(), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool readable = !bytes.empty();
        if (readable) heap_audio_decode(double(clip->id()), bytes.data(), int(bytes.size()));
        else Log::Warning("cannot read sound " + clip->file() + "; it plays silently");
        decoded_[clip->id()] = Decoding{clip, readable};
        return readable;
    }

    void DropUnused() {
        for (auto it = decoded_.begin(); it != decoded_.end();) {
            if (it->second.clip.expired()) {
                heap_audio_forget(double(it->first));
                it = decoded_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<uint64_t, Decoding> decoded_;  // by clip id
    VoiceId lastId_ = 0;
    bool held_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenDeviceAudioBackend(std::string& error) {
    static bool open = false;
    if (open) {
        error = "the page's sound is already open for another AudioSystem";
        return nullptr;
    }
    if (!heap_audio_open()) {
        error = "the browser has no Web Audio";
        return nullptr;
    }
    open = true;
    return std::make_unique<WebAudioBackend>();
}

}  // namespace eng
