/*
 * Writes a version-3 compound file holding a single stream, laid out in a fixed order: header,
 * stream sectors from sector 0, one directory sector, the FAT, then any DIFAT sectors. The sector
 * counts are settled first. Each part is then built as bytes, and all parts are streamed through
 * FileReplacement, which commits only when every write succeeded.
 */
#include "xls/CompoundFile.h"

#include "platform/FileReplacement.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace qorw::xls {

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kIdsPerSector = kSectorSize / 4;
constexpr uint32_t kHeaderFatIds = 109;  // FAT sector ids the header itself holds
constexpr uint32_t kFreeSect = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD,
                   kDifSect = 0xFFFFFFFC, kNoStream = 0xFFFFFFFF;

void Put16(std::string& b, size_t at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void Put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

uint32_t DivUp(uint64_t a, uint32_t b) { return uint32_t((a + b - 1) / b); }

// Builds one 128-byte entry: the name's bytes as UTF-16, cut to 31 characters; its byte length
// including the terminator ("Root Entry" gives 22); no siblings; and the given child, start sector
// and size.
std::string DirectoryEntry(const std::string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
    std::string e(128, '\0');
    for (size_t i = 0; i < name.size() && i < 31; ++i) Put16(e, 2 * i, uint8_t(name[i]));
    Put16(e, 64, name.empty() ? 0 : uint16_t(2 * (name.size() + 1)));
    e[66] = char(type);
    e[67] = char(type ? 1 : 0);  // black: a one-entry tree is trivially balanced
    Put32(e, 68, kNoStream);
    Put32(e, 72, kNoStream);
    Put32(e, 76, child);
    Put32(e, 116, start);
    Put32(e, 120, size);
    return e;
}

}  // namespace

bool WriteCompoundFile(const std::string& path, const std::string& streamName,
                       const std::vector<std::string_view>& chunks, std::string* error) {
    uint64_t size = 0;
    for (std::string_view c : chunks) size += c.size();
    if (size < kMinStreamSize || size > 0x7FFFFFFF) {
        if (error) *error = "размер потока вне допустимых пределов";
        return false;
    }
    // Sectors: the stream, one directory sector, the FAT, the FAT's own index past 109 FAT sectors.
    const uint32_t streamSectors = DivUp(size, kSectorSize);
    uint32_t fatSectors = 1, difatSectors = 0;
    // The FAT must also cover its own sectors and the DIFAT's, so the counts are recomputed until
    // they stop changing. For 200 stream sectors, a total of 202 needs 2 FAT sectors, a total of
    // 203 still needs 2, and the loop stops. DIFAT sectors appear only past 109 FAT sectors, at
    // 127 ids each.
    for (;;) {
        const uint32_t total = streamSectors + 1 + fatSectors + difatSectors;
        const uint32_t f = DivUp(total, kIdsPerSector);
        const uint32_t d = f > kHeaderFatIds ? DivUp(f - kHeaderFatIds, kIdsPerSector - 1) : 0;
        if (f == fatSectors && d == difatSectors) break;
        fatSectors = f;
        difatSectors = d;
    }
    const uint32_t dirSector = streamSectors;
    const uint32_t firstFat = dirSector + 1;
    const uint32_t firstDifat = firstFat + fatSectors;

    std::vector<uint32_t> fat(size_t(fatSectors) * kIdsPerSector, kFreeSect);
    // Stream sectors form a chain from 0 to n-1 ending in end-of-chain, and the directory is a
    // one-sector chain. FAT and DIFAT sectors are marked as such, and the rest stay free.
    for (uint32_t s = 0; s + 1 < streamSectors; ++s) fat[s] = s + 1;
    fat[streamSectors - 1] = kEndOfChain;
    fat[dirSector] = kEndOfChain;
    for (uint32_t i = 0; i < fatSectors; ++i) fat[firstFat + i] = kFatSect;
    for (uint32_t i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifSect;

    std::string header(kSectorSize, '\0');
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(header.data(), signature, 8);
    Put16(header, 24, 0x003E);  // minor version
    Put16(header, 26, 0x0003);  // major version 3: 512-byte sectors
    Put16(header, 28, 0xFFFE);  // little-endian
    Put16(header, 30, 9);       // sector size 2^9
    Put16(header, 32, 6);       // mini sector size 2^6
    Put32(header, 44, fatSectors);
    Put32(header, 48, dirSector);
    Put32(header, 56, uint32_t(kMinStreamSize));
    Put32(header, 60, kEndOfChain);  // no mini FAT
    Put32(header, 68, difatSectors ? firstDifat : kEndOfChain);
    Put32(header, 72, difatSectors);
    // The header lists the first 109 FAT sectors; any beyond those go in the DIFAT.
    for (uint32_t i = 0; i < kHeaderFatIds; ++i) Put32(header, 76 + 4 * i, i < fatSectors ? firstFat + i : kFreeSect);

    // The root (type 5) has child 1, the stream entry (type 2), which starts at sector 0; two
    // empty entries fill out the 512-byte directory sector.
    std::string directory = DirectoryEntry("Root Entry", 5, 1, kEndOfChain, 0) +
                            DirectoryEntry(streamName, 2, kNoStream, 0, uint32_t(size)) +
                            DirectoryEntry("", 0, kNoStream, 0, 0) + DirectoryEntry("", 0, kNoStream, 0, 0);

    std::string fatBytes(fat.size() * 4, '\0');
    for (size_t i = 0; i < fat.size(); ++i) Put32(fatBytes, 4 * i, fat[i]);

    std::string difat(size_t(difatSectors) * kSectorSize, '\0');
    for (uint32_t d = 0; d < difatSectors; ++d) {
        for (uint32_t k = 0; k < kIdsPerSector - 1; ++k) {
            // Each DIFAT sector holds 127 FAT ids and a link to the next. With 200 FAT sectors,
            // the single DIFAT sector lists FAT sectors 109 to 199 and leaves the rest of its
            // slots free.
            const uint32_t fatIndex = kHeaderFatIds + d * (kIdsPerSector - 1) + k;
            Put32(difat, d * kSectorSize + 4 * k, fatIndex < fatSectors ? firstFat + fatIndex : kFreeSect);
        }
        Put32(difat, d * kSectorSize + 4 * (kIdsPerSector - 1), d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }

    FileReplacement file(path);
    bool ok = file.Write(header);
    for (std::string_view c : chunks) ok = ok && file.Write(c);
    // Pads the stream to a whole sector so the directory lands at sector streamSectors; for
    // example, 5000 bytes take 10 sectors and 120 pad bytes.
    const std::string pad(size_t(streamSectors) * kSectorSize - size, '\0');
    for (const std::string* part : std::initializer_list<const std::string*>{&pad, &directory, &fatBytes, &difat})
        ok = ok && file.Write(*part);
    if (!ok || !file.Commit()) {
        if (error) *error = FileErrorText(file.Error());
        return false;
    }
    return true;
}

}  // namespace qorw::xls
