#include "xls/XlsWorkbook.h"

#include "xls/BiffBytes.h"
#include "xls/CompoundFile.h"
#include "xls/SharedStrings.h"
#include "xls/Utf16.h"

namespace qorw::xls {

namespace {

enum : uint16_t {
    kBof = 0x0809, kEof = 0x000A, kCodepage = 0x0042, kWindow1 = 0x003D, kWindowProtect = 0x0019,
    kProtect = 0x0012, kPassword = 0x0013, kBackup = 0x0040, kHideObj = 0x008D, kDateMode = 0x0022,
    kPrecision = 0x000E, kBookBool = 0x00DA, kFont = 0x0031, kXf = 0x00E0, kStyle = 0x0293,
    kBoundSheet = 0x0085, kCountry = 0x008C, kColInfo = 0x007D, kDimensions = 0x0200, kLabelSst = 0x00FD,
    kWindow2 = 0x023E,
};

constexpr int kStyleXfs = 15;  // the built-in styles every workbook carries before its cell formats
constexpr uint32_t kAutomaticColour = 0x40, kWindowBackground = 0x41;

std::string Bof(uint16_t kind) {
    std::string b;
    Put16(b, 0x0600);  // BIFF8
    Put16(b, kind);    // 0x0005 workbook globals, 0x0010 worksheet
    Put16(b, 0x0DBB);  // build
    Put16(b, 0x07CC);  // year
    Put32(b, 0);       // file history
    Put32(b, 0x0006);  // lowest version that can read it: BIFF8
    return b;
}

std::string Word(uint16_t v) {
    std::string b;
    Put16(b, v);
    return b;
}

// Short text with a one-byte length, as font and sheet names are written.
void PutShortText(std::string& b, const std::u16string& s) {
    Put8(b, uint32_t(s.size()));
    Put8(b, 1);
    PutChars16(b, s);
}

std::string FontBody(const Font& f) {
    std::string b;
    Put16(b, uint32_t(f.heightTwips));
    Put16(b, 0);  // not italic, not struck out
    Put16(b, 0x7FFF);  // automatic colour
    Put16(b, uint32_t(f.weight));
    Put16(b, 0);  // no super/subscript
    Put8(b, 0);   // not underlined
    Put8(b, 0);   // family: don't care
    Put8(b, 204);  // Cyrillic character set, so older programs pick faces that have it
    Put8(b, 0);
    PutShortText(b, Utf8ToUtf16(f.name).substr(0, 255));
    return b;
}

std::string XfBody(int font, bool style, const Borders& br) {
    std::string b;
    Put16(b, uint32_t(font));
    Put16(b, 0);  // general number format
    Put16(b, style ? 0xFFF5 : 0x0001);  // style: locked, no parent; cell: locked, parent style 0
    Put8(b, 0x20);  // general horizontally, bottom vertically
    Put8(b, 0);     // no rotation
    Put8(b, 0);
    Put8(b, style ? 0 : 0xF8);  // a cell format states its font, alignment, borders, pattern, protection
    const auto line = [](Line l) { return uint32_t(l); };
    const auto colour = [](Line l) { return l == Line::None ? 0 : kAutomaticColour; };
    Put32(b, line(br.left) | line(br.right) << 4 | line(br.top) << 8 | line(br.bottom) << 12 | colour(br.left) << 16 |
                 colour(br.right) << 23);
    Put32(b, colour(br.top) | colour(br.bottom) << 7);  // no diagonal, no fill pattern
    Put16(b, kAutomaticColour | kWindowBackground << 7);
    return b;
}

}  // namespace

Sheet::Sheet(std::string name, SharedStrings& strings, const int& formatCount)
    : name_(std::move(name)), strings_(strings), formatCount_(formatCount) {}

bool Sheet::SetText(int row, int column, const std::string& utf8, int format) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return false;
    if (row < lastRow_ || (row == lastRow_ && column <= lastColumn_)) return false;
    if (format < 0 || format >= formatCount_) return false;
    std::u16string text = Utf8ToUtf16(utf8);
    if (text.size() > kMaxTextLength) {
        size_t keep = kMaxTextLength;
        if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;  // never half a character
        text.resize(keep);
    }
    std::string body;
    Put16(body, uint32_t(row));
    Put16(body, uint32_t(column));
    Put16(body, uint32_t(kStyleXfs + 1 + format));
    Put32(body, strings_.Add(text));
    PutRecord(cells_, kLabelSst, body);
    lastRow_ = row;
    lastColumn_ = column;
    if (column > maxColumn_) maxColumn_ = column;
    return true;
}

void Sheet::SetColumnWidth(int column, int width256) {
    if (column >= 0 && column < kMaxColumns && width256 > 0 && width256 <= 0xFFFF) widths_.emplace_back(column, width256);
}

Workbook::Workbook(const Font& defaultFont) : strings_(std::make_unique<SharedStrings>()) {
    // Fonts 0 to 3 are the default font; there is no font 4, so the next one added is font 5.
    fonts_.assign(4, defaultFont);
}

Workbook::~Workbook() = default;

int Workbook::AddFont(const Font& font) {
    fonts_.push_back(font);
    return int(fonts_.size());  // the fifth record is font 5
}

int Workbook::AddFormat(const CellFormat& format) {
    if (format.font < 0 || format.font == 4 || format.font > int(fonts_.size())) return -1;
    formats_.push_back(format);
    formatCount_ = int(formats_.size());
    return formatCount_ - 1;
}

Sheet& Workbook::AddSheet(const std::string& name) {
    sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(name, *strings_, formatCount_)));
    return *sheets_.back();
}

std::string Workbook::GlobalsStream(const std::vector<uint32_t>& sheetOffsets) const {
    std::string s;
    PutRecord(s, kBof, Bof(0x0005));
    PutRecord(s, kCodepage, Word(1200));  // texts are UTF-16
    PutRecord(s, kWindowProtect, Word(0));
    PutRecord(s, kProtect, Word(0));
    PutRecord(s, kPassword, Word(0));
    std::string window1;
    for (uint32_t v : {0x0168u, 0x001Eu, 0x3A5Cu, 0x2328u, 0x0038u, 0u, 0u, 1u, 0x0258u}) Put16(window1, v);
    PutRecord(s, kWindow1, window1);
    PutRecord(s, kBackup, Word(0));
    PutRecord(s, kHideObj, Word(0));
    PutRecord(s, kDateMode, Word(0));
    PutRecord(s, kPrecision, Word(1));
    PutRecord(s, kBookBool, Word(0));
    for (const Font& f : fonts_) PutRecord(s, kFont, FontBody(f));
    PutRecord(s, kXf, XfBody(0, true, {}));
    for (int i = 1; i < kStyleXfs; ++i) PutRecord(s, kXf, XfBody(i <= 4 ? (i + 1) / 2 : 0, true, {}));
    PutRecord(s, kXf, XfBody(0, false, {}));  // the default cell format
    for (const CellFormat& f : formats_) PutRecord(s, kXf, XfBody(f.font, false, f.borders));
    std::string style;
    Put16(style, 0x8000);  // built-in style of format 0: "Normal"
    Put8(style, 0);
    Put8(style, 0xFF);
    PutRecord(s, kStyle, style);
    for (size_t i = 0; i < sheets_.size(); ++i) {
        std::string b;
        Put32(b, sheetOffsets[i]);
        Put16(b, 0);  // visible worksheet
        PutShortText(b, Utf8ToUtf16(sheets_[i]->Name()).substr(0, 31));
        PutRecord(s, kBoundSheet, b);
    }
    std::string country;
    Put16(country, 7);
    Put16(country, 7);
    PutRecord(s, kCountry, country);
    strings_->Write(s, 0);  // the globals open the stream
    PutRecord(s, kEof, "");
    return s;
}

bool Workbook::Save(const std::string& path, std::string* error) const {
    // Each sheet is BOF, column widths, DIMENSIONS, its cells, WINDOW2, EOF.
    std::vector<std::string> heads, tails;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        const Sheet& sh = *sheets_[i];
        std::string head;
        PutRecord(head, kBof, Bof(0x0010));
        for (const auto& [column, width] : sh.widths_) {
            std::string b;
            Put16(b, uint32_t(column));
            Put16(b, uint32_t(column));
            Put16(b, uint32_t(width));
            Put16(b, kStyleXfs);
            Put16(b, 0);
            Put16(b, 0);
            PutRecord(head, kColInfo, b);
        }
        std::string dim;
        Put32(dim, 0);
        Put32(dim, uint32_t(sh.lastRow_ + 1));
        Put16(dim, 0);
        Put16(dim, uint32_t(sh.maxColumn_ + 1));
        Put16(dim, 0);
        PutRecord(head, kDimensions, dim);
        heads.push_back(std::move(head));
        std::string tail, w2;
        Put16(w2, i == 0 ? 0x06B6 : 0x00B6);  // grid, headers, zeros shown; the first sheet selected and open
        for (int k = 0; k < 8; ++k) Put16(w2, k == 2 ? kAutomaticColour : 0);
        PutRecord(tail, kWindow2, w2);
        PutRecord(tail, kEof, "");
        tails.push_back(std::move(tail));
    }
    // The globals' size does not depend on the offsets written into them.
    std::vector<uint32_t> offsets(sheets_.size(), 0);
    const size_t globalsSize = GlobalsStream(offsets).size();
    size_t at = globalsSize;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        offsets[i] = uint32_t(at);
        at += heads[i].size() + sheets_[i]->cells_.size() + tails[i].size();
    }
    const std::string globals = GlobalsStream(offsets);
    std::vector<std::string_view> chunks{globals};
    for (size_t i = 0; i < sheets_.size(); ++i) {
        chunks.push_back(heads[i]);
        chunks.push_back(sheets_[i]->cells_);
        chunks.push_back(tails[i]);
    }
    // Short workbooks are padded after their last record up to the container's smallest stream.
    const std::string pad(at < kMinStreamSize ? kMinStreamSize - at : 0, '\0');
    if (!pad.empty()) chunks.push_back(pad);
    return WriteCompoundFile(path, "Workbook", chunks, error);
}

}  // namespace qorw::xls
