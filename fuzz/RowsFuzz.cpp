// An archive row as another tool may have left it: its texts decoded into a result, the grid's
// cells computed, the sort comparison applied, the result encoded again.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveGrid.h"
#include "archive/NumberText.h"
#include "archive/RowCodec.h"

using namespace qorw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Fields separated by a zero byte: Shoots, Execise, Mark, Code, DateTime.
    std::vector<std::string> fields(5);
    size_t f = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && f + 1 < fields.size()) ++f;
        else fields[f] += char(data[i]);
    }
    ArchiveRow row;
    row.Shoots = fields[0];
    row.Execise = fields[1];
    row.Mark = fields[2];
    row.Code = TextToInt64(fields[3]);
    row.DateTime = fields[4];
    ExerciseDescription exercise;
    ShooterResult result;
    DecodeRow(row, exercise, result);
    const ArchiveCells cells = ArchiveRowCells(row);
    for (int column = 0; column <= kArchiveColumns; ++column) CompareArchiveCells(column, cells[size_t(column % kArchiveColumns)], fields[4]);
    EncodeRow(result, exercise);
    return 0;
}
