/*
 * Keeps saved entries in a sorted map, along with the names of the keys touched since the last
 * commit. MemoryStore forwards its reads and writes to StoreEntries, and its commit only forgets
 * the pending changes and counts a transaction. SqliteStore drives the same StoreEntries, reading
 * the pending keys to decide which rows to write or delete.
 */
#include "engine/store/MemoryStore.h"

#include <utility>

namespace sg {

// A value of the other type counts as missing: text "42" gives the fallback here, though has_key()
// is true.
std::int32_t StoreEntries::get_int(std::string_view key, std::int32_t fallback) const {
    const StoreValue* value = find(key);
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : fallback;
}

std::string StoreEntries::get_string(std::string_view key, std::string_view fallback) const {
    const StoreValue* value = find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(fallback);
}

// The pointer goes stale once the entry is erased or the map cleared.
const StoreValue* StoreEntries::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Three loaded rows leave changes() at 3 and changed() false.
void StoreEntries::load(std::string key, StoreValue value) {
    values_.insert_or_assign(std::move(key), std::move(value));
    ++changes_;
}

void StoreEntries::set_int(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, value);
    } else {
        const auto* held = std::get_if<std::int32_t>(&it->second);
        // Only the same type and value is a no-op; 5 over the text "5" replaces it and counts.
        if (held && *held == value) return;
        it->second = value;
    }
    ++changes_;
    dirty_.emplace(key);
}

void StoreEntries::set_string(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, StoreValue(std::in_place_type<std::string>, value));
    } else {
        const auto* held = std::get_if<std::string>(&it->second);
        if (held && *held == value) return;
        it->second.emplace<std::string>(value);
    }
    ++changes_;
    dirty_.emplace(key);
}

void StoreEntries::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    ++changes_;
    // The key stays listed after its value is gone, which tells SqliteStore to delete the row.
    dirty_.emplace(key);
}

void StoreEntries::clear() {
    values_.clear();
    // Earlier pending keys are covered by the wipe; keys set afterwards are written on top of it.
    dirty_.clear();
    wiped_ = true;
    ++changes_;
}

void StoreEntries::forget_changes() {
    dirty_.clear();
    wiped_ = false;
}

std::int32_t MemoryStore::get_int(std::string_view key, std::int32_t fallback) const {
    return entries_.get_int(key, fallback);
}

std::string MemoryStore::get_string(std::string_view key, std::string_view fallback) const {
    return entries_.get_string(key, fallback);
}

bool MemoryStore::has_key(std::string_view key) const { return entries_.find(key) != nullptr; }

void MemoryStore::set_int(std::string_view key, std::int32_t value) { entries_.set_int(key, value); }

void MemoryStore::set_string(std::string_view key, std::string_view value) {
    entries_.set_string(key, value);
}

void MemoryStore::delete_key(std::string_view key) { entries_.erase(key); }

void MemoryStore::delete_all() { entries_.clear(); }

void MemoryStore::commit() {
    // A delete_all() on an empty store still sets the wipe flag, so it counts as a transaction.
    if (!entries_.changed()) return;
    entries_.forget_changes();
    ++transactions_;
}

}  // namespace sg
