#pragma once
// "Qorw.cmt" in the program folder: the comments the record-and-print dialog offers, one a line.
#include <string>
#include <vector>

namespace qorw {

// Every line of the file (CR LF or LF, UTF-8 or Windows-1251); none when it is missing.
std::vector<std::string> ReadCommentList();

}  // namespace qorw
