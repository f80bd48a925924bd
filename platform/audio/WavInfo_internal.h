#pragma once
// The header facts of a WAV file, without reading its samples.
#include <cstdint>
#include <string>

namespace eng {

struct WavInfo {
    int frequency = 0;
    int channels = 0;
    int64_t samples = 0;  // per channel
};

// False and `error` naming the file when it cannot be opened, is not a RIFF WAVE file, or holds
// samples in a coding other than linear PCM, float, A-law or mu-law.
bool ReadWavInfo(const std::string& file, WavInfo& out, std::string& error);

}  // namespace eng
