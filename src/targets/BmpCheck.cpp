/*
 * Reads the file whole and checks the 14-byte file header. It then checks either a 12-byte core
 * header or an info header of 40 bytes or more. For uncompressed data, it also checks that every
 * padded pixel row fits in the file.
 */
#include "targets/BmpCheck.h"

#include <cstdint>
#include <cstdlib>

#include "config/TextFile.h"

namespace qorw {

namespace {
uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
}  // namespace

bool IsLoadableBmp(const std::string& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes || bytes->size() < 26 || bytes->compare(0, 2, "BM") != 0) return false;
    const std::string& b = *bytes;
    const uint32_t dataOffset = U32(b, 10);
    const uint32_t headerSize = U32(b, 14);
    int64_t width, height;
    uint16_t planes, bits;
    uint32_t compression = 0;
    if (headerSize == 12) {  // the old core header
        width = U16(b, 18);
        height = U16(b, 20);
        planes = U16(b, 22);
        bits = U16(b, 24);
    } else if (headerSize >= 40 && b.size() >= 14 + size_t(headerSize)) {
        // Width and height are read as signed. A negative height marks rows stored top-down, and
        // it is accepted.
        width = int32_t(U32(b, 18));
        height = int32_t(U32(b, 22));
        planes = U16(b, 26);
        bits = U16(b, 28);
        compression = U32(b, 30);
    } else {
        return false;
    }
    if (width <= 0 || height == 0 || planes != 1) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (compression > 3) return false;
    // Run-length rows vary in length, so only the data offset is checked.
    if (compression == 1 || compression == 2) return dataOffset < b.size();  // run-length rows vary
    // Rows are padded to whole 4-byte words: width 3 at 24 bits is 72 bits, and (72 + 31) / 32 * 4
    // gives 12 bytes.
    const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
    // 64-bit products, so a huge width or height cannot wrap round and pass the check.
    return uint64_t(dataOffset) + rowBytes * uint64_t(std::llabs(height)) <= b.size();
}

}  // namespace qorw
