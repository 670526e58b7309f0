#pragma once
// The world written out as JSON, for tests and for looking into a headless run
// (`spireguard --headless --dump FILE`, or the script's `dump FILE`):
//
//   {
//     "scene": 0,                    the active scene number
//     "frame": 120,                  frames run so far
//     "time": 1.5,                   game clock in seconds (stands still at speed 0)
//     "speed": 1,                    game speed factor
//     "objects": [                   every scene object, parents before children, in child order
//       {
//         "path": "Canvas/StartBut",
//         "active": true,            shown: its own flag and every parent's are set
//         "tag": "",
//         "position": [x, y, z],     world position
//         "screen_rect": [l, b, w, h],  a shown control's rectangle, or the tap area of a shown
//                                    scene object a player taps (build spot, tower, dropped item)
//                                    as the current camera sees it, in window pixels; else absent
//         "components": {
//           "Button": {"interactable": true, ...},   every field, as a scene file writes it,
//           "Light": {...}, "Light#2": {...}         except that a reference to an object reads
//         }                                          as its path (or null)
//       }
//     ]
//   }
//
// Numbers that came from floats are written in their shortest form (0.1, not 0.10000000149).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/fields.h"

namespace sg {

class World;
class Camera;
class Object;

// The screen rectangle [left, bottom, width, height] that a tap on this object must land in: its
// collider's bounds seen through the camera. None for an object a player does not tap, a hidden
// one, or one partly behind the camera.
std::optional<std::array<float, 4>> tap_area_on_screen(const Object& object, const Camera* camera);

Json dump_world(World& world, std::uint64_t frame);

// Writes the dump with 2-space indentation; false if the file cannot be written.
bool write_dump(const Json& dump, const std::filesystem::path& file);

}  // namespace sg
