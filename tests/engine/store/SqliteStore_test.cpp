/*
 * Holds a store of named integers and texts to its rules, first for the in-memory and the SQLite
 * store alike, then for the SQLite file itself. One table of write steps and expected reads serves
 * both parts, on a live store and again after closing and reopening. The file tests prepare
 * something on disk, open it through the store, and look at what reads return, which lines went to
 * the message stream, and what the directory or a second connection shows. Changes are readable at
 * once but reach the file only on commit, so transaction counts tell a real write from an idle
 * one. The last test sets environment variables and checks which default path follows.
 */
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"

namespace {
namespace fs = std::filesystem;
using sg::MemoryStore;
using sg::SqliteStore;
using sg::Store;

// A fresh directory per test, removed afterwards even if the test left it read-only.
class TempDir {
public:
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one process. Whatever an earlier process with the same id left under this
    // name is removed first.
    TempDir() {
        static int made = 0;
        path_ = fs::temp_directory_path() /
                ("spireguard-store-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Write permission comes back first, because nothing can be removed from a read-only
    // directory. Both calls take an error code, so a failure does not throw out of a destructor.
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    // Two copies would both remove the same directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& name) const { return path_ / name; }

    // Sorted because a directory is listed in no particular order. Tests rely on it: a name sorts
    // before the same name with a suffix added.
    std::vector<fs::path> entries() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(path_)) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    // The files a damaged save was moved to, in name order.
    std::vector<fs::path> set_aside() const {
        std::vector<fs::path> found;
        for (const fs::path& entry : entries())
            if (entry.filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry);
        return found;
    }

private:
    fs::path path_;
};

// Counts line ends, so a message that is reported once must be one line closed by a newline.
std::size_t line_count(const std::ostringstream& messages) {
    const std::string text = messages.str();
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Binary and without any formatting, so NUL bytes and line ends come back as they are. A file that
// can't be opened reads as empty.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) {
    // Replaces what the file held. The stream is a temporary, so the file is written and closed
    // before the next statement opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Direct access to a save, to see what another tool (or a stale copy of the game) would see.
class Sql {
public:
    // Creates the file when there is none, so the same class can build a save by hand and look
    // into one the store wrote.
    explicit Sql(const fs::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    ~Sql() { sqlite3_close_v2(db_); }
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        // The error text is streamed only if the check fails, which is when SQLite has set it;
        // otherwise it stays null, and freeing null does nothing.
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
        sqlite3_free(error);
    }
    // Each row as its columns joined with '|'.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> found;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                // NULL comes back as a null pointer with zero bytes and so adds an empty text. The
                // length is asked for after the text, since fetching the text may convert the
                // value, and passing the length keeps bytes after a NUL.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                if (column > 0) row += '|';
                row.append(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
            }
            found.push_back(row);
        }
        sqlite3_finalize(statement);
        return found;
    }

private:
    sqlite3* db_ = nullptr;
};

// No case writes these two values, so a read that returns one can only have taken it from the
// fallback.
constexpr std::int32_t kIntFallback = -7;
constexpr const char* kTextFallback = "fallback";

// What a key reads as once the case's writes are done; nullopt where the fallback is expected.
struct RoundTrip {
    const char* name;
    // Runs on an empty store in one test and in a new file in another, so it must bring along
    // every entry it needs.
    std::function<void(Store&)> write;
    std::string key;
    // At most one of the two is set, as a key holds one value of one type. With a number set,
    // reading the key as text must give the fallback, and the reverse; with neither set the key
    // must be absent.
    std::optional<std::int32_t> number;
    std::optional<std::string> text;
};

// The length is given because the literal would otherwise end at the NUL. Its case also writes the
// key "a" with 1, so a store that cut the key short would mix up the two.
const std::string kNulKey("a\0b", 3);

const std::vector<RoundTrip>& round_trips() {
    // Picked for what is easily confused: a stored zero or empty text with an absent key, the text
    // 42 with the number, and a key full of SQL with a command.
    static const std::vector<RoundTrip> cases = {
        {"absent key", [](Store&) {}, "missing", std::nullopt, std::nullopt},
        {"int", [](Store& s) { s.set_int("gold", 250); }, "gold", 250, std::nullopt},
        {"string", [](Store& s) { s.set_string("name", "Ada"); }, "name", std::nullopt, "Ada"},
        {"int32 min", [](Store& s) { s.set_int("lo", std::numeric_limits<std::int32_t>::min()); }, "lo",
         std::numeric_limits<std::int32_t>::min(), std::nullopt},
        {"int32 max", [](Store& s) { s.set_int("hi", std::numeric_limits<std::int32_t>::max()); }, "hi",
         std::numeric_limits<std::int32_t>::max(), std::nullopt},
        {"minus one", [](Store& s) { s.set_int("neg", -1); }, "neg", -1, std::nullopt},
        {"zero is present", [](Store& s) { s.set_int("zero", 0); }, "zero", 0, std::nullopt},
        {"empty string is present", [](Store& s) { s.set_string("empty", ""); }, "empty", std::nullopt, ""},
        {"digits stay text", [](Store& s) { s.set_string("digits", "42"); }, "digits", std::nullopt, "42"},
        {"unicode key and value", [](Store& s) { s.set_string("tür-✓-塔", "ünïcødé ✓ 塔"); }, "tür-✓-塔",
         std::nullopt, "ünïcødé ✓ 塔"},
        {"quotes in key", [](Store& s) { s.set_int("\"'; drop table entries; --", 1); },
         "\"'; drop table entries; --", 1, std::nullopt},
        {"NUL inside key", [](Store& s) { s.set_int("a", 1); s.set_int(kNulKey, 2); }, kNulKey, 2, std::nullopt},
        {"int replaced by string", [](Store& s) { s.set_int("k", 5); s.set_string("k", "5"); }, "k", std::nullopt,
         "5"},
        {"string replaced by int", [](Store& s) { s.set_string("k", "5"); s.set_int("k", 5); }, "k", 5,
         std::nullopt},
        {"overwritten", [](Store& s) { s.set_int("k", 1); s.set_int("k", 2); }, "k", 2, std::nullopt},
        {"deleted", [](Store& s) { s.set_int("k", 1); s.delete_key("k"); }, "k", std::nullopt, std::nullopt},
        {"deleted by delete_all", [](Store& s) { s.set_string("k", "x"); s.delete_all(); }, "k", std::nullopt,
         std::nullopt},
        {"written after delete_all", [](Store& s) { s.set_int("k", 1); s.delete_all(); s.set_int("k", 3); }, "k",
         3, std::nullopt},
    };
    return cases;
}

// Asks for the key as both types, with a fallback and without. For "digits stay text" get_int
// gives -7 and then 0, while get_string gives 42 both times. For a stored zero the plain get_int
// can't tell it from an absent key, so has_key and the fallback of -7 have to.
void expect_reads(const Store& store, const RoundTrip& c) {
    EXPECT_EQ(store.has_key(c.key), c.number || c.text);
    EXPECT_EQ(store.get_int(c.key, kIntFallback), c.number.value_or(kIntFallback));
    EXPECT_EQ(store.get_string(c.key, kTextFallback), c.text.value_or(kTextFallback));
    EXPECT_EQ(store.get_int(c.key), c.number.value_or(0));
    EXPECT_EQ(store.get_string(c.key), c.text.value_or(""));
}

// ---- What every store does, on disk or not ----

enum class Kind { memory, sqlite };
// Found by gtest through the argument's type and used where it prints the parameter.
void PrintTo(Kind kind, std::ostream* out) { *out << (kind == Kind::memory ? "MemoryStore" : "SqliteStore"); }

// Runs each test once per kind of store. SetUp fills just one of the two pointers, and store() and
// transactions() go by which one it is, so a test body need not know what it is working on.
class AnyStore : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::memory)
            memory_ = std::make_unique<MemoryStore>();
        else
            sqlite_ = SqliteStore::open(dir_ / "save.sqlite", messages_);
    }
    // Nothing in these tests gives cause for complaint, so a single message fails the test.
    void TearDown() override { EXPECT_EQ(messages_.str(), ""); }

    Store& store() { return memory_ ? static_cast<Store&>(*memory_) : *sqlite_; }
    std::size_t transactions() const { return memory_ ? memory_->transactions() : sqlite_->transactions(); }

    TempDir dir_;
    // The SQLite store keeps reporting here after open() has returned, so the stream stands above
    // it in order to be destroyed after it; the same goes for the directory that holds its file.
    std::ostringstream messages_;
    std::unique_ptr<MemoryStore> memory_;
    std::unique_ptr<SqliteStore> sqlite_;
};

// The first argument is left empty on purpose: the tests get no prefix and end in /Memory or
// /Sqlite.
INSTANTIATE_TEST_SUITE_P(, AnyStore, testing::Values(Kind::memory, Kind::sqlite),
                         [](const auto& info) { return info.param == Kind::memory ? "Memory" : "Sqlite"; });

TEST_P(AnyStore, ReadsBackWhatWasWrittenBeforeAndAfterCommit) {
    for (const RoundTrip& c : round_trips()) {
        SCOPED_TRACE(c.name);
        // One store serves all the cases, so the keys of the case before have to go first.
        store().delete_all();
        c.write(store());
        // Checked on both sides of the commit: a pending change must already be readable, and
        // writing it out must not alter it.
        expect_reads(store(), c);
        store().commit();
        expect_reads(store(), c);
    }
}

TEST_P(AnyStore, RewritingHeldValuesCostsNoTransaction) {
    store().commit();
    // Deleting a key that is not there is no change, so the commit after it finds nothing to
    // write.
    store().delete_key("never-written");
    store().commit();
    EXPECT_EQ(transactions(), 0u) << "nothing changed";

    store().set_int("wave", 3);
    store().set_string("hero", "Ada");
    // The telling value of the three: a store that took empty text for an absent key would write
    // it again each frame.
    store().set_string("blank", "");
    store().commit();
    ASSERT_EQ(transactions(), 1u);
    // changes() goes up with each edit as it is made, transactions() only when a commit writes
    // something; idle frames must move neither.
    const std::uint64_t changes = store().changes();
    for (int frame = 0; frame < 200; ++frame) {
        store().set_int("wave", 3);
        store().set_string("hero", "Ada");
        store().set_string("blank", "");
        store().delete_key("never-written");
        store().commit();
    }
    EXPECT_EQ(transactions(), 1u);
    EXPECT_EQ(store().changes(), changes) << "what it held, it holds: nothing to write again";
}

TEST_P(AnyStore, EachKindOfChangeCostsOneTransaction) {
    // The order matters, as the steps run on one store and each builds on those before. "delete
    // existing" needs the "a" left at 6, and "delete all" still finds the empty text under "b".
    const std::vector<std::pair<const char*, std::function<void(Store&)>>> changes = {
        {"new key", [](Store& s) { s.set_int("a", 5); }},
        {"same digits as text", [](Store& s) { s.set_string("a", "5"); }},
        {"back to int", [](Store& s) { s.set_int("a", 5); }},
        {"other value", [](Store& s) { s.set_int("a", 6); }},
        {"empty string where absent", [](Store& s) { s.set_string("b", ""); }},
        {"delete existing", [](Store& s) { s.delete_key("a"); }},
        {"delete all", [](Store& s) { s.delete_all(); }},
        {"changed then changed back", [](Store& s) { s.set_int("c", 1); s.delete_key("c"); }},
    };
    std::size_t expected = transactions();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const std::uint64_t before = store().changes();
        change(store());
        EXPECT_GT(store().changes(), before);
        store().commit();
        // The last step sets "c" and deletes it again, so the store ends as it began and still
        // pays for one transaction: what counts is that something was edited, not whether the
        // outcome differs.
        EXPECT_EQ(transactions(), ++expected);
        store().commit();
        EXPECT_EQ(transactions(), expected) << "a second commit has nothing left to write";
    }
}

TEST_P(AnyStore, ManyChangesInOneFrameCostOneTransaction) {
    store().set_int("old", 1);
    store().commit();
    for (int i = 0; i < 50; ++i) store().set_int("tower." + std::to_string(i), i);
    store().set_string("hero", "Ada");
    store().delete_key("old");
    store().commit();
    // One transaction for the entry set up beforehand and one for the 52 changes after it: 50
    // towers, the hero and the deletion.
    EXPECT_EQ(transactions(), 2u);
    EXPECT_EQ(store().get_int("tower.49"), 49);
    EXPECT_FALSE(store().has_key("old"));
}

// ---- The file ----

class SqliteFile : public testing::Test {
protected:
    // Uses file_ as it is at the time of the call, so a test may point it elsewhere first.
    // Messages of all openings add up in one stream, which lets a test check that reopening says
    // nothing new.
    std::unique_ptr<SqliteStore> open() { return SqliteStore::open(file_, messages_); }

    TempDir dir_;
    // Built from dir_, which therefore has to be declared before it.
    fs::path file_ = dir_ / "save.sqlite";
    std::ostringstream messages_;
};

TEST_F(SqliteFile, CreatesMissingDirectories) {
    file_ = dir_ / "a" / "b" / "save.sqlite";
    auto store = open();
    store->set_int("k", 1);
    store->commit();
    EXPECT_TRUE(store->on_disk());
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_EQ(messages_.str(), "");
}

TEST_F(SqliteFile, EntriesSurviveReopening) {
    for (const RoundTrip& c : round_trips()) {
        SCOPED_TRACE(c.name);
        // The stores of the round before are closed by now, so removing the file gives each case a
        // new save.
        fs::remove(file_);
        {
            auto store = open();
            // Gives the commit something to write even in the "absent key" case, which makes no
            // changes of its own.
            store->set_string("left alone", "x");
            c.write(*store);
            store->commit();
        }
        auto reopened = open();
        expect_reads(*reopened, c);
        EXPECT_EQ(reopened->transactions(), 0u) << "opening writes nothing";
    }
    EXPECT_EQ(messages_.str(), "");
}

TEST_F(SqliteFile, DeletionsSurviveReopening) {
    {
        auto store = open();
        store->set_int("a", 1);
        store->set_int("b", 2);
        store->set_string("c", "three");
        store->commit();
        // The entry is already on disk by now, so this commit has to remove a row and can't just
        // drop a pending write.
        store->delete_key("b");
        store->commit();
    }
    {
        auto store = open();
        EXPECT_EQ(store->get_int("a"), 1);
        EXPECT_FALSE(store->has_key("b"));
        EXPECT_EQ(store->get_string("c"), "three");
        store->delete_all();
        store->commit();
    }
    EXPECT_FALSE(open()->has_key("a"));
    // Asked of the file itself, since a store that merely hid its old entries would pass the check
    // above.
    EXPECT_EQ(Sql(file_).rows("SELECT count(*) FROM entries"), std::vector<std::string>{"0"});
}

TEST_F(SqliteFile, UncommittedChangesAreNotSaved) {
    {
        auto store = open();
        store->set_int("a", 1);
        store->commit();
        // Still pending when the block destroys the store: closing does not commit, so the 1 from
        // the last commit stands and "b" was never saved.
        store->set_int("a", 2);
        store->set_int("b", 2);
    }
    auto store = open();
    EXPECT_EQ(store->get_int("a"), 1);
    EXPECT_FALSE(store->has_key("b"));
}

TEST_F(SqliteFile, SaveIsPlainRowsWithTheirOwnTypes) {
    {
        auto store = open();
        store->set_int("gold", 250);
        store->set_string("digits", "42");
        store->set_string("\"'; drop table entries; --", "'); DELETE FROM entries; --");
        store->commit();
    }
    // typeof shows how SQLite holds each value. The text 42 must stay text, which a column with a
    // numeric type would not allow. The key that starts with a quote sorts before the letters, so
    // its row comes first.
    EXPECT_EQ(Sql(file_).rows("SELECT key, typeof(value), value FROM entries ORDER BY key"),
              (std::vector<std::string>{"\"'; drop table entries; --|text|'); DELETE FROM entries; --",
                                        "digits|text|42", "gold|integer|250"}));
}

TEST_F(SqliteFile, OneFrameIsOneTransactionOnDisk) {
    auto store = open();
    for (int i = 0; i < 20; ++i) store->set_int("k" + std::to_string(i), i);
    // Opened while the store still has the file open, so it sees what is committed and nothing of
    // what the store holds in memory.
    Sql other(file_);
    // A second connection sees either none of the frame or all of it, and only after commit().
    EXPECT_EQ(other.rows("SELECT count(*) FROM entries"), std::vector<std::string>{"0"});
    store->commit();
    EXPECT_EQ(store->transactions(), 1u);
    // 0 + 1 + ... + 19 = 190, so all twenty rows arrived with their own values.
    EXPECT_EQ(other.rows("SELECT count(*), sum(value) FROM entries"), std::vector<std::string>{"20|190"});
}

// A new save and one left with a rollback journal by an older game both end up in WAL mode, and
// a new one never had a journal file beside it to be replayed or left behind.
TEST_F(SqliteFile, NewAndOldSavesAreWriteAheadLogSaves) {
    {
        auto store = open();
        EXPECT_FALSE(fs::exists(file_.string() + "-journal"));
        store->set_int("Money", 7);
        store->commit();
        // WAL mode is recorded in the file, so a connection that never asked for it reports it
        // too.
        EXPECT_EQ(Sql(file_).rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    }
    EXPECT_FALSE(fs::exists(file_.string() + "-journal"));
    EXPECT_EQ(open()->get_int("Money"), 7);

    fs::remove(file_);
    {
        // Made by hand with a rollback journal; the store then has to read the entry and switch
        // the mode without a message.
        Sql old(file_);
        old.exec("PRAGMA journal_mode=DELETE; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value); "
                 "INSERT INTO entries VALUES ('Money', 9)");
    }
    auto store = open();
    EXPECT_EQ(store->get_int("Money"), 9);
    EXPECT_EQ(Sql(file_).rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(messages_.str(), "");
}

TEST_F(SqliteFile, LockedFileIsReportedOnceAndRetried) {
    auto store = open();
    store->set_int("wave", 1);
    store->commit();
    Sql other(file_);
    // In WAL mode this keeps other connections from writing until it is committed, so each write
    // the store attempts fails.
    other.exec("BEGIN EXCLUSIVE");

    // The value the store already holds, so no write is due and the lock goes unnoticed.
    store->set_int("wave", 1);
    store->commit();
    EXPECT_EQ(messages_.str(), "") << "a commit with nothing to write must not touch the file";

    store->set_int("wave", 2);
    // Five commits fail and one line is reported. The change stays pending and is tried at each
    // commit, but a message per frame would flood the output.
    for (int frame = 0; frame < 5; ++frame) store->commit();
    EXPECT_EQ(line_count(messages_), 1u) << messages_.str();
    EXPECT_NE(messages_.str().find(file_.string()), std::string::npos) << messages_.str();
    EXPECT_NE(messages_.str().find("locked"), std::string::npos) << messages_.str();
    // Reads are served from memory, so the new value counts at once although the file still says
    // 1; the transaction count stays at 1 as nothing was written.
    EXPECT_EQ(store->get_int("wave"), 2);
    EXPECT_EQ(store->transactions(), 1u);

    // With the lock gone the next commit writes the pending value; nobody has to set it again.
    other.exec("COMMIT");
    store->commit();
    EXPECT_EQ(store->transactions(), 2u);
    EXPECT_EQ(line_count(messages_), 1u) << "the retry is silent";
    EXPECT_EQ(other.rows("SELECT value FROM entries WHERE key = 'wave'"), std::vector<std::string>{"2"});
}

TEST_F(SqliteFile, StrangeRowsAreSkippedByName) {
    {
        Sql sql(file_);
        sql.exec("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value)");
        // An entry is a 32 bit integer or a text. A blob, a fraction and NULL are neither, and
        // 1099511627776 is 2 to the power of 40, too large for the integer.
        sql.exec("INSERT INTO entries VALUES ('good', 7), ('text', 'seven'), ('blob', x'00ff'), ('real', 1.5),"
                 " ('null', NULL), ('huge', 1099511627776)");
    }
    auto store = open();
    EXPECT_EQ(store->get_int("good"), 7);
    EXPECT_EQ(store->get_string("text"), "seven");
    for (const char* key : {"blob", "real", "null", "huge"}) {
        EXPECT_FALSE(store->has_key(key)) << key;
        // The quotes around the key make sure the row is named as such and not matched by chance
        // inside another word.
        EXPECT_NE(messages_.str().find(std::string("'") + key + "'"), std::string::npos) << messages_.str();
    }
    EXPECT_EQ(line_count(messages_), 4u) << messages_.str();
    EXPECT_TRUE(fs::exists(file_)) << "a file with odd rows is still a save";
    EXPECT_TRUE(dir_.set_aside().empty());

    store->set_int("good", 8);
    store->commit();
    // Still six rows: 8 replaces 7 in its own row, and the four rows the store could not read are
    // left in the file.
    EXPECT_EQ(Sql(file_).rows("SELECT count(*) FROM entries"), std::vector<std::string>{"6"});
}

// A save with many rows, then a page in the middle overwritten.
void write_damaged_save(const fs::path& file) {
    {
        // The block closes the connection, so the rows are in the file before its bytes are
        // changed from outside.
        Sql sql(file);
        sql.exec("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value)");
        // 2000 rows of 100 characters each come to over 200000 bytes, so the page overwritten
        // below lies well within the file.
        sql.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO entries SELECT 'key' || i, printf('%.100c', 'x') FROM n");
    }
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes this is the fourth, bytes 12288 to 16383. The header in the first
    // page is untouched, so the file still looks like a database and the damage shows only when
    // the pages are examined.
    io.seekp(3 * 4096);
    io << std::string(4096, '\xab');
}

void write_sql(const fs::path& file, const std::string& sql) { Sql(file).exec(sql); }

// The one table a save may hold. Several fixtures take it as it is and add something beside it, so
// that the addition alone must make the file unusable.
constexpr const char* kOurTable = "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value)";

// A save as the game writes it, then cut short by `bytes`.
std::function<void(const fs::path&)> cut_short_save(std::size_t bytes) {
    // Only builds the function; the save is written when the fixture runs. The count is captured
    // by value, because the caller's loop moves on before then.
    return [bytes](const fs::path& file) {
        {
            // The store is closed at the end of this block, so its entries have been moved into
            // the file itself before the size is read.
            std::ostringstream quiet;
            auto store = SqliteStore::open(file, quiet);
            // Enough entries to make the file longer than the 4096 bytes the largest cut takes
            // away.
            for (int i = 0; i < 300; ++i) store->set_string("Item0yol (" + std::to_string(i) + ")", "ad+crit");
            store->set_int("Money", 3500);
            store->commit();
        }
        fs::resize_file(file, fs::file_size(file) - bytes);
    };
}

// Matched against the whole name, so a moved journal with its suffix would not pass. The optional
// number at the end leaves room for a second file whose name would otherwise be the same.
const std::regex kMovedName(R"(save\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)");

TEST_F(SqliteFile, UnusableFileIsMovedAsideAndPlayStartsAfresh) {
    // Each entry writes some file at the given path, and all must meet the same fate. They range
    // from bytes that are no database, through databases whose tables are not as expected, to
    // saves of the right shape that have lost or changed some bytes.
    std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> fixtures = {
        {"random bytes",
         [](const fs::path& f) {
             std::string bytes(3000, '\0');
             // A fixed pattern, so each run tests the same bytes: it starts 0, 138, 25 and repeats
             // after 251.
             for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
             write_file(f, bytes);
         }},
        {"text file", [](const fs::path& f) { write_file(f, "gold=250\n"); }},
        {"entries without key and value",
         [](const fs::path& f) { write_sql(f, "CREATE TABLE entries (a, b); INSERT INTO entries VALUES (1, 2)"); }},
        {"entries without a primary key",
         [](const fs::path& f) { write_sql(f, "CREATE TABLE entries (key, value); INSERT INTO entries VALUES ('g', 1)"); }},
        {"entries keyed by integers",
         [](const fs::path& f) {
             // SQLite makes such a key the row's own number, which can't hold a text.
             write_sql(f, "CREATE TABLE entries (key INTEGER PRIMARY KEY, value); INSERT INTO entries VALUES (1, 'g')");
         }},
        {"entries keyed without case",
         [](const fs::path& f) {
             // NOCASE makes "G" and "g" the same key, so two entries that differ only in case
             // would overwrite each other.
             write_sql(f, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, value);"
                          "INSERT INTO entries VALUES ('g', 1)");
         }},
        {"entries is a view",
         [](const fs::path& f) {
             // The view shows the right column names, so checking those alone would let it
             // through, but rows can't be inserted into a view.
             write_sql(f, "CREATE TABLE t (key TEXT PRIMARY KEY, value); CREATE VIEW entries AS SELECT * FROM t");
         }},
        {"no table of entries", [](const fs::path& f) { write_sql(f, "CREATE TABLE gold (amount)"); }},
        {"a trigger that erases every entry",
         [](const fs::path& f) {
             // The table itself is exactly right; only the rest of the schema gives away the
             // trigger, which would empty the table on each insert.
             write_sql(f, std::string(kOurTable) + "; INSERT INTO entries VALUES ('g', 1);"
                          "CREATE TRIGGER wipe AFTER INSERT ON entries BEGIN DELETE FROM entries; END");
         }},
        {"a view beside the entries",
         [](const fs::path& f) {
             write_sql(f, std::string(kOurTable) + "; CREATE VIEW gold AS SELECT value FROM entries WHERE key = 'g'");
         }},
        {"another table beside the entries",
         [](const fs::path& f) { write_sql(f, std::string(kOurTable) + "; CREATE TABLE notes (text)"); }},
        {"an index of its own on the entries",
         [](const fs::path& f) { write_sql(f, std::string(kOurTable) + "; CREATE INDEX by_value ON entries (value)"); }},
        {"damaged page", write_damaged_save},
    };
    for (std::size_t bytes = 1; bytes <= 8; ++bytes)
        fixtures.emplace_back("cut short by " + std::to_string(bytes) + " bytes", cut_short_save(bytes));
    // The cuts of 1 to 8 bytes leave the file short of whole pages. With pages of 4096 bytes this
    // one leaves whole pages, just too few, so a look at the length alone would not notice it.
    fixtures.emplace_back("cut short by a page", cut_short_save(4096));

    for (const auto& [name, write_fixture] : fixtures) {
        SCOPED_TRACE(name);
        // Removes the set-aside file of the round before as well, since each round expects to find
        // just one.
        for (const fs::path& left : dir_.entries()) fs::remove(left);
        messages_.str("");
        write_fixture(file_);
        // Read before the store touches the file, to compare with what was moved.
        const std::string original = read_file(file_);

        auto store = open();

        const std::vector<fs::path> moved = dir_.set_aside();
        // Ends the test on failure, because moved[0] is read next.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(std::regex_match(moved[0].filename().string(), kMovedName)) << moved[0];
        EXPECT_EQ(read_file(moved[0]), original) << "the old file is kept as it was";
        EXPECT_EQ(line_count(messages_), 1u) << messages_.str();
        EXPECT_NE(messages_.str().find("'" + file_.string() + "'"), std::string::npos) << messages_.str();
        EXPECT_NE(messages_.str().find("'" + moved[0].string() + "'"), std::string::npos) << messages_.str();

        EXPECT_TRUE(store->on_disk());
        // These are keys the fixtures stored: nothing from the old file may turn up in the fresh
        // save.
        EXPECT_FALSE(store->has_key("g"));
        EXPECT_FALSE(store->has_key("key1"));
        EXPECT_FALSE(store->has_key("Money"));
        store->set_int("Money", 9);
        store->commit();
        // Closed before the next check, so anything written while closing would also show in the
        // set-aside file.
        store.reset();
        EXPECT_EQ(read_file(moved[0]), original) << "nothing is ever written into a set-aside save";
        EXPECT_EQ(open()->get_int("Money"), 9);
        // The count is still one after reopening: the new save is accepted without a word.
        EXPECT_EQ(line_count(messages_), 1u) << messages_.str();
        EXPECT_EQ(Sql(file_).rows("SELECT count(*) FROM entries WHERE key = 'Money'"), std::vector<std::string>{"1"});
    }
}

TEST_F(SqliteFile, AJournalGoesAsideWithItsSave) {
    // Neither content is valid, and the journal does not belong to the save: SQLite must not get
    // to apply it.
    const std::string broken(2000, 'B');
    const std::string journal = "a journal of some other file" + std::string(600, '\0');
    struct Case {
        const char* name;
        bool with_save;
        const char* suffix;
    };
    for (const Case& c : {Case{"rollback journal", true, "-journal"}, Case{"write-ahead log", true, "-wal"},
                          Case{"journal without its save", false, "-journal"}}) {
        SCOPED_TRACE(c.name);
        for (const fs::path& left : dir_.entries()) fs::remove(left);
        messages_.str("");
        if (c.with_save) write_file(file_, broken);
        // In the third case the journal lies there alone. A new save created beside it would have
        // a stranger's journal under the name SQLite looks for, so it has to go before the save is
        // made.
        write_file(file_.string() + c.suffix, journal);

        auto store = open();

        const std::vector<fs::path> moved = dir_.set_aside();
        ASSERT_EQ(moved.size(), c.with_save ? 2u : 1u);
        // The names are sorted and the save has no suffix, so the journal comes last, or is the
        // only file when there was no save.
        const fs::path kept_journal = moved.back();
        // The suffix stays at the end of the new name, so the moved file still shows which kind of
        // journal it was.
        EXPECT_EQ(kept_journal.filename().string().substr(kept_journal.filename().string().size() -
                                                          std::string_view(c.suffix).size()),
                  c.suffix);
        EXPECT_EQ(read_file(kept_journal), journal);
        if (c.with_save) {
            EXPECT_EQ(read_file(moved[0]), broken);
        }
        // One line covers the event even when two files were moved.
        EXPECT_EQ(line_count(messages_), 1u) << messages_.str();
        EXPECT_NE(messages_.str().find("journal"), std::string::npos) << messages_.str();
        EXPECT_TRUE(store->on_disk());
        store->set_int("g", 1);
        store->commit();
        EXPECT_EQ(store->transactions(), 1u);
    }
}

TEST_F(SqliteFile, CommitsSurviveAGameKilledWithoutClosing) {
    // The save has to be left behind by a process that ends without running the store's
    // destructor, so a child does the writing and the test lives on to read it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ostringstream quiet;
        auto store = SqliteStore::open(file_, quiet);
        for (int frame = 1; frame <= 50; ++frame) {
            store->set_int("Money", frame);
            store->set_string("Slot0", "ad(Clone)");
            store->commit();
        }
        store->set_int("Money", 51);  // never committed
        // Ending here also keeps the child from returning into gtest and running the remaining
        // tests a second time.
        std::_Exit(0);                // no destructor, no checkpoint: the log stays as a kill leaves it
    }
    int status = 0;
    // The file is reopened only after the child has ended, so none of its locks are left. A child
    // brought down by a signal fails the check that follows.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    auto store = open();
    // The 50th commit is read back out of the log, and the pending 51 is gone.
    EXPECT_EQ(store->get_int("Money"), 50);
    EXPECT_EQ(store->get_string("Slot0"), "ad(Clone)");
    EXPECT_EQ(messages_.str(), "");
    EXPECT_TRUE(dir_.set_aside().empty());
}

TEST_F(SqliteFile, EachCorruptFileGetsItsOwnName) {
    write_file(file_, std::string(600, 'A'));
    // The returned store is dropped at once, so the fresh save is closed before the next line
    // overwrites it with other broken bytes.
    open();
    write_file(file_, std::string(600, 'B'));
    open();
    std::vector<std::string> kept;
    for (const fs::path& f : dir_.set_aside()) kept.push_back(read_file(f));
    std::sort(kept.begin(), kept.end());
    // Both contents must still be there; a second move to the same name would have replaced the
    // first file.
    EXPECT_EQ(kept, (std::vector<std::string>{std::string(600, 'A'), std::string(600, 'B')}));
    EXPECT_EQ(line_count(messages_), 2u) << messages_.str();
}

TEST_F(SqliteFile, UncreatableDirectoryLeavesTheGameRunningFromMemory) {
    // A directory can't be created below a regular file, and unlike permission bits that stops
    // root too.
    write_file(dir_ / "blocker", "a file where the directory should be");
    file_ = dir_ / "blocker" / "save.sqlite";
    auto store = open();
    EXPECT_FALSE(store->on_disk());
    ASSERT_EQ(line_count(messages_), 1u) << messages_.str();
    EXPECT_NE(messages_.str().find(file_.string()), std::string::npos) << messages_.str();
    // Without a file the store still takes changes and reads them back. Its commits count as no
    // transaction and don't repeat the message.
    for (int frame = 0; frame < 3; ++frame) {
        store->set_int("wave", frame);
        store->commit();
    }
    EXPECT_EQ(store->get_int("wave"), 2);
    EXPECT_EQ(store->transactions(), 0u);
    EXPECT_EQ(line_count(messages_), 1u) << messages_.str();
    EXPECT_EQ(read_file(dir_ / "blocker"), "a file where the directory should be");
}

class ReadOnlyDirectory : public SqliteFile {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running at all.
        if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
    }
    void set_writable(bool writable) {
        // Only the directory loses its write bit; the save keeps its own. Files in it can be
        // opened, but none can be created, renamed or removed, and SQLite needs to create a log
        // beside the save.
        fs::permissions(dir_.path(), writable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec);
    }
};

TEST_F(ReadOnlyDirectory, ExistingSaveIsReadAndWritesAreRetried) {
    {
        auto store = open();
        store->set_int("wave", 4);
        store->commit();
    }
    set_writable(false);
    auto store = open();
    EXPECT_EQ(store->get_int("wave"), 4);
    // Opening for reading succeeds, so there is nothing to report until a write fails.
    EXPECT_EQ(messages_.str(), "");

    for (int frame = 0; frame < 5; ++frame) {
        // From the second round on these are values already held, so it is the pending change of
        // the first that makes each commit try again.
        store->set_int("wave", 5);
        store->set_string("hero", "Ada");
        store->commit();
    }
    EXPECT_EQ(line_count(messages_), 1u) << messages_.str();
    EXPECT_NE(messages_.str().find(file_.string()), std::string::npos) << messages_.str();
    EXPECT_EQ(store->get_int("wave"), 5);
    EXPECT_EQ(store->get_string("hero"), "Ada");
    EXPECT_EQ(store->transactions(), 0u);
    EXPECT_TRUE(dir_.set_aside().empty()) << "never set aside a save that is merely read-only";

    set_writable(true);
    // No value is set after the directory opens up: what five commits failed to write goes out as
    // a single transaction.
    store->commit();
    EXPECT_EQ(store->transactions(), 1u);
    EXPECT_EQ(line_count(messages_), 1u);
    store.reset();
    EXPECT_EQ(open()->get_string("hero"), "Ada");
}

TEST_F(ReadOnlyDirectory, NewSaveRunsFromMemory) {
    // Set before any save exists, so there is nothing to read and no file can be created; the
    // store says so once and stays in memory.
    set_writable(false);
    auto store = open();
    EXPECT_FALSE(store->on_disk());
    for (int frame = 0; frame < 3; ++frame) {
        store->set_int("wave", frame);
        store->commit();
    }
    EXPECT_EQ(store->get_int("wave"), 2);
    EXPECT_EQ(line_count(messages_), 1u) << messages_.str();
    EXPECT_NE(messages_.str().find(file_.string()), std::string::npos) << messages_.str();
}

// ---- Where the save lives ----

class Environment : public testing::Test {
protected:
    void SetUp() override {
        // Only variables that are set are remembered. Their values are copied, as a later setenv
        // may overwrite what getenv pointed to.
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    void TearDown() override {
        // Both are removed before the saved ones are put back, so a variable that was unset at the
        // start ends up unset again.
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    // Null removes the variable, which is not the same as setting it to empty text; the cases try
    // both.
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(Environment, DefaultStorePathFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME wins, with or without HOME. If it is relative, empty or unset,
    // HOME decides, and if that is empty or unset too, the save lands in the current directory
    // under a name of its own.
    const Case cases[] = {
        {"/data", "/home/ada", "/data/spireguard/save.sqlite"},
        {"/data", nullptr, "/data/spireguard/save.sqlite"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/spireguard/save.sqlite"},
        {"", "/home/ada", "/home/ada/.local/share/spireguard/save.sqlite"},
        {nullptr, "/home/ada", "/home/ada/.local/share/spireguard/save.sqlite"},
        {nullptr, nullptr, "./spireguard-save.sqlite"},
        {"", "", "./spireguard-save.sqlite"},
    };
    for (const Case& c : cases) {
        // Null is spelled out as (unset), because a null pointer can't be appended to a string.
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(sg::default_store_path(), c.expected);
    }
}

}  // namespace
