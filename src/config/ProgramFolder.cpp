/*
 * Works out the program's data folder and finds files in it regardless of letter case.
 * FindProgramFolder picks the folder from a --home argument, then QORW_HOME, then the executable's
 * location; SetProgramFolder stores it, and ProgramFolder, ProgramPath and ArchivePath read it
 * back. When the program runs from an installed location, the per-user folder is used and filled
 * with the shared files it lacks. ProgramPath and ListFiles use FoldCase, so names differing only
 * in ASCII or Cyrillic case match.
 */
#include "config/ProgramFolder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace qorw {

namespace {

// A function-local static, so it exists before any caller; it holds "./" until SetProgramFolder
// replaces it.
std::string& FolderStorage() {
    static std::string folder = "./";
    return folder;
}

// Every folder string ends in a slash so callers can append a name; an empty string becomes "./".
std::string WithSlash(std::string s) {
    if (s.empty()) return "./";
    if (s.back() != '/') s += '/';
    return s;
}

std::string ExecutableFolder(const char* argv0) {
    std::error_code ec;
    // The /proc link gives the real binary; only when it cannot be read is argv0 made absolute,
    // and if that also fails the current folder is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    if (ec || exe.empty()) return "./";
    return WithSlash(exe.parent_path().string());
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

}  // namespace

std::string SharedDataFolder(const std::string& executableFolder) {
    // Looks for executable/../share/qorw, e.g. /usr/bin/ gives /usr/share/qorw/; the result is
    // empty when that folder does not exist.
    const fs::path shared = (fs::path(executableFolder) / ".." / "share" / "qorw").lexically_normal();
    return Exists(shared) ? WithSlash(shared.string()) : std::string();
}

std::string UserDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (xdg && xdg[0] == '/') return WithSlash((fs::path(xdg) / "qorw").string());
    // An unset or empty HOME gives no user folder, and the caller then falls back to the
    // executable's folder.
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::string();
    return WithSlash((fs::path(home) / ".local" / "share" / "qorw").string());
}

std::string FolderForExecutable(const std::string& executableFolder) {
    const std::string shared = SharedDataFolder(executableFolder);
    // A build tree, or a copy unpacked somewhere by hand, keeps its files beside the binaries.
    const bool installed =
        !shared.empty() && (::access(executableFolder.c_str(), W_OK) != 0 || !Exists(fs::path(executableFolder) / "Targets"));
    if (!installed) return executableFolder;
    const std::string own = UserDataFolder();
    if (own.empty()) return executableFolder;
    // Runs at every start, so files added to the shared folder later reach the user folder too.
    FillProgramFolder(shared, own);
    return own;
}

int FillProgramFolder(const std::string& shared, const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    int copied = 0;
    // An error opening or advancing the walk ends it; the count covers only what was copied before
    // that.
    for (fs::recursive_directory_iterator it(shared, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), shared, ec);
        if (ec) break;
        const fs::path target = fs::path(folder) / relative;
        std::error_code one;
        // Each entry has its own error code, so a failed folder or copy skips only that entry.
        if (it->is_directory(one)) {
            fs::create_directories(target, one);
        } else if (it->is_regular_file(one) && !fs::exists(fs::symlink_status(target, one))) {
            // What is there stays: the instructor's own settings, exercises and archive, and
            // the shipped files as the instructor changed them.
            if (fs::copy_file(it->path(), target, fs::copy_options::skip_existing, one)) ++copied;
        }
    }
    return copied;
}

std::string FindProgramFolder(int& argc, char** argv) {
    std::string home;
    for (int i = 1; i < argc; ++i) {
        // The --home value is removed from argv so later argument parsing never sees it. For
        // example, with {prog, --home, /x, -v} and argc 4, the loop shifts -v and the terminating
        // null down two places and leaves argc at 2.
        const bool split = std::strcmp(argv[i], "--home") == 0 && i + 1 < argc;
        const bool joined = std::strncmp(argv[i], "--home=", 7) == 0;
        if (!split && !joined) continue;
        home = joined ? argv[i] + 7 : argv[i + 1];
        const int drop = joined ? 1 : 2;
        for (int j = i; j + drop <= argc; ++j) argv[j] = argv[j + drop];
        argc -= drop;
        break;
    }
    if (home.empty())
        if (const char* env = std::getenv("QORW_HOME"); env && *env) home = env;
    if (home.empty()) return FolderForExecutable(ExecutableFolder(argc > 0 ? argv[0] : nullptr));
    std::error_code ec;
    // A path that cannot be made absolute is kept as given, with only a slash added.
    fs::path abs = fs::absolute(home, ec);
    return WithSlash(ec ? home : abs.lexically_normal().string());
}

void SetProgramFolder(const std::string& folder) { FolderStorage() = WithSlash(folder); }

const std::string& ProgramFolder() { return FolderStorage(); }

std::string ProgramPath(const std::string& relative) {
    return ResolveCaseInsensitive(ProgramFolder(), relative);
}

std::string ArchivePath() { return ProgramPath("Qorw.db"); }

std::string FoldCase(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            continue;
        }
        if ((c == 0xD0 || c == 0xD1) && i + 1 < s.size()) {
            // Cyrillic capitals: U+0410..U+042F and U+0400..U+040F, in two-byte UTF-8.
            unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            if (cp >= 0x410 && cp <= 0x42F) cp += 0x20;
            else if (cp >= 0x400 && cp <= 0x40F) cp += 0x50;
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::string ResolveCaseInsensitive(const std::string& base, const std::string& relative) {
    // The result is built on base as written, so base is expected to end in a slash, as
    // ProgramFolder always does.
    fs::path current = base.empty() ? fs::path(".") : fs::path(base);
    std::string result = base;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string::npos) slash = relative.size();
        std::string part = relative.substr(start, slash - start);
        if (!part.empty()) {
            std::error_code ec;
            // A part that exists as written is kept. Otherwise the first entry in directory order
            // whose folded name matches is used, and a part with no match is kept unchanged.
            if (!fs::exists(current / part, ec) && part != "." && part != "..") {
                const std::string want = FoldCase(part);
                for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
                    const std::string name = it->path().filename().string();
                    if (FoldCase(name) == want) {
                        part = name;
                        break;
                    }
                }
            }
            current /= part;
            result += part;
        }
        // Empty parts, such as those from "a//b", keep their slashes, so the result follows the
        // layout of the input.
        if (slash < relative.size()) result += '/';
        start = slash + 1;
    }
    return result;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& ext) {
    std::vector<std::string> names;
    const std::string want = FoldCase(ext);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        // The extension test ignores case, so ".EXR" matches ".exr". The sort is plain byte order;
        // NameLess is not used here.
        if (name.size() >= want.size() && FoldCase(name.substr(name.size() - want.size())) == want)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ListNames(const std::string& folder, const std::string& ext, size_t limit) {
    std::vector<std::string> names;
    for (std::string name : ListFiles(folder, ext)) {
        if (names.size() >= limit) break;
        // Trims ext.size() bytes on the assumption that the file's extension has the same length
        // as ext. A name no longer than the extension is kept whole.
        if (name.size() > ext.size()) name.resize(name.size() - ext.size());
        names.push_back(std::move(name));
    }
    return names;
}

namespace {
// A Russian reader looks for "ё" among the "е": the two letters count as one before anything
// else decides.
std::string WithoutYo(std::string folded) {
    // The two bytes are replaced by two bytes, so the string length and the positions in it do not
    // change.
    for (size_t i = 0; i + 1 < folded.size(); ++i)
        if (folded[i] == '\xD1' && folded[i + 1] == '\x91') {
            folded[i] = '\xD0';
            folded[i + 1] = '\xB5';
        }
    return folded;
}
}  // namespace

bool NameLess(const std::string& a, const std::string& b) {
    const std::string fa = FoldCase(a), fb = FoldCase(b);
    // Names are ordered first ignoring case, then with the two letters merged. Exact bytes decide
    // only ties, so the order is total and strict.
    if (fa == fb) return a < b;
    const std::string pa = WithoutYo(fa), pb = WithoutYo(fb);
    return pa != pb ? pa < pb : fa < fb;
}

}  // namespace qorw
