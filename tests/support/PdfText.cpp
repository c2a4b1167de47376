/*
 * Reads a PDF's text page by page with pdftotext -layout, taken from its standard output through a
 * pipe, and renders one chosen page with pdftoppm. Paths are single-quoted for the shell.
 */
#include "support/PdfText.h"

#include <cstdio>
#include <memory>

namespace qorw::test {

namespace {
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

// "-" sends the text to standard output; pclose's status is not looked at, so a tool that fails
// shows only as no text and no pages.
std::vector<std::string> PdfPages(const std::string& pdf) {
    const std::string command = "pdftotext -layout " + Quote(pdf) + " - 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0) text.append(buf, n);
    std::vector<std::string> pages;
    size_t start = 0;
    // pdftotext ends every page with a form feed.
    for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    // Text after the last form feed belongs to no page and is dropped.
    return pages;
}

bool PdfPageToPng(const std::string& pdf, int page, const std::string& pngBase) {
    const std::string p = std::to_string(page);
    // -f and -l both set to the page select just that page; -singlefile leaves the page number out
    // of the file name.
    const std::string command =
        "pdftoppm -png -r 60 -singlefile -f " + p + " -l " + p + " " + Quote(pdf) + " " + Quote(pngBase) + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace qorw::test
