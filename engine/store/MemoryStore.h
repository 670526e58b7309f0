#pragma once
// The saved entries as the game sees them, and a store that keeps them in memory only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store.h"

namespace sg {

using StoreValue = std::variant<std::int32_t, std::string>;

// The entries plus what changed since the last commit, so that a store on disk writes only the
// keys that changed and skips the many frames where components rewrite what is already there.
class StoreEntries {
public:
    std::int32_t get_int(std::string_view key, std::int32_t fallback) const;
    std::string get_string(std::string_view key, std::string_view fallback) const;
    const StoreValue* find(std::string_view key) const;

    // An entry as found on disk: not a change.
    void load(std::string key, StoreValue value);

    void set_int(std::string_view key, std::int32_t value);
    void set_string(std::string_view key, std::string_view value);
    void erase(std::string_view key);
    void clear();

    bool changed() const { return wiped_ || !dirty_.empty(); }
    // Everything was deleted; the dirty keys changed after that.
    bool wiped() const { return wiped_; }
    // Keys written or deleted: present in find() means written, absent means deleted.
    const std::set<std::string, std::less<>>& dirty() const { return dirty_; }
    void forget_changes();
    const std::map<std::string, StoreValue, std::less<>>& values() const { return values_; }
    // Counts every change of a value, written, loaded or deleted.
    std::uint64_t changes() const { return changes_; }

private:
    std::map<std::string, StoreValue, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool wiped_ = false;
    std::uint64_t changes_ = 0;
};

// For tests, and for runs that must leave no save behind.
class MemoryStore final : public Store {
public:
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

    const StoreEntries& entries() const { return entries_; }
    // Commits that had something to write, i.e. what a store on disk would spend a transaction on.
    std::size_t transactions() const { return transactions_; }

private:
    StoreEntries entries_;
    std::size_t transactions_ = 0;
};

}  // namespace sg
