#include "archive/ArchiveGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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
// "%.1lf" exactly, at a fraction of printf's cost: a listing formats two of these per row.
void Format1(double v, std::string& out) {
    // Below 1e14, ten times the value is within 1/16 of the exact product, so unless it lies
    // near a half its nearest integer is the one printf rounds the exact value to. Near a half
    // (a tie, or nearly one) to_chars decides, rounding as printf does.
    const double tenfold = std::fabs(v) * 10;
    if (tenfold < 1e15) {
        const double whole = std::floor(tenfold);
        const double part = tenfold - whole;  // exact
        if (part < 0.375 || part > 0.625) {
            const auto tenths = static_cast<unsigned long long>(whole) + (part > 0.625 ? 1 : 0);
            char buf[24];
            char* p = buf;
            if (std::signbit(v)) *p++ = '-';  // printf keeps the sign of a value that rounds to 0
            p = std::to_chars(p, buf + sizeof buf, tenths / 10).ptr;
            *p++ = '.';
            *p++ = char('0' + tenths % 10);
            out.assign(buf, p);
            return;
        }
    }
    char buf[400];  // 1e308 written out in full
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    out.assign(buf, r.ptr);
}

template <typename Int>
void FormatInt(Int v, std::string& out) {
    char buf[24];
    const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.clear();
    out.append(buf, size_t(end - buf));
}
}  // namespace

void ArchiveRowCells(const ArchiveRow& row, ArchiveCells& cells) {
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
    FormatInt(row.Code, cells[0]);
    cells[1] = row.Name1;
    cells[2] = row.Group1;
    cells[3] = row.DateTime;
    FormatInt(TextToInt(row.Mark), cells[4]);
    for (int k = 0; k < 12; ++k) FormatInt(counts[k], cells[size_t(5 + k)]);
    FormatInt(std::clamp(summary.shots, 0, kMaxShots), cells[17]);
    Format1(summary.elapsed, cells[18]);
    Format1(summary.totalScore, cells[19]);
    cells[20] = row.Comment;
}

ArchiveCells ArchiveRowCells(const ArchiveRow& row) {
    ArchiveCells cells;
    ArchiveRowCells(row, cells);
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
