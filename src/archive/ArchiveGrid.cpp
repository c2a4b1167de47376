#include "archive/ArchiveGrid.h"

#include <cstdio>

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
std::string Format1(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1lf", v);
    return buf;
}
}  // namespace

ArchiveCells ArchiveRowCells(const ArchiveRow& row) {
    ExerciseDescription exercise;
    ShooterResult result;
    const int stored = DecodeRow(row, exercise, result);

    int counts[12] = {};  // shots scoring 10, 9, ... 0, then all others
    for (int i = 0; i < stored; ++i) {
        const int points = int(result.shotList[i].score);
        ++counts[points >= 0 && points <= 10 ? 10 - points : 11];
    }
    ArchiveCells cells;
    cells[0] = std::to_string(row.Code);
    cells[1] = result.shooterName;
    cells[2] = result.groupName;
    cells[3] = result.startText;
    cells[4] = std::to_string(result.grade);
    for (int k = 0; k < 12; ++k) cells[5 + k] = std::to_string(counts[k]);
    cells[17] = std::to_string(result.shots);
    cells[18] = Format1(result.elapsed);
    cells[19] = Format1(result.totalScore);
    cells[20] = result.comment;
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
