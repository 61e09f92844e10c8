/*
 * Writes a 44-byte header and then the clip's samples, putting out each number low byte first
 * whatever the byte order of the machine.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace sl {
namespace {
void Put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const uint32_t rate = static_cast<uint32_t>(clip.frequency());
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples()) * 2;
    out.write("RIFF", 4);
    // This size leaves out the first 8 bytes of the file: 100 samples are 200 data bytes, so 236
    // is written and the file has 244.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : clip.data()) {
        // Clamping keeps louder samples from wrapping around in 16 bits: 1.5 is written as 32767.
        const int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // Flushed before the check so that an error in writing the buffered bytes is still reported.
    out.flush();
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

}  // namespace sl
