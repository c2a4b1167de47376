/*
 * Runs an external Python reader script on a workbook and turns its text output into a
 * `ReadWorkbook`. `Run` captures the script's combined output and exit status. `Fields` splits
 * each output line on tabs and undoes the backslash escapes. `ReadXls` fills sheets and cells from
 * the "sheet", "cell" and "extsst" lines and keeps any other line as error text. `Digest` passes
 * the script's digest output through with its trailing newlines removed.
 */
#include "XlsReadBack.h"

#include <cstdio>
#include <cstdlib>

#include "config/TextFile.h"

namespace qorw::test {

namespace {
// `status` is written only when `popen` succeeds, so callers preset it to -1 and a failed start
// counts as failure; `2>&1` puts the script's warnings into the text returned.
std::string Run(const std::string& args, int* status) {
    const std::string cmd = std::string("/usr/bin/python3 ") + QORW_XLS_READER + " " + args + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        *status = pclose(p);
    }
    return out;
}

// The vector starts with one empty field, so "a\tb\t" gives three fields, the last empty. A
// backslash before t, n or r gives that control character, and before any other character gives
// that character. A trailing lone backslash is kept as is.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f(1);
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            f.emplace_back();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            const char c = line[++i];
            f.back() += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            f.back() += line[i];
        }
    }
    return f;
}
}  // namespace

ReadWorkbook ReadXls(const std::string& path) {
    ReadWorkbook book;
    int status = -1;
    const std::string out = Run("'" + path + "'", &status);
    // On a nonzero exit the whole output becomes the error and no sheets are filled.
    if (status != 0) {
        book.error = out;
        return book;
    }
    for (const std::string& line : SplitLines(out)) {
        const std::vector<std::string> f = Fields(line);
        if (f[0] == "sheet" && f.size() == 5) {
            book.sheets.push_back({f[2], std::atoi(f[3].c_str()), std::atoi(f[4].c_str()), {}});
        } else if (f[0] == "cell" && f.size() == 16 && !book.sheets.empty()) {
            ReadCell c;
            c.text = f[4];
            c.font = f[5];
            int* numbers[] = {&c.height, &c.weight, &c.left, &c.right, &c.top, &c.bottom,
                              &c.hAlign, &c.vAlign, &c.fontColour, &c.pattern};
            for (size_t k = 0; k < 10; ++k) *numbers[k] = std::atoi(f[6 + k].c_str());
            book.sheets[size_t(std::atoi(f[1].c_str()))].cells[{std::atoi(f[2].c_str()), std::atoi(f[3].c_str())}] = c;
        } else if (f[0] == "extsst") {
            book.extsstOk = f.size() == 2 && f[1] == "ok";
        } else {
            book.error += line.substr(0, 300) + "\n";  // xlrd's warnings
        }
    }
    // `ok` holds only if the script exited with 0 and every line was recognised.
    book.ok = book.error.empty();
    return book;
}

namespace {
// The exit status is ignored, so the script's failure text comes back as the digest and makes any
// comparison fail.
std::string Digest(const std::string& mode, const std::string& path) {
    int status = -1;
    std::string out = Run(mode + " '" + path + "'", &status);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}
}  // namespace

std::string ReadStreamDigest(const std::string& path) { return Digest("--stream", path); }
std::string FileDigest(const std::string& path) { return Digest("--raw", path); }

}  // namespace qorw::test
