#include "web/TestHooks.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "app/Dump.h"
#include "engine/Engine.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "render/Gl.h"

namespace sg::web {

namespace {

Engine* hooked_engine = nullptr;
const frontend::WindowSize* hooked_size = nullptr;
bool probe_asked = false;
std::string answer;

}  // namespace

void set_hooks(Engine* engine, const frontend::WindowSize* size) {
    hooked_engine = engine;
    hooked_size = size;
}

void take_probe_if_asked(const frontend::WindowSize& size) {
    if (!probe_asked) return;
    probe_asked = false;
    // read right after drawing, before the browser shows (and may clear) the picture
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size.pixel_width) * size.pixel_height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.pixel_width, size.pixel_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // (the object in parentheses: a bare comma would split the macro's code)
    EM_ASM({ Module['spireguardProbe'] = ({width: $0, height: $1, rgba: HEAPU8.slice($2, $2 + $0 * $1 * 4)}); },
           size.pixel_width, size.pixel_height, rgba.data());
}

}  // namespace sg::web

extern "C" {

// The scene as the headless runner's --dump writes it.
EMSCRIPTEN_KEEPALIVE const char* spireguard_dump() {
    using namespace sg::web;
    if (!hooked_engine) return "";
    answer = sg::dump_world(hooked_engine->world(), hooked_engine->frames()).dump();
    return answer.c_str();
}

// Where a shown object is on the page, in CSS pixels from the top-left: a screen control's centre,
// or a scene object's position through the current camera. "" for an object not shown.
EMSCRIPTEN_KEEPALIVE const char* spireguard_where(const char* path) {
    using namespace sg::web;
    answer.clear();
    if (!hooked_engine || !hooked_size || hooked_size->pixel_width <= 0) return "";
    sg::World& world = hooked_engine->world();
    sg::Object* object = world.find(path);
    if (!object) return "";
    sg::vec2 pixel;
    if (const auto* rect = object->get<sg::ScreenRect>()) {
        sg::vec2 low, high;
        rect->screen_bounds(low, high);
        pixel = (low + high) * 0.5f;
    } else if (const sg::Camera* camera = world.current_camera()) {
        const sg::vec3 on_screen = camera->world_to_screen(object->position());
        if (on_screen.z <= 0) return "";
        pixel = sg::vec2(on_screen);
    } else {
        return "";
    }
    const float to_css_x = static_cast<float>(hooked_size->width) / static_cast<float>(hooked_size->pixel_width);
    const float to_css_y = static_cast<float>(hooked_size->height) / static_cast<float>(hooked_size->pixel_height);
    answer = "{\"x\":" + std::to_string(pixel.x * to_css_x) + ",\"y\":" +
             std::to_string((static_cast<float>(hooked_size->pixel_height) - pixel.y) * to_css_y) + "}";
    return answer.c_str();
}

// The camera the scene is shown through: its object's path, world position and forward direction.
EMSCRIPTEN_KEEPALIVE const char* spireguard_camera() {
    using namespace sg::web;
    answer.clear();
    const sg::Camera* camera = hooked_engine ? hooked_engine->world().current_camera() : nullptr;
    if (!camera) return "";
    const sg::Object& object = camera->object();
    const sg::vec3 at = object.position();
    const sg::vec3 forward = object.forward();
    answer = sg::Json{{"path", object.path()},
                      {"position", {at.x, at.y, at.z}},
                      {"forward", {forward.x, forward.y, forward.z}}}
                 .dump();
    return answer.c_str();
}

// Asks for the next drawn frame to be read back into Module.spireguardProbe.
EMSCRIPTEN_KEEPALIVE void spireguard_probe() { sg::web::probe_asked = true; }

}
