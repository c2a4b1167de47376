#pragma once
// One row of the table Shooters as the archive keeps it: the key and seven texts. Texts are
// UTF-8 here; rows written by older installations in Windows-1251 are decoded on reading.
#include <cstdint>
#include <string>

namespace qorw {

struct ArchiveRow {
    int64_t Code = 0;  // 64-bit: a file written by another tool may hold any integer key
    std::string Name1;
    std::string Group1;
    std::string Comment;
    std::string DateTime;  // "%d.%m.%y   %H:%M:%S"
    std::string Execise;   // "%i %i %i %i %.1lf %.1lf %.1lf": type, shots set, time limit, shots fired,
                           // shooting time, first shot time, total
    std::string Shoots;    // stored count, then ":x y score" per stored shot
    std::string Mark;      // grade as decimal text
};

}  // namespace qorw
