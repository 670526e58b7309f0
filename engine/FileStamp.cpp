/*
 * Breaks a moment into calendar parts, in UTC or local time, and writes them from year to second.
 */
#include "engine/FileStamp.h"

namespace sg {

std::string file_stamp(std::time_t when, StampClock clock) {
    std::tm parts{};
    if (clock == StampClock::utc) gmtime_r(&when, &parts);
    else localtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace sg
