#pragma once
// Reading printed pages back the way a person checks them: the words of a PDF with their boxes
// (pdftotext -bbox, in points from the top-left corner of the page), and a PNG of a page for
// looking at (pdftoppm).
#include <string>
#include <vector>

namespace qorw::test {

struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double Height() const { return yMax - yMin; }
};

struct PdfPage {
    double width = 0, height = 0;  // points
    std::vector<PdfWord> words;
    // The first word with this text, or null.
    const PdfWord* Find(const std::string& text) const;
    // The words whose top lies within `tolerance` points of `y`, left to right.
    std::vector<PdfWord> Line(double y, double tolerance = 2) const;
};

// Every page of the file; empty when the file cannot be read.
std::vector<PdfPage> ReadPdfPages(const std::string& pdf);
// Writes the first page as <pngBase>.png at `dpi`; true when it was written.
bool PdfPageToPng(const std::string& pdf, const std::string& pngBase, int dpi = 60);

}  // namespace qorw::test
