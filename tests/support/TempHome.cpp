/*
 * Gives each test a fresh temporary folder that becomes the program's folder, with helpers to
 * write and read files in it, and sets the environment the test programs expect.
 */
#include "support/TempHome.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "config/ProgramFolder.h"

namespace fs = std::filesystem;

namespace qorw::test {

TempHome::TempHome() {
    std::string tmpl = (fs::temp_directory_path() / "qorw-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    // The trailing slash lets file names be appended directly.
    path_ = tmpl + "/";
    SetProgramFolder(path_);
}

TempHome::~TempHome() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// name may hold subfolders, as "a/b.txt"; they are created first.
void TempHome::Write(const std::string& name, const std::string& bytes) const {
    const fs::path p = path_ + name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A missing file reads as an empty string.
std::string TempHome::Read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void SetTestEnvironment() {
    // Overwrite flag 0 keeps any value already in the environment, so a QT_QPA_PLATFORM set by the
    // caller wins over offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QORW_BIN_DIR", QORW_TEST_BIN_DIR, 0);
    setenv("QORW_SOURCE_DIR", QORW_TEST_SOURCE_DIR, 0);
    setenv("QORW_TEST_OUTPUT", QORW_TEST_OUTPUT_DIR, 0);
    std::error_code ec;
    fs::create_directories(QORW_TEST_RUNTIME_DIR, ec);
    // An XDG runtime folder must be its owner's alone (0700).
    fs::permissions(QORW_TEST_RUNTIME_DIR, fs::perms::owner_all, ec);
    setenv("XDG_RUNTIME_DIR", QORW_TEST_RUNTIME_DIR, 0);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    // File names only, sorted; throws when the folder cannot be listed.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string TestOutputDir() {
    const char* env = std::getenv("QORW_TEST_OUTPUT");
    // An unset or empty variable falls back to qorw-test-output in the temporary folder.
    std::string dir = env && *env ? env : (fs::temp_directory_path() / "qorw-test-output").string();
    fs::create_directories(dir);
    return dir + "/";
}

}  // namespace qorw::test
