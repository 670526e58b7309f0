#pragma once

#include <ctime>
#include <string>

namespace sg {

// Which clock a stamp reads: replays are named in UTC so they sort the same on every machine; a save set aside
// is named in local time, because it is the player who goes looking for it.
enum class StampClock { utc, local };

// A moment written into a file name ("20261224-032727"): it sorts in time order and holds no character a file
// system refuses.
std::string file_stamp(std::time_t when, StampClock clock);

}  // namespace sg
