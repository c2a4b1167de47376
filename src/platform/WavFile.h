#pragma once
// The PCM WAV files the console plays: RIFF/WAVE with a "fmt " chunk (PCM, 8 or 16 bits) and a
// "data" chunk. Anything else is refused rather than played as noise.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qorw {

struct WavSound {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<uint8_t> data;  // interleaved frames as stored

    int FrameBytes() const { return channels * bitsPerSample / 8; }
    double Seconds() const;
};

std::optional<WavSound> ParseWav(const std::vector<uint8_t>& bytes);
// Nothing for a file that cannot be read whole (a folder, a read error, more than kMaxWavBytes).
constexpr size_t kMaxWavBytes = 64u << 20;
std::optional<WavSound> LoadWav(const std::string& path);
// A plain 16-bit mono PCM file, for our own sounds and for tests.
std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace qorw
