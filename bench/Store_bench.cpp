// What a frame that changes the save costs: one transaction of a few changed entries, as the
// store commits at the end of a frame. The store's own commit, and the same write under each
// journal mode and sync level, on a file in $TMPDIR (point it at the disk to be measured).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/store/SqliteStore.h"

namespace sg::bench {
namespace {
namespace fs = std::filesystem;

fs::path fresh_file(const char* name) {
    fs::path dir = fs::temp_directory_path() / ("spireguard-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / name;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    return file;
}

void remove_dir(const fs::path& file) {
    std::error_code ec;
    fs::remove_all(file.parent_path(), ec);
}

// A battle's save: the per-spot keys of a dozen towers, the slots, the wallet.
template <class Write>
void fill(Write&& write) {
    for (int spot = 0; spot < 12; ++spot)
        for (const char* prefix : {"available", "TowerType", "Level", "Item0", "Item1", "Item2"})
            write(std::string(prefix) + "yol (" + std::to_string(spot) + ")", spot);
    for (int slot = 0; slot < 5; ++slot) write("Slot" + std::to_string(slot), slot);
}

void BM_StoreCommitOfAFrame(benchmark::State& state) {
    const fs::path file = fresh_file("save.sqlite");
    std::ostringstream messages;
    {
        auto store = SqliteStore::open(file, messages);
        fill([&](const std::string& key, int value) { store->set_int(key, value); });
        store->commit();
        int gold = 0;
        for (auto _ : state) {
            store->set_int("Money", ++gold);       // a coin landed
            store->set_string("Slot0", gold % 2 ? "ad(Clone)" : "");  // an item picked up
            store->commit();
        }
    }
    remove_dir(file);
}
BENCHMARK(BM_StoreCommitOfAFrame)->Unit(benchmark::kMicrosecond);

// The same transaction through SQLite directly, under the journal mode and sync level named by
// the arguments: journal 0 DELETE, 1 WAL; synchronous 1 NORMAL, 2 FULL.
void BM_CommitUnderJournalMode(benchmark::State& state) {
    const bool wal = state.range(0) == 1;
    const bool full = state.range(1) == 2;
    state.SetLabel(std::string(wal ? "WAL" : "DELETE") + " + synchronous=" + (full ? "FULL" : "NORMAL"));
    const fs::path file = fresh_file("modes.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
                       "excluded.value",
                       -1, &upsert, nullptr);
    const auto put = [&](const std::string& key, int value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert, 2, value);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    };
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    fill(put);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    int gold = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        put("Money", ++gold);
        put("Slot0", gold % 2);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    remove_dir(file);
}
BENCHMARK(BM_CommitUnderJournalMode)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"wal", "sync"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sg::bench
