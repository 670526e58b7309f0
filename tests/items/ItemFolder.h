#pragma once
// A scratch resources folder holding the picture "ITEM/<code>" and the inventory template
// "ItemSlotPrefab/<code>" of some item codes, removed again with the fixture. Each test writes
// the templates as its case needs them; a PNG header is enough, headless runs read only the size.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace sg::testing {

struct ItemFolder {
    // `template_of(code)`: the whole template file, {"object": {...}}.
    ItemFolder(const std::string& label, const std::vector<std::string>& codes,
               const std::function<std::string(const std::string& code)>& template_of)
        : root(std::filesystem::temp_directory_path() / ("spireguard-" + label + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root / "ITEM");
        std::filesystem::create_directories(root / "ItemSlotPrefab");
        const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24);
        for (const std::string& code : codes) {
            std::ofstream(root / "ITEM" / (code + ".png"), std::ios::binary) << png;
            std::ofstream(root / "ItemSlotPrefab" / (code + ".template.json")) << template_of(code);
        }
    }
    ~ItemFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ItemFolder(const ItemFolder&) = delete;
    ItemFolder& operator=(const ItemFolder&) = delete;

    // Another file of the folder, for the cases that need one.
    void write(const std::string& relative, const std::string& text) const { std::ofstream(root / relative) << text; }

    std::filesystem::path root;
};

}  // namespace sg::testing
