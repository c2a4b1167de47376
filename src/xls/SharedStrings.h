#pragma once
// The workbook's shared string table: every distinct cell text once, cells refer to it by index.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qorw::xls {

class SharedStrings {
public:
    uint32_t Add(const std::u16string& text);
    // Appends SST (with its CONTINUE records) and EXTSST to out; streamOffset is where out begins
    // in the workbook stream, which EXTSST's index needs.
    void Write(std::string& out, uint32_t streamOffset) const;

private:
    std::unordered_map<std::u16string, uint32_t> index_;
    // Texts of one or two ASCII characters (the counts and grades of a table) by their
    // characters, past the hash table: most cells of a large table are such texts. 0: not yet.
    std::vector<uint32_t> shortIndex_ = std::vector<uint32_t>(128 * 129, 0);
    std::vector<const std::u16string*> order_;
    uint32_t references_ = 0;
};

}  // namespace qorw::xls
