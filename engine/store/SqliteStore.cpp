#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/FileStamp.h"

namespace sg {
namespace fs = std::filesystem;

namespace {

// `value` has no declared type on purpose: any type name gives the column an affinity, and NUMERIC
// for one would turn the text "42" into the integer 42. A save holds this one table, as SQLite
// records it, and nothing else: no other table, no view, no trigger, no index of its own.
constexpr const char* kTable = "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kTableIndex = "sqlite_autoindex_entries_1";

// WAL with synchronous=NORMAL: a commit appends the frame's pages to the log and syncs nothing, so a
// frame that changes something stays cheap; the log is synced only when it is copied back into the
// save. A crash of the game loses nothing committed; a power cut may lose the last commits since
// the last copy-back, but never leaves a damaged save (the log's frames carry checksums, and a torn
// tail is ignored). A rollback journal with synchronous=NORMAL could leave a damaged save after a
// power cut; with FULL it costs three syncs a frame.
constexpr const char* kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL";

// Another process holding the file (a second copy of the game) must not stall a frame for long; the
// commit is retried on the next frame anyway.
constexpr int kBusyMillis = 20;

// Files SQLite keeps beside a save; a journal or log belongs to its save and goes where it goes.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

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

// The journal mode a pragma leaves the save in ("wal", "delete"...), or "" when it failed.
std::string set_journal_mode(sqlite3* db, const char* pragma) {
    std::string mode;
    sqlite3_exec(
        db, pragma,
        [](void* out, int columns, char** values, char**) {
            if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &mode, nullptr);
    return mode;
}

// A new save holds nothing yet, so the one write that puts it in WAL mode keeps its undo record
// in memory rather than in a journal file beside it: five syncs in a new save's life instead of
// eight. A crash in the middle of that write can at worst leave a damaged empty file, which the
// next start sets aside with nothing lost in it; the file is synced before anything is saved.
void make_new_save_wal(sqlite3* db) {
    set_journal_mode(db, "PRAGMA journal_mode=MEMORY");
    // never left without a journal file: a save that cannot be in WAL mode keeps a rollback journal
    if (set_journal_mode(db, "PRAGMA journal_mode=WAL") != "wal") {
        set_journal_mode(db, "PRAGMA journal_mode=DELETE");
        return;
    }
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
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

std::string immutable_uri(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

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
    Outcome outcome = store->examine();
    if (outcome == Outcome::corrupt && !store->set_aside()) return store;
    if (outcome == Outcome::failed) {
        memory_only(store->error_);
        return store;
    }
    outcome = store->connect();
    // The file changed between the check and the opening (another copy of the game at work).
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

namespace {

// Errors that say something about the machine rather than the file: they never get a save moved
// aside.
bool is_trouble_of_the_machine(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_NOMEM: case SQLITE_IOERR: case SQLITE_CANTOPEN:
        case SQLITE_PERM: case SQLITE_READONLY: case SQLITE_FULL: case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// A private scratch directory, gone with the object.
class ScratchDir {
public:
    explicit ScratchDir(std::error_code& ec) {
        static unsigned made = 0;
        path_ = fs::temp_directory_path(ec);
        if (ec) return;
        path_ /= "spireguard-check-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
        fs::remove_all(path_, ec);
        fs::create_directories(path_, ec);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A database file is whole pages; a save that lost its last bytes can still pass integrity_check
// (the lost bytes read back as zeros, inside a value), so its size is checked against its header.
std::string cut_short(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[100];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return {};
    const auto be = [&](int at, int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | header[at + i];
        return value;
    };
    std::uint64_t page_size = be(16, 2);
    if (page_size == 1) page_size = 65536;
    if (page_size < 512 || (page_size & (page_size - 1)) != 0) return {};  // SQLite itself refuses it
    std::error_code ec;
    const std::uint64_t size = fs::file_size(file, ec);
    if (ec) return {};
    if (size % page_size != 0)
        return "cut short: " + std::to_string(size) + " bytes is not a whole number of " + std::to_string(page_size) +
               "-byte pages";
    const std::uint64_t pages = be(28, 4);
    const bool count_valid = be(24, 4) == be(92, 4);
    if (count_valid && pages > size / page_size)
        return "cut short: " + std::to_string(size / page_size) + " of its " + std::to_string(pages) + " pages";
    return {};
}

}  // namespace

// The save is looked at through a copy (with its journal or log, which SQLite replays into the copy
// as it would into the save), so that a damaged save is set aside exactly as it was found: opening
// it in place would let SQLite roll a journal into it, or delete a journal it finds stale.
SqliteStore::Outcome SqliteStore::examine() {
    std::error_code ec;
    const bool present = fs::exists(file_, ec);
    if (ec) return give_up(Outcome::failed, ec.message());
    std::vector<const char*> sides;
    for (const char* suffix : kSideFiles)
        if (fs::exists(file_.string() + suffix, ec)) sides.push_back(suffix);
    if (!present) {
        // A journal or log without its save would be replayed into the new one.
        if (sides.empty()) return Outcome::ok;
        return give_up(Outcome::corrupt, "a journal without its save file");
    }

    if (std::string why = cut_short(file_); !why.empty()) return give_up(Outcome::corrupt, why);

    ScratchDir scratch(ec);
    if (ec) return give_up(Outcome::failed, "cannot make a scratch copy to check it: " + ec.message());
    const fs::path copy = scratch.path() / "save.sqlite";
    fs::copy_file(file_, copy, ec);
    for (const char* suffix : sides)
        if (!ec && std::string_view(suffix) != "-shm") fs::copy_file(file_.string() + suffix, copy.string() + suffix, ec);
    if (ec) return give_up(Outcome::failed, "cannot read it: " + ec.message());

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK) return give_up(Outcome::failed, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    const auto fail = [&](int code) {
        return give_up(is_trouble_of_the_machine(code) ? Outcome::failed : Outcome::corrupt, sqlite3_errmsg(raw));
    };
    const auto query = [&](const char* sql, std::vector<std::vector<std::string>>& rows) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr);
        Statement owned(statement);
        if (code != SQLITE_OK) return code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                row.push_back(sqlite3_column_type(statement, column) == SQLITE_NULL ? std::string("NULL")
                                                                                     : column_text(statement, column));
            rows.push_back(std::move(row));
        }
        return code == SQLITE_DONE ? SQLITE_OK : code;
    };

    std::vector<std::vector<std::string>> verdict;
    if ((rc = query("PRAGMA integrity_check(1)", verdict)) != SQLITE_OK) return fail(rc);
    if (verdict.empty() || verdict[0].empty() || verdict[0][0] != "ok")
        return give_up(Outcome::corrupt,
                       "integrity_check: " + (verdict.empty() || verdict[0].empty() ? "no verdict" : verdict[0][0]));

    std::vector<std::vector<std::string>> objects;
    if ((rc = query("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", objects)) != SQLITE_OK)
        return fail(rc);
    for (const auto& object : objects) {
        const bool ours = (object[0] == "table" && object[1] == "entries" && object[3] == kTable) ||
                          (object[0] == "index" && object[1] == kTableIndex && object[2] == "entries" &&
                           object[3] == "NULL");
        if (!ours) {
            const std::string& sql = object[3];
            return give_up(Outcome::corrupt, "holds " + object[0] + " '" + object[1] + "', which is not part of a save" +
                                                 (object[1] == "entries" && sql != "NULL" ? " (" + sql + ")" : ""));
        }
    }
    return Outcome::ok;
}

// Opens the connection and, unless `read_only`, makes it ready to write (journal mode, the table,
// the statements). Entries are loaded by load(). Never touches the entries in memory.
int SqliteStore::attach(bool read_only) {
    upsert_.reset();
    erase_.reset();
    wipe_.reset();
    db_.reset();
    sqlite3* db = nullptr;
    // A WAL save cannot be read from a directory where its index file cannot be made; with no log
    // beside it, the file alone holds every commit and is read as it stands.
    std::error_code ec;
    if (read_only && fs::exists(file_.string() + "-wal", ec)) {
        error_ = "its write-ahead log cannot be read from a directory the game may not write to";
        return SQLITE_CANTOPEN;
    }
    int rc = read_only ? sqlite3_open_v2(immutable_uri(file_).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                       : sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);
    read_only_ = read_only;
    if (rc != SQLITE_OK) {
        error_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return rc;
    }
    sqlite3_busy_timeout(db, kBusyMillis);
    // Nothing stored in a file may run: the check keeps triggers and views out, and this keeps
    // anything a later schema might hold from reaching functions with side effects.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    const auto failed = [&](int code) {
        error_ = sqlite3_errmsg(db);
        return code;
    };

    Statement found = prepare("SELECT sql FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return failed(rc);
    bool have_table = false;
    std::size_t objects = 0;
    while ((rc = sqlite3_step(found.get())) == SQLITE_ROW) {
        ++objects;
        if (column_text(found.get(), 0) == kTable) have_table = true;
    }
    if (rc != SQLITE_DONE) return failed(rc);
    found.reset();
    // Only a file with no objects at all is a new save: anything else that lacks the table is not ours.
    if (!have_table && objects > 0) {
        error_ = "it holds no table of entries";
        return SQLITE_CORRUPT;
    }
    if (read_only) return SQLITE_OK;

    // A file left in another journal mode that cannot be switched now is still safe to use as it is.
    if (objects == 0) make_new_save_wal(db);
    else sqlite3_exec(db, kPragmas, nullptr, nullptr, nullptr);
    if (!have_table && (rc = sqlite3_exec(db, kTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
    upsert_ = prepare(
        "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        rc);
    if (rc != SQLITE_OK) return failed(rc);
    erase_ = prepare("DELETE FROM entries WHERE key = ?1", rc);
    if (rc != SQLITE_OK) return failed(rc);
    wipe_ = prepare("DELETE FROM entries", rc);
    if (rc != SQLITE_OK) return failed(rc);
    return SQLITE_OK;
}

SqliteStore::Outcome SqliteStore::connect() {
    int rc = attach(false);
    // A save in a directory the game may not write to can still be read (the log of a WAL save
    // needs its index file beside it); writing is retried every frame that has changes.
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN) {
        std::error_code ec;
        if (fs::exists(file_, ec)) rc = attach(true);
    }
    if (rc != SQLITE_OK) return give_up(is_corruption(rc) ? Outcome::corrupt : Outcome::failed, error_);

    sqlite3* db = db_.get();
    Statement select = prepare("SELECT key, value FROM entries", rc);
    if (rc != SQLITE_OK) {
        // a new file opened read-only has no table yet: it holds nothing
        if (read_only_) return Outcome::ok;
        return give_up(is_corruption(rc) ? Outcome::corrupt : Outcome::failed, sqlite3_errmsg(db));
    }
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
    if (rc != SQLITE_DONE) return give_up(is_corruption(rc) ? Outcome::corrupt : Outcome::failed, sqlite3_errmsg(db));
    return Outcome::ok;
}

bool SqliteStore::set_aside() {
    const std::string error = error_;
    give_up(Outcome::corrupt, error);
    const fs::path moved = unused_name(file_.string() + ".corrupt-" + file_stamp(std::time(nullptr), StampClock::local));
    std::error_code ec;
    std::string what = "it";
    if (fs::exists(file_, ec)) fs::rename(file_, moved, ec);
    else what = "its journal";
    if (ec) {
        messages_ << "spireguard: save file " << quoted(file_) << " is not a usable save (" << error
                  << ") and cannot be moved aside (" << ec.message()
                  << "); progress of this run is kept in memory only\n";
        return false;
    }
    // A journal left beside a broken file belongs to it, and must not be replayed into the new save.
    for (const char* suffix : kSideFiles) {
        fs::path side = file_.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, moved.string() + suffix, ec);
        if (ec) {
            messages_ << "spireguard: save file " << quoted(file_) << " is not a usable save (" << error
                      << ") and its " << quoted(side) << " cannot be moved aside (" << ec.message()
                      << "); progress of this run is kept in memory only\n";
            return false;
        }
        if (what == "it" && std::string_view(suffix) != "-shm") what = "it and its journal";
    }
    messages_ << "spireguard: save file " << quoted(file_) << " is not a usable save (" << error << "); moved "
              << what << " to " << quoted(moved) << " and started a new save\n";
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
    if (read_only_ && attach(false) != SQLITE_OK) {
        // back to reading, so that the file stays open for the next try
        const std::string why = error_;
        attach(true);
        error_ = why;
        return false;
    }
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
