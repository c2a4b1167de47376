#pragma once
// Printed pages read back with poppler's tools, which know nothing of how we drew them.
#include <string>
#include <vector>

namespace qorw::test {

// The text of every page of a PDF (pdftotext -layout), one string per page; empty when the
// file cannot be read.
std::vector<std::string> PdfPages(const std::string& pdf);
// Writes page `page` (1-based) as <pngBase>.png at a resolution a person can read (pdftoppm).
bool PdfPageToPng(const std::string& pdf, int page, const std::string& pngBase);

}  // namespace qorw::test
