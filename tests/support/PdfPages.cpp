/*
 * Reads a PDF back through poppler's command-line tools. pdftotext -bbox writes a file of pages
 * and word boxes beside the PDF, which is scanned with regular expressions into PdfPage and
 * PdfWord values and then deleted; pdftoppm renders the first page as a PNG. Both tools run
 * through the shell, so every path goes through Quote first.
 */
#include "support/PdfPages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace qorw::test {

namespace {

// Wraps s in single quotes for the shell; each quote inside becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    // &amp; is replaced last, so a word written as &amp;lt; comes out as &lt; and not as <.
    for (const auto& [from, to] : entities)
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::strlen(from), to);
    return s;
}

}  // namespace

const PdfWord* PdfPage::Find(const std::string& text) const {
    for (const PdfWord& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

std::vector<PdfWord> PdfPage::Line(double y, double tolerance) const {
    std::vector<PdfWord> line;
    for (const PdfWord& w : words)
        if (std::abs(w.yMin - y) <= tolerance) line.push_back(w);
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return line;
}

std::vector<PdfPage> ReadPdfPages(const std::string& pdf) {
    const std::string html = pdf + ".bbox.html";
    std::vector<PdfPage> pages;
    // The box file is named after the PDF with .bbox.html added; a tool that exits with an error
    // gives no pages.
    if (std::system(("pdftotext -bbox " + Quote(pdf) + " " + Quote(html) + " 2>/dev/null").c_str()) != 0)
        return pages;
    std::ifstream in(html);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(html);
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word(
        R"re(<word xMin="([0-9.-]+)" yMin="([0-9.-]+)" xMax="([0-9.-]+)" yMax="([0-9.-]+)">([^<]*)</word>)re");
    static const std::regex either(R"re(<page [^>]*>|<word [^>]*>[^<]*</word>)re");
    // One pattern matches pages and words in file order, so each word joins the page opened last;
    // words before any page are dropped.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), either); it != std::sregex_iterator(); ++it) {
        const std::string piece = it->str();
        std::smatch m;
        if (std::regex_match(piece, m, page)) {
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (std::regex_match(piece, m, word) && !pages.empty()) {
            pages.back().words.push_back(
                {Unescape(m[5]), std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
        }
    }
    return pages;
}

bool PdfPageToPng(const std::string& pdf, const std::string& pngBase, int dpi) {
    const std::string command = "pdftoppm -png -singlefile -r " + std::to_string(dpi) + " " + Quote(pdf) + " " +
                                Quote(pngBase) + " 2>/dev/null";
    // -singlefile renders only the first page and names the file without a page number; success
    // needs both exit status 0 and the file on disk.
    return std::system(command.c_str()) == 0 && std::filesystem::exists(pngBase + ".png");
}

}  // namespace qorw::test
