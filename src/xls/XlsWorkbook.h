#pragma once
// A workbook in the binary spreadsheet format of the 1997-2003 office suites: BIFF8 records in
// a compound document whose stream is "Workbook". Cells hold text (shared strings, UTF-16);
// every cell names a format made of a font and four borders, with default alignment and
// colours. Cells are added row by row, left to right, and kept compact until Save.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qorw::xls {

struct Font {
    std::string name = "Arial";
    int heightTwips = 200;  // 10 pt
    int weight = 400;       // 700 bold
};

// Line styles as the format numbers them.
enum class Line : uint8_t { None = 0, Thin = 1, Medium = 2, Thick = 5, Hair = 7 };

struct Borders {
    Line left = Line::None, right = Line::None, top = Line::None, bottom = Line::None;
};

struct CellFormat {
    int font = 0;  // as returned by Workbook::AddFont (0: the default font)
    Borders borders;
};

class SharedStrings;

class Sheet {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr size_t kMaxTextLength = 32767;  // UTF-16 units a cell can hold; longer text is cut

    // False (and nothing written) when the cell lies outside the sheet or not after the last one
    // written, or format is not one of the workbook's.
    bool SetText(int row, int column, const std::string& utf8, int format);
    // Width of a column in 1/256 of a character.
    void SetColumnWidth(int column, int width256);

    const std::string& Name() const { return name_; }
    int Rows() const { return lastRow_ + 1; }

private:
    friend class Workbook;
    Sheet(std::string name, SharedStrings& strings, const int& formatCount);

    std::string name_;
    SharedStrings& strings_;
    const int& formatCount_;
    std::string cells_;  // LABELSST records in row order
    std::vector<std::pair<int, int>> widths_;
    int lastRow_ = -1, lastColumn_ = -1, maxColumn_ = -1;
};

class Workbook {
public:
    explicit Workbook(const Font& defaultFont = Font{});
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    int AddFont(const Font& font);
    int AddFormat(const CellFormat& format);  // -1 when the font is unknown
    // Sheet names are at most 31 characters; the sheet lives as long as the workbook.
    Sheet& AddSheet(const std::string& name);

    // False with a message in error when the file cannot be written; an earlier file at path
    // then stays as it was.
    bool Save(const std::string& path, std::string* error = nullptr) const;

private:
    std::string GlobalsStream(const std::vector<uint32_t>& sheetOffsets) const;

    std::vector<Font> fonts_;
    std::vector<CellFormat> formats_;
    int formatCount_ = 0;
    std::unique_ptr<SharedStrings> strings_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
};

}  // namespace qorw::xls
