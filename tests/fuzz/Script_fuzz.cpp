// A script file as --script reads it. A bad line is a ScriptError; anything else escaping, or a
// sanitizer report, is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        sg::Script script = sg::parse_script(std::string(reinterpret_cast<const char*>(data), size));
        // the cursor hands every action out in order, whatever times the lines hold
        sg::ScriptCursor cursor(script);
        for (std::uint64_t frames = 0; frames < 4; ++frames) cursor.take_due(frames * 1000000, 1.0);
    } catch (const sg::ScriptError&) {
    }
    return 0;
}
