#pragma once
// The archive's table as the browser shows it and the export writes it: 21 columns computed from
// one row, and the order a clicked column sorts by.
#include <array>
#include <string>

#include "archive/ArchiveRow.h"

namespace qorw {

constexpr int kArchiveColumns = 21;
using ArchiveCells = std::array<std::string, kArchiveColumns>;

// "N", "Фамилия И.О.", "Группа", "Дата/время", "Оценка", "10" .. "0", "Пр", "Выстр.", "Время",
// "Сумма", "Комментарий".
const ArchiveCells& ArchiveHeaders();
// Column widths as fractions of the grid's width less its left margin; the row-number column
// before them takes kArchiveRowNumberWidth.
const std::array<double, kArchiveColumns>& ArchiveColumnWidths();
constexpr double kArchiveRowNumberWidth = 0.03;
// At most this many rows are listed; the export takes them all.
constexpr int kArchiveListLimit = 2001;

// Code, name, group, date-time, grade, the shots scoring 10 down to 0 (score cut to an integer),
// the shots scoring anything else, shots fired, shooting time and sum ("%.1lf"), comment. The
// score counts come from the stored shots: past 25 fired that is the first 20.
ArchiveCells ArchiveRowCells(const ArchiveRow& row);
// The same into cells, whose strings keep their storage: a listing fills one set row after row.
void ArchiveRowCells(const ArchiveRow& row, ArchiveCells& cells);

// Order of two cells of a grid column, numbered as the grid does with the row numbers as column
// 0: <0, 0, >0. Numbers compare as numbers when neither is zero, dates by year, month, day,
// hours, minutes; everything else by text.
int CompareArchiveCells(int gridColumn, const std::string& a, const std::string& b);

}  // namespace qorw
