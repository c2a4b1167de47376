#pragma once
// Little-endian bytes and records of the workbook stream.
#include <cstdint>
#include <string>

namespace qorw::xls {

// Largest record body; longer data goes on in CONTINUE records.
constexpr size_t kMaxRecordBody = 8224;

inline void Put8(std::string& b, uint32_t v) { b += char(v & 0xFF); }
inline void Put16(std::string& b, uint32_t v) {
    Put8(b, v);
    Put8(b, v >> 8);
}
inline void Put32(std::string& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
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
