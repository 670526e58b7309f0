#include "app/Dump.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/TapArea.h"
#include "engine/World.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace sg {

namespace {

// Component fields hold floats, which widen to doubles with noise digits; a double that is
// exactly a float is printed as the shortest decimal of that float, so dumps read and diff well.
void tidy_floats(Json& value) {
    if (value.is_structured()) {
        for (Json& item : value) tidy_floats(item);
        return;
    }
    if (!value.is_number_float()) return;
    double wide = value.get<double>();
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) return;
    auto narrow = static_cast<float>(wide);
    if (static_cast<double>(narrow) != wide) return;
    // the fewest digits that read back as the same float (what a shortest to_chars writes; the
    // browser build's standard library has no floating-point to_chars)
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, wide);
        if (std::strtof(text, nullptr) == narrow) break;
    }
    value = std::strtod(text, nullptr);
}

Json rect_json(vec2 low, vec2 high) { return Json::array({low.x, low.y, high.x - low.x, high.y - low.y}); }

}  // namespace

std::optional<std::array<float, 4>> tap_area_on_screen(const Object& object, const Camera* camera) {
    vec2 low, high;
    if (!camera || !tap_area_on_screen(object, *camera, low, high)) return std::nullopt;
    return std::array<float, 4>{low.x, low.y, high.x - low.x, high.y - low.y};
}

namespace {

Json dump_object(const Object& object, const Camera* camera) {
    vec3 position = object.position();
    Json components = Json::object();
    std::unordered_map<std::string, int> seen;
    for (const auto& component : object.components()) {
        const TypeInfo& type = component->type();
        int count = ++seen[type.name];
        Json fields = Json::object();
        for (const FieldInfo& field : type.fields) fields[field.name] = field.save(*component);
        components[count == 1 ? type.name : type.name + "#" + std::to_string(count)] = std::move(fields);
    }
    Json dumped{{"path", object.path()},
                {"active", object.active()},
                {"tag", object.tag()},
                {"position", Json::array({position.x, position.y, position.z})},
                {"components", std::move(components)}};
    if (const ScreenRect* rect = object.get<ScreenRect>(); rect && object.active()) {
        vec2 low, high;
        rect->screen_bounds(low, high);
        dumped["screen_rect"] = rect_json(low, high);
    } else if (auto area = tap_area_on_screen(object, camera)) {
        dumped["screen_rect"] = Json::array({(*area)[0], (*area)[1], (*area)[2], (*area)[3]});
    }
    return dumped;
}

}  // namespace

Json dump_world(World& world, std::uint64_t frame) {
    Json objects = Json::array();
    const Camera* camera = world.current_camera();
    for (const Object* object : world.scene_objects()) objects.push_back(dump_object(*object, camera));
    tidy_floats(objects);
    Json speed = world.time().speed();
    tidy_floats(speed);
    return Json{{"scene", world.active_scene()},
                {"frame", frame},
                {"time", world.time().clock()},
                {"speed", std::move(speed)},
                {"objects", std::move(objects)}};
}

bool write_dump(const Json& dump, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // a name that is not valid UTF-8 must not cost the whole dump
    out << dump.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace sg
