#pragma once
// End-to-end tests run the real `spireguard` binary headless on the real assets, with a script, a
// save file and dumps in a scratch folder, as a player's tools would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include "engine/store/SqliteStore.h"

namespace sg::e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One dump, with its objects by path.
struct Dump {
    Json json;
    const Json* object(const std::string& path) const {
        for (const Json& o : json["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    bool shown(const std::string& path) const {
        const Json* o = object(path);
        return o && (*o)["active"].get<bool>();
    }
    const Json& field(const std::string& path, const std::string& component, const std::string& name) const {
        static const Json missing;
        const Json* o = object(path);
        if (!o || !(*o)["components"].contains(component)) return missing;
        return (*o)["components"][component][name];
    }
};

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        static int made = 0;
        dir = fs::temp_directory_path() / ("spireguard-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(dir);
        fs::create_directories(dir);
        store_file = dir / "save.sqlite";
        // the players of these runs have been through the guided first battle, so the start button
        // plays the wave table; the tutorial's own runs take the key out again
        prepare_save([](Store& store) { store.set_int("Tutorial", 1); });
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Runs the game with these flags (plus --headless and the save file) and a script; returns the exit code.
    int run(const std::string& flags, const std::string& script = "") {
        std::string command = "cd '" + dir.string() + "' && '" SPIREGUARD_BINARY "' --headless --store '" + store_file.string() + "' " + flags;
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            command += " --script script.txt";
        }
        command += " >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        errors = read_text(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    Dump dump(const std::string& name) const { return Dump{Json::parse(read_text(dir / name))}; }

    // The save as a map of key to int or text, read the way a player would with sqlite3.
    std::map<std::string, std::variant<int, std::string>> save() const {
        std::map<std::string, std::variant<int, std::string>> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(store_file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "select key, value, typeof(value) from entries", -1, &rows, nullptr);
        while (rows && sqlite3_step(rows) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
            if (type == "integer") out[key] = sqlite3_column_int(rows, 1);
            else out[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
        }
        sqlite3_finalize(rows);
        sqlite3_close(db);
        return out;
    }
    // Writes entries into the save before a run.
    template <class Fill>
    void prepare_save(Fill fill) {
        std::ostringstream ignored;
        auto store = SqliteStore::open(store_file, ignored);
        fill(*store);
        store->commit();
    }

    fs::path dir;
    fs::path store_file;
    std::string errors;
};

}  // namespace sg::e2e
