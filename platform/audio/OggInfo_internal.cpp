/*
 * Reads the rate, channel count and length of an Ogg Vorbis file through stb_vorbis, whose
 * implementation is compiled into this translation unit.
 */
#include "platform/audio/OggInfo_internal.h"

// stb_vorbis is a single-file library; its implementation is compiled here only, quietly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace eng {

// On false, `out` may already hold values from the rejected stream; use it only after true.
bool ReadOggInfo(const std::string& file, OggInfo& out, std::string& error) {
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(file.c_str(), &code, nullptr);
    if (vorbis == nullptr) {
        // `code` separates a file that would not open from one that opened but did not parse as
        // Vorbis; the second message carries the decoder's number.
        error = file + (code == VORBIS_file_open_failure ? ": cannot be opened"
                                                         : ": not an Ogg Vorbis file (decoder error " +
                                                               std::to_string(code) + ")");
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    out.frequency = static_cast<int>(info.sample_rate);
    out.channels = info.channels;
    // Reads the last page's granule position: no decoding.
    out.samples = stb_vorbis_stream_length_in_samples(vorbis);
    stb_vorbis_close(vorbis);
    // Checked after the close, so the decoder is released whether the stream is accepted or not.
    // AudioClip::Load divides by the rate and relies on this check.
    if (out.frequency <= 0 || out.channels <= 0) {
        error = file + ": Ogg Vorbis stream without a sample rate or channels";
        return false;
    }
    return true;
}

}  // namespace eng
