#include "xls/SharedStrings.h"

#include <algorithm>

#include "xls/BiffBytes.h"

namespace qorw::xls {

namespace {
constexpr uint16_t kSst = 0x00FC, kContinue = 0x003C, kExtSst = 0x00FF;
}

uint32_t SharedStrings::Add(const std::u16string& text) {
    ++references_;
    uint32_t* shortSlot = nullptr;
    if (!text.empty() && text.size() <= 2 && text[0] < 128 && (text.size() == 1 || (text[1] > 0 && text[1] < 128))) {
        shortSlot = &shortIndex_[size_t(text[0]) * 129 + (text.size() == 2 ? size_t(text[1]) : 128)];
        if (*shortSlot) return *shortSlot - 1;
    }
    const auto [it, inserted] = index_.try_emplace(text, uint32_t(order_.size()));
    if (inserted) order_.push_back(&it->first);
    if (shortSlot) *shortSlot = it->second + 1;
    return it->second;
}

void SharedStrings::Write(std::string& out, uint32_t streamOffset) const {
    // Every dsst-th string is indexed in EXTSST: where it starts in the stream and in its record.
    const uint32_t perBucket = std::max<uint32_t>(8, uint32_t(order_.size() / 128 + 1));
    std::string extsst;
    Put16(extsst, perBucket);

    std::string body;
    Put32(body, references_);
    Put32(body, uint32_t(order_.size()));
    size_t recordStart = out.size();  // where the record being filled begins in out
    uint16_t type = kSst;
    auto flush = [&] {
        PutRecord(out, type, body);
        body.clear();
        type = kContinue;
        recordStart = out.size();
    };
    for (size_t n = 0; n < order_.size(); ++n) {
        const std::u16string& s = *order_[n];
        // A string's length and flag never part; its characters may run on into a CONTINUE,
        // which then opens with the flag again.
        if (body.size() + 3 + (s.empty() ? 0 : 2) > kMaxRecordBody) flush();
        if (n % perBucket == 0) {
            const uint32_t inRecord = uint32_t(4 + body.size());
            Put32(extsst, streamOffset + uint32_t(recordStart) + inRecord);
            Put16(extsst, inRecord);
            Put16(extsst, 0);
        }
        Put16(body, uint32_t(s.size()));
        Put8(body, 1);
        size_t done = 0;
        while (done < s.size()) {
            const size_t room = (kMaxRecordBody - body.size()) / 2;
            if (room == 0) {
                flush();
                Put8(body, 1);
                continue;
            }
            const size_t take = std::min(room, s.size() - done);
            PutChars16(body, s.substr(done, take));
            done += take;
        }
    }
    flush();
    PutRecord(out, kExtSst, extsst);
}

}  // namespace qorw::xls
