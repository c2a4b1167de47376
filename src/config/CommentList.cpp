/*
 * Reads the comment list file from the program folder, keeping only its first kMaxCommentLines
 * lines, or returns nothing when it cannot be read.
 */
#include "config/CommentList.h"

#include "config/ProgramFolder.h"
#include "config/TextFile.h"

namespace qorw {

std::vector<std::string> ReadCommentList() {
    const std::optional<std::string> text = ReadTextFile(ProgramPath("Qorw.cmt"));
    return text ? SplitLines(*text, kMaxCommentLines) : std::vector<std::string>{};
}

}  // namespace qorw
