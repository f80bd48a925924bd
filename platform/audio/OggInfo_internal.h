#pragma once
// The header facts of an Ogg Vorbis file, without decoding its audio.
#include <cstdint>
#include <string>

namespace eng {

struct OggInfo {
    int frequency = 0;
    int channels = 0;
    int64_t samples = 0;  // per channel
};

// False and `error` naming the file when it cannot be opened or is not Ogg Vorbis.
bool ReadOggInfo(const std::string& file, OggInfo& out, std::string& error);

}  // namespace eng
