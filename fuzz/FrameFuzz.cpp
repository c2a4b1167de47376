// The trainer's bytes: whatever the line delivers is read as the replies of polls in every mode
// and for every target, and decoded as frames.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "link/FrameCodec.h"

using namespace qorw;

namespace {

// A line that delivers the input's bytes in the pieces the first bytes ask for.
class FuzzLine : public ByteChannel {
public:
    FuzzLine(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Write(const uint8_t*, size_t) override { return pos_ % 7 != 6; }
    size_t Read(uint8_t* bytes, size_t size) override {
        const size_t n = std::min(size, size_ - pos_);
        std::copy(data_ + pos_, data_ + pos_ + n, bytes);
        pos_ += n;
        return n;
    }
    void Purge() override {
        if (pos_ < size_ && data_[pos_] == 0xA5) ++pos_;  // sometimes a purge drops a byte
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (LinkMode mode : {LinkMode::basic, LinkMode::extended, LinkMode::dual}) {
        if (size >= kFrameSize) DecodeFrame(data, mode);
        FuzzLine line(data, size);
        for (int t = 0; t < 5; ++t) {
            TrainerSample s;
            const int code = PollTarget(line, mode, t, s);
            // A sample comes only from a frame that passed its checks.
            if (code == kPollOk && s.valid <= 0) std::abort();
        }
    }
    for (int state = -1; state <= 3; ++state)
        for (int t = -1; t <= 5; ++t) SwitchingBytes(SwitchCommand(size % 3), t, state);
    return 0;
}
