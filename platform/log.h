#pragma once
// The developer log: lines for the developer, carrying no behaviour.
#include <string_view>

namespace sg {

class Log {
public:
    virtual ~Log() = default;
    virtual void line(std::string_view text) = 0;
};

}  // namespace sg
