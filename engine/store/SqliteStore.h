#pragma once
// Saved progress in an SQLite file: `sqlite3 FILE "select * from entries"` shows a save.
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/store/MemoryStore.h"
#include "platform/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sg {

// $XDG_DATA_HOME/spireguard/save.sqlite, else ~/.local/share/spireguard/save.sqlite, else a file in
// the working directory.
std::filesystem::path default_store_path();

// Losing the save must never stop the game: a file that is not a usable save is moved aside (never
// deleted) and play starts afresh; a file that cannot be opened or written leaves the game running
// from memory. Each such trouble is told once to `messages`.
class SqliteStore final : public Store {
public:
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, std::ostream& messages);

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    // Changes not yet committed are dropped: the engine commits at the end of every frame.
    ~SqliteStore() override = default;

    using Store::get_int;
    using Store::get_string;
    std::int32_t get_int(std::string_view key, std::int32_t fallback) const override;
    std::string get_string(std::string_view key, std::string_view fallback) const override;
    bool has_key(std::string_view key) const override;

    void set_int(std::string_view key, std::int32_t value) override;
    void set_string(std::string_view key, std::string_view value) override;
    void delete_key(std::string_view key) override;
    void delete_all() override;
    void commit() override;
    std::uint64_t changes() const override { return entries_.changes(); }

    const std::filesystem::path& file() const { return file_; }
    // False when the file could not be opened and this run keeps its progress in memory only.
    bool on_disk() const { return db_ != nullptr; }
    const StoreEntries& entries() const { return entries_; }
    // Transactions written to the file so far.
    std::size_t transactions() const { return transactions_; }

private:
    enum class Outcome { ok, corrupt, failed };
    struct Closer {
        void operator()(sqlite3* db) const;
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

    SqliteStore(std::filesystem::path file, std::ostream& messages);
    Outcome examine();
    int attach(bool read_only);
    Outcome connect();
    Outcome give_up(Outcome outcome, std::string error);
    Statement prepare(const char* sql, int& rc);
    bool set_aside();
    bool write_changes();
    bool upsert(std::string_view key, const StoreValue& value);
    bool erase(std::string_view key);

    std::filesystem::path file_;
    std::ostream& messages_;
    StoreEntries entries_;
    // Declared before the statements, which must be finalised first.
    std::unique_ptr<sqlite3, Closer> db_;
    Statement upsert_, erase_, wipe_;
    std::string error_;
    std::size_t transactions_ = 0;
    bool failing_ = false;
    bool read_only_ = false;  // a save in a directory the game may not write to, until it may
};

}  // namespace sg
