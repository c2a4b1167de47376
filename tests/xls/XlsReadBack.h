#pragma once
// A workbook as xlrd (an independent reader, run by /usr/bin/python3) sees it.
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace qorw::test {

struct ReadCell {
    std::string text, font;
    int height = 0, weight = 0;
    int left = 0, right = 0, top = 0, bottom = 0;  // line styles
    int hAlign = 0, vAlign = 0, fontColour = 0, pattern = 0;
};

struct ReadSheet {
    std::string name;
    int rows = 0, columns = 0;
    std::map<std::pair<int, int>, ReadCell> cells;  // (row, column)
};

struct ReadWorkbook {
    bool ok = false;  // the reader ran and understood the file
    std::string error;
    std::vector<ReadSheet> sheets;
    bool extsstOk = false;  // the string index points at the strings
};

ReadWorkbook ReadXls(const std::string& path);
// Size and SHA-256 of the container's "Workbook" stream as xlrd's container reader gives it.
std::string ReadStreamDigest(const std::string& path);
// The same of a plain file.
std::string FileDigest(const std::string& path);

}  // namespace qorw::test
