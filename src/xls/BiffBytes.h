#pragma once
// Little-endian bytes and records of the workbook stream.
#include <cstdint>
#include <string>

namespace qorw::xls {

// Largest record body; longer data goes on in CONTINUE records.
constexpr size_t kMaxRecordBody = 8224;

inline void Put8(std::string& b, uint32_t v) { b += char(v & 0xFF); }
// Whole values at once: a large export writes millions of them.
inline void Put16(std::string& b, uint32_t v) {
    const char bytes[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    b.append(bytes, 2);
}
inline void Put32(std::string& b, uint32_t v) {
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    b.append(bytes, 4);
}
inline void PutRecord(std::string& out, uint16_t type, const std::string& body) {
    Put16(out, type);
    Put16(out, uint32_t(body.size()));
    out += body;
}
// Text as 16-bit characters after a one-byte flag (1: not compressed).
inline void PutChars16(std::string& b, const std::u16string& s) {
    for (char16_t c : s) Put16(b, c);
}

}  // namespace qorw::xls
