/*
 * Writes every archive row, newest first, into a workbook. ExportArchive clears the filter and
 * streams the rows through ForEachRow into a SheetFiller, which opens sheets with a header row and
 * closes each full one with a bordered row. Border formats are chosen by column position: first,
 * middle or last. Nothing is saved unless the whole archive was read.
 */
#include "archive/ArchiveExport.h"

#include "archive/ArchiveGrid.h"
#include "archive/CSQLiteDatabase.h"
#include "config/FileErrors.h"
#include "config/ProgramFolder.h"

namespace qorw {

std::string ExportPath() { return ProgramPath("Qor.xls"); }

namespace {

using xls::Line;

// Widths in characters, so that names and dates show whole.
constexpr int kColumnChars[kArchiveColumns] = {7, 24, 12, 20, 8, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 8, 7, 7, 24};

struct TableFormats {
    int header[3];  // first column, middle columns, last column
    int data[3];
    int closing;
};

// Returns the workbook's indexes of the seven formats; they only mean something for this book.
TableFormats AddTableFormats(xls::Workbook& book, int dataFont) {
    const int bold = book.AddFont({"Times New Roman", 200, 700});
    TableFormats t;
    t.header[0] = book.AddFormat({bold, {Line::Thick, Line::Medium, Line::Thick, Line::Medium}});
    t.header[1] = book.AddFormat({bold, {Line::None, Line::Medium, Line::Thick, Line::Medium}});
    t.header[2] = book.AddFormat({bold, {Line::Medium, Line::Thick, Line::Thick, Line::Medium}});
    t.data[0] = book.AddFormat({dataFont, {Line::Thick, Line::Hair, Line::None, Line::Thin}});
    t.data[1] = book.AddFormat({dataFont, {Line::None, Line::Hair, Line::None, Line::Thin}});
    t.data[2] = book.AddFormat({dataFont, {Line::None, Line::Thick, Line::None, Line::Thin}});
    t.closing = book.AddFormat({dataFont, {Line::None, Line::None, Line::Thick, Line::None}});
    return t;
}

// With 21 columns, column 0 takes slot 0, column 20 takes slot 2, and columns 1 to 19 take slot 1.
int Part(int column) { return column == 0 ? 0 : column == kArchiveColumns - 1 ? 2 : 1; }

void WriteRow(xls::Sheet& sheet, int row, const ArchiveCells& cells, const int formats[3]) {
    for (int c = 0; c < kArchiveColumns; ++c) sheet.SetText(row, c, cells[size_t(c)], formats[Part(c)]);
}

class SheetFiller {
public:
    // The header and the closing row take two rows of each sheet, so 65,536 rows leave 65,534 for
    // data, and any value below 3 still leaves one.
    SheetFiller(xls::Workbook& book, const TableFormats& formats, int rowsPerSheet)
        : book_(book), formats_(formats), dataRowsPerSheet_(std::max(1, rowsPerSheet - 2)) {}

    void Add(const ArchiveCells& cells) {
        // Before the first row, and once next_ has passed the last data row, the full sheet is
        // closed and a fresh one is opened.
        if (!sheet_ || next_ > dataRowsPerSheet_) {
            Close();
            Open();
        }
        WriteRow(*sheet_, next_++, cells, formats_.data);
    }

    void Close() {
        if (!sheet_) return;
        for (int c = 0; c < kArchiveColumns; ++c) sheet_->SetText(next_, c, " ", formats_.closing);
        // A null sheet_ makes a second Close do nothing and tells Add to open a new sheet.
        sheet_ = nullptr;
    }

    void Finish() {
        // An empty archive still gets one sheet with its header and closing row.
        if (!sheet_) Open();
        Close();
    }

private:
    void Open() {
        sheet_ = &book_.AddSheet("Лист" + std::to_string(++sheets_));
        // Widths are given in 256ths of a character, so 24 characters become 6144.
        for (int c = 0; c < kArchiveColumns; ++c) sheet_->SetColumnWidth(c, kColumnChars[c] * 256);
        WriteRow(*sheet_, 0, ArchiveHeaders(), formats_.header);
        next_ = 1;
    }

    xls::Workbook& book_;
    const TableFormats& formats_;
    const int dataRowsPerSheet_;
    xls::Sheet* sheet_ = nullptr;
    int sheets_ = 0;
    int next_ = 1;
};

}  // namespace

ExportOutcome ExportArchive(ArchiveDatabase& db, const std::string& xlsPath, int rowsPerSheet) {
    xls::Workbook book(xls::Font{"Times New Roman", 200, 400});
    const TableFormats formats = AddTableFormats(book, 0);
    SheetFiller filler(book, formats, rowsPerSheet);

    ExportOutcome outcome;
    // The workbook never takes the place of the archive, nor of a link, a pipe or a device.
    outcome.error = UnfitTargetReason(xlsPath);
    if (!outcome.error.empty()) return outcome;
    db.SetFilter({});
    ArchiveCells cells;  // one set for every row: their strings keep their storage
    const int rc = db.ForEachRow([&](const ArchiveRow& row) {
        ArchiveRowCells(row, cells);
        if (cells[20].empty()) cells[20] = "   ";
        filler.Add(cells);
        ++outcome.rows;
        return true;
    });
    // A workbook that silently lacks rows would pass for the whole archive: nothing is written,
    // and the workbook of the last export stays.
    if (rc != ArchiveDatabase::kOk) {
        outcome.archiveFailed = true;
        outcome.error = db.LastError();
        return outcome;
    }
    filler.Finish();
    // ok reflects the save alone; on failure, error holds Save's message.
    outcome.ok = book.Save(xlsPath, &outcome.error);
    return outcome;
}

}  // namespace qorw
