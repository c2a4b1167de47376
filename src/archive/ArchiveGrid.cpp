#include "archive/ArchiveGrid.h"

#include <algorithm>
#include <charconv>

#include "archive/NumberText.h"
#include "archive/RowCodec.h"

namespace qorw {

const ArchiveCells& ArchiveHeaders() {
    static const ArchiveCells headers = {"N",  "Фамилия И.О.", "Группа", "Дата/время", "Оценка", "10",
                                         "9",  "8",            "7",      "6",          "5",      "4",
                                         "3",  "2",            "1",      "0",          "Пр",     "Выстр.",
                                         "Время", "Сумма",     "Комментарий"};
    return headers;
}

const std::array<double, kArchiveColumns>& ArchiveColumnWidths() {
    static const std::array<double, kArchiveColumns> widths = {
        0.03,  0.2,   0.08,  0.08,  0.055, 0.025, 0.023, 0.023, 0.023, 0.023, 0.023,
        0.023, 0.023, 0.023, 0.023, 0.023, 0.025, 0.05,  0.045, 0.046, 0.09};
    return widths;
}

namespace {
// "%.1lf" exactly (to_chars with a precision rounds as printf does), at a fraction of the cost:
// a listing formats two of these per row.
std::string Format1(double v) {
    char buf[400];  // 1e308 written out in full
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}
}  // namespace

ArchiveCells ArchiveRowCells(const ArchiveRow& row) {
    // What DecodeRow gives, read straight from the row: a listing does this for every row.
    ShotRecord shots[kMaxShots];
    const int stored = DecodeShoots(row.Shoots, shots, kMaxShots);
    const ExeciseValues summary = DecodeExecise(row.Execise);

    int counts[12] = {};  // shots scoring 10, 9, ... 0, then all others
    for (int i = 0; i < stored; ++i) {
        // Compared as the stored double: a damaged row may hold 1e300 or no number at all.
        const double score = shots[i].score;
        ++counts[score >= 0 && score < 11 ? 10 - int(score) : 11];
    }
    ArchiveCells cells;
    cells[0] = std::to_string(row.Code);
    cells[1] = row.Name1;
    cells[2] = row.Group1;
    cells[3] = row.DateTime;
    cells[4] = std::to_string(TextToInt(row.Mark));
    for (int k = 0; k < 12; ++k) cells[5 + k] = std::to_string(counts[k]);
    cells[17] = std::to_string(std::clamp(summary.shots, 0, kMaxShots));
    cells[18] = Format1(summary.elapsed);
    cells[19] = Format1(summary.totalScore);
    cells[20] = row.Comment;
    return cells;
}

namespace {
int Sign(double d) { return (d > 0) - (d < 0); }

int CompareText(const std::string& a, const std::string& b) { return Sign(a.compare(b)); }

// "%d.%m.%y   %H:%M:%S": day, month, year, hours, minutes, each decimal (a leading zero is not
// octal here, so "08" and "09" read as eight and nine).
struct DateKey {
    long v[5] = {};  // year, month, day, hours, minutes
};

DateKey ReadDate(const std::string& text) {
    long fields[5] = {};  // day, month, year, hours, minutes in the order written
    std::string_view rest = text;
    for (int i = 0; i < 5; ++i) {
        size_t used = 0;
        const std::optional<long long> n = ScanInteger(rest, &used);
        if (!n) break;
        fields[i] = long(*n);
        rest.remove_prefix(used);
        if (rest.empty()) break;
        rest.remove_prefix(1);  // the separator
    }
    return DateKey{{fields[2], fields[1], fields[0], fields[3], fields[4]}};
}
}  // namespace

int CompareArchiveCells(int gridColumn, const std::string& a, const std::string& b) {
    const bool numeric = gridColumn == 0 || gridColumn == 1 || (gridColumn >= 5 && gridColumn <= 20);
    if (numeric) {
        const double x = TextToDouble(a), y = TextToDouble(b);
        if (x != 0 && y != 0) return Sign(x - y);
        return CompareText(a, b);
    }
    if (gridColumn == 4) {
        const DateKey x = ReadDate(a), y = ReadDate(b);
        for (int i = 0; i < 5; ++i)
            if (x.v[i] != y.v[i]) return x.v[i] < y.v[i] ? -1 : 1;
        return 0;
    }
    return CompareText(a, b);
}

}  // namespace qorw
