#pragma once
// The few values that are configuration rather than scene content (contact addresses, ad unit
// identifiers). They come from assets/settings.json, where each is documented with its default,
// and may be overridden by the player's own settings file.
#include <string>
#include <string_view>

namespace sg {

class Settings {
public:
    virtual ~Settings() = default;
    // The value of a setting, or `fallback` when it is not set.
    virtual std::string text(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual bool flag(std::string_view key, bool fallback = false) const = 0;
};

}  // namespace sg
