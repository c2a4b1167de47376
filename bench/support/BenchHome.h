#pragma once
// A temporary program folder with a Ports/ folder for one benchmark run; removed however the run
// ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "config/ProgramFolder.h"

namespace qorw::bench {

class BenchHome {
public:
    BenchHome() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qorw-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        path_ = tmpl;
        std::filesystem::create_directories(path_ + "/Ports");
        SetProgramFolder(path_ + "/");
    }
    ~BenchHome() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    bool Ok() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }  // no trailing '/'

private:
    std::string path_;
};

}  // namespace qorw::bench
