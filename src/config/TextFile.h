#pragma once
// Reading the console's text files. Files are UTF-8; a file that is not valid UTF-8 comes from
// an older installation and is read as Windows-1251, so its Russian survives.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorw {

bool IsValidUtf8(std::string_view bytes);
std::string Cp1251ToUtf8(std::string_view bytes);
// Valid UTF-8 (a leading byte-order mark dropped) as it is, anything else from Windows-1251.
std::string DecodeText(std::string_view bytes);
// The same into out, whose storage is reused: a reader of many short texts (the archive's
// rows) allocates nothing per text.
void DecodeText(std::string_view bytes, std::string& out);

std::optional<std::string> ReadFileBytes(const std::string& path);
// The file's text in UTF-8, or nothing when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::string& path);

// Splits text into lines at LF, CR LF or a lone CR (files from old Macs), which all read alike.
// At most maxLines lines are returned (0: no limit); a last line without LF counts. *total, when
// asked, gets the count of every line of text, the ones past the limit included.
std::vector<std::string> SplitLines(const std::string& text, size_t maxLines = 0, size_t* total = nullptr);

// Replaces the file at path with the bytes: they go to a temporary file in the same folder,
// which is flushed to the disk and renamed over the old file, so a kill or a power loss leaves
// the old file or the new one, never a cut one. The old file's permissions stay. False when it
// cannot be written (the old file is then untouched), with the reason (an errno value) in *error
// when asked and in errno. Temporary files that killed writers left in the folder are removed on
// the way.
bool WriteFileBytes(const std::string& path, const std::string& bytes, int* error = nullptr);

}  // namespace qorw
