#pragma once
// Whether a file is a bitmap the faces can draw, decided from its headers without a drawing
// library: the type list is built before any window exists and by headless tools.
#include <string>

namespace qorw {

// "BM" file with a known header, a positive width, a height, one plane, a usual bit depth and
// compression, and (uncompressed) enough bytes for every row.
bool IsLoadableBmp(const std::string& path);

}  // namespace qorw
