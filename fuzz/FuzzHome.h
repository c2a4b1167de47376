#pragma once
// A program folder of its own for a fuzz target's run, and a file in it with the input's bytes.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/ProgramFolder.h"

namespace qorw::fuzz {

inline const std::string& Home() {
    static const std::string home = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qorw-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        SetProgramFolder(tmpl + "/");
        static std::string removed;  // gone with the run
        removed = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return tmpl + "/";
    }();
    return home;
}

// Writes the input as the file name in the program folder and returns its path.
inline std::string PutFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = Home() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

}  // namespace qorw::fuzz
