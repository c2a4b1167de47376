#pragma once
// A fresh program folder for one test, removed afterwards.
#include <string>
#include <vector>

namespace qorw::test {

class TempHome {
public:
    TempHome();  // creates the folder and makes it the program folder
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& Path() const { return path_; }  // ends in '/'
    std::string File(const std::string& name) const { return path_ + name; }
    void Write(const std::string& name, const std::string& bytes) const;  // creates folders too
    std::string Read(const std::string& name) const;                      // "" when missing

private:
    std::string path_;
};

// Sets what the tests need unless the environment has it already: the offscreen platform, a
// private runtime folder, QORW_BIN_DIR, QORW_SOURCE_DIR and QORW_TEST_OUTPUT.
void SetTestEnvironment();

// The names in folder, hidden ones too, sorted: shows what a writer left behind.
std::vector<std::string> FolderEntries(const std::string& folder);

// Folder for files a person may want to look at after the tests (PNG galleries, PDFs).
std::string TestOutputDir();

}  // namespace qorw::test
