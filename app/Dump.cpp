#include "app/Dump.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/World.h"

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
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, narrow);
    double shortest = wide;
    std::from_chars(text, written.ptr, shortest);
    value = shortest;
}

Json dump_object(const Object& object) {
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
    return Json{{"path", object.path()},
                {"active", object.active()},
                {"tag", object.tag()},
                {"position", Json::array({position.x, position.y, position.z})},
                {"components", std::move(components)}};
}

}  // namespace

Json dump_world(World& world, std::uint64_t frame) {
    Json objects = Json::array();
    for (const Object* object : world.scene_objects()) objects.push_back(dump_object(*object));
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
