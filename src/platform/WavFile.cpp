/*
 * Reads and writes RIFF/WAVE bytes. ParseWav walks the chunks after the 12-byte RIFF header, keeps
 * the format from "fmt " and returns at the first "data" chunk. LoadWav first reads a regular file
 * whole, within kMaxWavBytes, then parses it. EncodeWav16 writes the fixed 44-byte header of mono
 * 16-bit PCM in front of the samples.
 */
#include "platform/WavFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cstdio>

namespace qorw {

namespace {
// The top byte is widened before its shift, so a value of 0x80 or more does not shift into an
// int's sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
}  // namespace

double WavSound::Seconds() const {
    const int fb = FrameBytes();
    // Counts whole frames only. At 44100 Hz, 16-bit stereo, a frame is 4 bytes, so 176400 bytes
    // give 1.0 s. A format with no frame size gives 0.
    return fb > 0 && sampleRate > 0 ? double(data.size() / fb) / sampleRate : 0.0;
}

std::optional<WavSound> ParseWav(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavSound wav;
    bool haveFmt = false;
    size_t pos = 12;
    // Each chunk is an 8-byte header (four-letter id, 32-bit little-endian size) and then its
    // body. The walk stops when fewer than 8 bytes are left.
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const uint32_t size = Le32(chunk + 4);
        const size_t bodyAt = pos + 8;
        const size_t available = b.size() - bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) return std::nullopt;
            const uint8_t* f = b.data() + bodyAt;
            const uint16_t format = Le16(f);
            wav.channels = Le16(f + 2);
            wav.sampleRate = int(Le32(f + 4));
            wav.bitsPerSample = Le16(f + 14);
            // Format 1 is accepted. So is tag 0xFFFE, but only with a body of at least 40 bytes.
            // Its sub-format is not read.
            const bool pcm = format == 1 || (format == 0xFFFE && size >= 40);
            if (!pcm || wav.channels < 1 || wav.channels > 2 || wav.sampleRate < 1000 ||
                wav.sampleRate > 192000 || (wav.bitsPerSample != 8 && wav.bitsPerSample != 16))
                return std::nullopt;
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt) return std::nullopt;
            // A truncated file plays what it has, whole frames only.
            size_t n = std::min<size_t>(size, available);
            // With a fmt chunk accepted, FrameBytes is 1 to 4, so this never divides by zero. For
            // example, 1001 bytes of 16-bit stereo keep 1000.
            n -= n % wav.FrameBytes();
            wav.data.assign(b.begin() + bodyAt, b.begin() + bodyAt + n);
            return wav;
        }
        // A chunk that claims more than the file holds ends the walk, so its size is never added
        // to pos.
        if (size > available) break;
        // Chunk bodies of odd size carry one pad byte, so the next header starts on an even
        // offset.
        pos = bodyAt + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<WavSound> LoadWav(const std::string& path) {
    // C streams: a folder or a device that fails to read is an error to report, not an
    // exception on the sound thread. A sound file of the console is a few seconds long; a name
    // that leads to something endless (a device) is not read to the end.
    struct stat st{};
    // A path that stat cannot read is left for fopen to refuse.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return std::nullopt;  // a pipe would wait
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while (bytes.size() <= kMaxWavBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    const bool failed = std::ferror(f) || bytes.size() > kMaxWavBytes;
    std::fclose(f);
    if (failed) return std::nullopt;
    return ParseWav(bytes);
}

std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& samples, int sampleRate) {
    std::vector<uint8_t> v;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after itself: "WAVE" (4), the fmt chunk (8 + 16) and the
    // data header (8) make 36, plus the samples.
    Put32(v, 36 + dataBytes);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(v, 16);
    Put16(v, 1);
    Put16(v, 1);
    Put32(v, uint32_t(sampleRate));
    // Byte rate and block align (2) follow from one channel of 2-byte samples.
    Put32(v, uint32_t(sampleRate * 2));
    Put16(v, 2);
    Put16(v, 16);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    Put32(v, dataBytes);
    for (int16_t s : samples) Put16(v, uint16_t(s));
    return v;
}

}  // namespace qorw
