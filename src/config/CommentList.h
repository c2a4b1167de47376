#pragma once
// "Qorw.cmt" in the program folder: the comments the record-and-print dialog offers, one a line.
#include <string>
#include <vector>

namespace qorw {

// The dialog's list takes as many lines as the console's other line files hold; a longer file
// would only make the dialog slow to open (a million lines took seconds).
constexpr size_t kMaxCommentLines = 1001;

// The lines of the file (CR LF or LF, UTF-8 or Windows-1251), the first kMaxCommentLines of
// them; none when it is missing.
std::vector<std::string> ReadCommentList();

}  // namespace qorw
