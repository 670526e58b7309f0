#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <ostream>
#include <system_error>
#include <utility>

namespace sg {
namespace fs = std::filesystem;

namespace {

// `value` has no declared type on purpose: any type name gives the column an affinity, and NUMERIC
// for one would turn the text "42" into the integer 42.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value)";

// DELETE rather than WAL: a WAL file cannot even be read from a read-only directory (it needs its
// -shm file), and a save of a few pages gains nothing from WAL. synchronous=NORMAL still syncs the
// file before COMMIT returns, so a crash or power cut loses at most the frame being written, and
// spares the extra sync FULL would do on every frame that changes something. The rare torn journal
// on an old file system shows up in the quick_check on the next start, and that file is set aside.
constexpr const char* kPragmas = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL";

// Another process holding the file (a second copy of the game) must not stall a frame for long; the
// commit is retried on the next frame anyway.
constexpr int kBusyMillis = 20;

bool is_corruption(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

bool run(sqlite3_stmt* statement, bool bound) {
    bool done = bound && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path unused_name(const fs::path& wanted) {
    fs::path name = wanted;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n) name = wanted.string() + "-" + std::to_string(n);
    return name;
}

// quick_check reports one problem per line; each message here is one line.
std::string one_line(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

fs::path default_store_path() {
    const fs::path app = fs::path("spireguard") / "save.sqlite";
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / app;
    return fs::path(".") / "spireguard-save.sqlite";
}

void SqliteStore::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteStore::Closer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::SqliteStore(fs::path file, std::ostream& messages) : file_(std::move(file)), messages_(messages) {}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, std::ostream& messages) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file, messages));
    const auto memory_only = [&](const std::string& why) {
        messages << "spireguard: cannot open save file " << quoted(file) << " (" << why
                 << "); progress of this run is kept in memory only\n";
    };

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        memory_only("cannot create " + quoted(file.parent_path()) + ": " + ec.message());
        return store;
    }
    Outcome outcome = store->connect();
    if (outcome == Outcome::corrupt) {
        if (!store->set_aside()) return store;
        outcome = store->connect();
    }
    if (outcome != Outcome::ok) memory_only(store->error_);
    return store;
}

SqliteStore::Outcome SqliteStore::give_up(Outcome outcome, std::string error) {
    error_ = one_line(std::move(error));
    upsert_.reset();
    erase_.reset();
    wipe_.reset();
    db_.reset();
    entries_ = StoreEntries();
    return outcome;
}

SqliteStore::Statement SqliteStore::prepare(const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr);
    return Statement(statement);
}

SqliteStore::Outcome SqliteStore::connect() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);
    if (rc != SQLITE_OK) return give_up(Outcome::failed, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db, kBusyMillis);
    // Opening is lazy: the first real read tells whether the file is a database at all, and errors
    // that are not about the content (locked, unreadable) must not get a good save moved aside.
    const auto fail = [&](int code) {
        return give_up(is_corruption(code) ? Outcome::corrupt : Outcome::failed, sqlite3_errmsg(db));
    };

    Statement check = prepare("PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return fail(rc);
    if ((rc = sqlite3_step(check.get())) != SQLITE_ROW) return fail(rc);
    if (std::string verdict = column_text(check.get(), 0); verdict != "ok")
        return give_up(Outcome::corrupt, "quick_check: " + verdict);
    check.reset();

    // A file left in another journal mode that cannot be switched now is still safe to use as it is.
    sqlite3_exec(db, kPragmas, nullptr, nullptr, nullptr);

    // Past the quick_check, a plain SQL error means the file has an `entries` this game cannot use.
    const auto schema_fail = [&](int code) {
        return (code & 0xff) == SQLITE_ERROR ? give_up(Outcome::corrupt, sqlite3_errmsg(db)) : fail(code);
    };
    if ((rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return schema_fail(rc);
    Statement select = prepare("SELECT key, value FROM entries", rc);
    if (rc != SQLITE_OK) return schema_fail(rc);
    upsert_ = prepare(
        "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        rc);
    if (rc != SQLITE_OK) return schema_fail(rc);
    erase_ = prepare("DELETE FROM entries WHERE key = ?1", rc);
    if (rc != SQLITE_OK) return schema_fail(rc);
    wipe_ = prepare("DELETE FROM entries", rc);
    if (rc != SQLITE_OK) return schema_fail(rc);

    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = column_text(select.get(), 0);
        const bool text_key = sqlite3_column_type(select.get(), 0) == SQLITE_TEXT;
        const int type = sqlite3_column_type(select.get(), 1);
        const sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
        if (text_key && type == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            entries_.load(std::move(key), static_cast<std::int32_t>(number));
        } else if (text_key && type == SQLITE_TEXT) {
            entries_.load(std::move(key), column_text(select.get(), 1));
        } else {
            // Left in the file untouched: a later version of the game may know what it is.
            messages_ << "spireguard: save file " << quoted(file_) << ": skipped entry '" << key
                      << "', which holds neither a 32-bit integer nor a text\n";
        }
    }
    if (rc != SQLITE_DONE) return fail(rc);
    return Outcome::ok;
}

bool SqliteStore::set_aside() {
    const std::string error = error_;
    give_up(Outcome::corrupt, error);
    const fs::path moved = unused_name(file_.string() + ".corrupt-" + timestamp());
    std::error_code ec;
    fs::rename(file_, moved, ec);
    if (ec) {
        messages_ << "spireguard: save file " << quoted(file_) << " is not a usable save (" << error
                  << ") and cannot be moved aside (" << ec.message()
                  << "); progress of this run is kept in memory only\n";
        return false;
    }
    // A journal left beside a broken file belongs to it, and must not be replayed into the new save.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path side = file_.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, moved.string() + suffix, ec);
    }
    messages_ << "spireguard: save file " << quoted(file_) << " is not a usable save (" << error
              << "); moved it to " << quoted(moved) << " and started a new save\n";
    return true;
}

std::int32_t SqliteStore::get_int(std::string_view key, std::int32_t fallback) const {
    return entries_.get_int(key, fallback);
}

std::string SqliteStore::get_string(std::string_view key, std::string_view fallback) const {
    return entries_.get_string(key, fallback);
}

bool SqliteStore::has_key(std::string_view key) const { return entries_.find(key) != nullptr; }

void SqliteStore::set_int(std::string_view key, std::int32_t value) { entries_.set_int(key, value); }

void SqliteStore::set_string(std::string_view key, std::string_view value) {
    entries_.set_string(key, value);
}

void SqliteStore::delete_key(std::string_view key) { entries_.erase(key); }

void SqliteStore::delete_all() { entries_.clear(); }

void SqliteStore::commit() {
    if (!entries_.changed()) return;
    if (!db_) {
        entries_.forget_changes();
        return;
    }
    if (write_changes()) {
        entries_.forget_changes();
        ++transactions_;
        failing_ = false;
        return;
    }
    // The changes stay pending, so the next commit retries them; one line per run of failures.
    if (!failing_)
        messages_ << "spireguard: cannot write save file " << quoted(file_) << " (" << error_
                  << "); progress is kept in memory and saving will be retried\n";
    failing_ = true;
}

bool SqliteStore::write_changes() {
    sqlite3* db = db_.get();
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && entries_.wiped()) ok = run(wipe_.get(), true);
    for (auto key = entries_.dirty().begin(); ok && key != entries_.dirty().end(); ++key) {
        const StoreValue* value = entries_.find(*key);
        ok = value ? upsert(*key, *value) : erase(*key);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        error_ = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

bool SqliteStore::upsert(std::string_view key, const StoreValue& value) {
    sqlite3_stmt* statement = upsert_.get();
    const auto* number = std::get_if<std::int32_t>(&value);
    const int bound = number ? sqlite3_bind_int(statement, 2, *number)
                             : bind_text(statement, 2, std::get<std::string>(value));
    return run(statement, bound == SQLITE_OK && bind_text(statement, 1, key) == SQLITE_OK);
}

bool SqliteStore::erase(std::string_view key) {
    return run(erase_.get(), bind_text(erase_.get(), 1, key) == SQLITE_OK);
}

}  // namespace sg
