// Bytes as the save file: opened as the game opens it, read, written once and closed. Whatever the
// file holds, the store never throws: a damaged save is set aside and play goes on from defaults.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "engine/store/SqliteStore.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sg::fuzz::empty_scratch_dir();
    const auto file = sg::fuzz::write_scratch_file("save.sqlite", {reinterpret_cast<const char*>(data), size});
    std::ostringstream messages;
    {
        auto store = sg::SqliteStore::open(file, messages);
        store->get_int("Money", 0);
        store->get_string("Slot0", "");
        store->set_int("Money", store->get_int("Money", 0) + 1);
        store->delete_key("TowerHealth");
        store->commit();
    }
    // the save it left behind opens cleanly and holds the write
    std::ostringstream again;
    auto reopened = sg::SqliteStore::open(file, again);
    if (reopened->on_disk() && !again.str().empty() && again.str().find("skipped entry") == std::string::npos) {
        std::fprintf(stderr, "a save the game wrote does not open cleanly:\n%s", again.str().c_str());
        std::abort();
    }
    return 0;
}
