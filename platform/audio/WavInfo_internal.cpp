/*
 * Walks the chunks of a RIFF WAVE file to find its rate, channels and sample count. The format
 * chunk supplies the frame size, and the data chunk's declared size divided by it gives the count,
 * so the walk ends at the data chunk's header.
 */
#include "platform/audio/WavInfo_internal.h"

#include <fstream>

namespace eng {
namespace {

// Little-endian whatever the host: 44 AC 00 00 (hex) reads as 44100. The top byte is widened to
// unsigned first, since shifting it as an int could reach the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Codings whose frames are a fixed number of bytes, one sample per channel each.
bool FixedFrameCoding(uint16_t format) {
    // The sample count rests on this: where a block packs many samples, bytes divided by block
    // size would count blocks.
    return format == 1 || format == 3 || format == 6 || format == 7 || format == 0xFFFE;
}

}  // namespace

bool ReadWavInfo(const std::string& file, WavInfo& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be opened";
        return false;
    }
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12) || std::string(reinterpret_cast<char*>(header), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(header) + 8, 4) != "WAVE") {
        error = file + ": not a readable WAV file (no RIFF WAVE header)";
        return false;
    }
    uint16_t blockAlign = 0;
    bool haveFormat = false;
    unsigned char chunk[8];
    // Chunks follow one another, each padded to an even size; the format comes before the data.
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::string id(reinterpret_cast<char*>(chunk), 4);
        const uint32_t size = U32(chunk + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            // A short format chunk leaves the loop for the error at the end.
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
            const uint16_t format = U16(fmt);
            if (!FixedFrameCoding(format)) {
                error = file + ": WAV samples coded as format " + std::to_string(format) +
                        " (only PCM, float, A-law and mu-law are read)";
                return false;
            }
            out.channels = U16(fmt + 2);
            out.frequency = static_cast<int>(U32(fmt + 4));
            blockAlign = U16(fmt + 12);
            haveFormat = true;
            // Skips what is left of the chunk plus its pad byte: size 18 skips 2, size 17 skips 1
            // + 1.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            if (!haveFormat) break;
            // Also keeps the division below from dividing by zero.
            if (out.frequency <= 0 || out.channels <= 0 || blockAlign == 0) {
                error = file + ": WAV file without a sample rate or channels";
                return false;
            }
            // 176400 bytes in frames of 4 give 44100 samples per channel.
            out.samples = size / blockAlign;
            return true;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    error = file + ": not a readable WAV file (no format and data chunks)";
    return false;
}

}  // namespace eng
