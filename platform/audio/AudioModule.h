#pragma once
// Start-up registration for the audio module: the AudioSource component type (for templates)
// and the Resources loader for AudioClip (.ogg, then .wav). Safe to call more than once;
// AudioSystem's constructor calls it too.
namespace eng {

void RegisterAudioModule();

}  // namespace eng
