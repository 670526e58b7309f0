#pragma once
// A private directory for the fuzz targets that read files, made once per process and emptied
// between inputs.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace sg::fuzz {

inline const std::filesystem::path& scratch_dir() {
    static const std::filesystem::path dir = [] {
        auto made = std::filesystem::temp_directory_path() / ("spireguard-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made);
        return made;
    }();
    return dir;
}

inline void empty_scratch_dir() {
    for (const auto& entry : std::filesystem::directory_iterator(scratch_dir())) std::filesystem::remove_all(entry);
}

inline std::filesystem::path write_scratch_file(const std::string& name, std::string_view bytes) {
    const std::filesystem::path file = scratch_dir() / name;
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

}  // namespace sg::fuzz
