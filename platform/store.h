#pragma once
// The persistent key-value store of saved progress: named entries holding a 32-bit integer or a text.
//
// Reads come from memory. Writes change memory at once and reach the disk at the end of the frame
// (commit), all of one frame in one transaction; writing the value an entry already holds costs no
// disk I/O, since several components write their keys on every frame between waves.
#include <cstdint>
#include <string>
#include <string_view>

namespace sg {

class Store {
public:
    virtual ~Store() = default;

    // An absent key, or an entry of the other type, reads as the default.
    virtual std::int32_t get_int(std::string_view key, std::int32_t fallback) const = 0;
    std::int32_t get_int(std::string_view key) const { return get_int(key, 0); }
    virtual std::string get_string(std::string_view key, std::string_view fallback) const = 0;
    std::string get_string(std::string_view key) const { return get_string(key, ""); }
    virtual bool has_key(std::string_view key) const = 0;

    virtual void set_int(std::string_view key, std::int32_t value) = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;
    virtual void delete_key(std::string_view key) = 0;
    virtual void delete_all() = 0;

    // Called by the engine once at the end of every frame; writes what changed since the last commit.
    virtual void commit() = 0;

    // Counts the changes to what the store holds (a new value written, a key deleted, everything
    // deleted): while it stays the same, every entry holds what it held, so a component that
    // writes its keys every frame may leave out a write of what it wrote before.
    virtual std::uint64_t changes() const = 0;
};

}  // namespace sg
