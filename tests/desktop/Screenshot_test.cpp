// The real binary draws the menu and a battle offscreen and saves the pictures; the checks read
// them the way a player looks: the buttons have their colours where the layout puts them, the
// title has letters, the enemies are drawn where the camera says they stand.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game_registry.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace sg::desktop {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // x, y in pixels from the bottom-left, as the engine counts them
    glm::ivec3 at(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

Picture load_png(const fs::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return picture;
    picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

glm::ivec3 eight_bit(vec4 colour) { return glm::ivec3(glm::round(vec3(colour) * 255.0f)); }

int difference(glm::ivec3 a, glm::ivec3 b) {
    const glm::ivec3 d = glm::abs(a - b);
    return d.x + d.y + d.z;
}

// Runs the game in scratch folder; the pictures and dumps land there.
class Screenshots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("spireguard-screens-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Returns the exit code; `environment` goes before the command (e.g. "env -u DISPLAY").
    static int run(const std::string& flags, const std::string& script = "", const std::string& environment = "") {
        std::string command = "cd '" + dir_.string() + "' && " + environment + " '" SPIREGUARD_BINARY "' --memory-store " + flags;
        if (!script.empty()) {
            std::ofstream(dir_ / "script.txt") << script;
            command += " --script script.txt";
        }
        command += " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        std::ifstream err(dir_ / "err.txt");
        std::stringstream text;
        text << err.rdbuf();
        errors_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // One picture per run, made once for the whole suite.
    static const Picture& picture(const std::string& name, const std::string& flags, const std::string& script = "") {
        static std::map<std::string, Picture> made;
        auto found = made.find(name);
        if (found != made.end()) return found->second;
        const int code = run(flags + " --screenshot " + name + ".png", script);
        EXPECT_EQ(code, 0) << errors_;
        return made[name] = load_png(dir_ / (name + ".png"));
    }

    static fs::path dir_;
    static std::string errors_;
};

fs::path Screenshots::dir_;
std::string Screenshots::errors_;

// The scene as the binary lays it out at 1280 x 720, loaded here without a window.
struct Layout {
    explicit Layout(int scene) {
        options.memory_store = true;
        options.messages = &messages;
        options.screen_size = vec2(1280, 720);
        engine = std::make_unique<Engine>(options, register_game_components);
        engine->start(scene);
        engine->frame();
    }
    std::pair<glm::ivec2, glm::ivec2> bounds(const std::string& path) {
        Object* object = engine->world().find(path);
        EXPECT_NE(object, nullptr) << path;
        vec2 low{0}, high{0};
        if (object) object->get<ScreenRect>()->screen_bounds(low, high);
        return {glm::ivec2(glm::ceil(low)), glm::ivec2(glm::floor(high)) - 1};
    }
    std::ostringstream messages;
    EngineOptions options;
    std::unique_ptr<Engine> engine;
};

// The share of a rectangle's pixels within a small distance of a colour.
double share_near(const Picture& picture, std::pair<glm::ivec2, glm::ivec2> box, glm::ivec3 colour, int tolerance) {
    int near = 0, all = 0;
    for (int y = box.first.y; y <= box.second.y; ++y)
        for (int x = box.first.x; x <= box.second.x; ++x, ++all)
            if (difference(picture.at(x, y), colour) <= tolerance) ++near;
    return all ? static_cast<double>(near) / all : 0;
}

TEST_F(Screenshots, ButtonsShowTheirColourWhereTheLayoutPutsThem) {
    struct Case {
        int scene;
        std::string button;
    };
    for (const Case& c : {Case{0, "Canvas/Main Screen/Play"}, Case{0, "Canvas/Main Screen/Quit"}, Case{1, "Canvas/StartBut"},
                          Case{1, "Canvas/PauseBut"}}) {
        const Picture& shot = picture("scene" + std::to_string(c.scene), "--scene " + std::to_string(c.scene) + " --frames 3");
        ASSERT_EQ(shot.width, 1280);
        ASSERT_EQ(shot.height, 720);
        Layout layout(c.scene);
        Object* button = layout.engine->world().find(c.button);
        const vec4 colour = button->get<Image>()->color * button->get<Button>()->normal_color;
        // the label covers some of it; most of the rectangle is the button's own colour
        EXPECT_GT(share_near(shot, layout.bounds(c.button), eight_bit(colour), 6), 0.6) << c.button;
    }
}

TEST_F(Screenshots, TheMenuTitleHasLettersOverTheBattlefield) {
    const Picture& shot = picture("scene0", "--scene 0 --frames 3");
    Layout layout(0);
    const auto title = layout.bounds("Canvas/Main Screen/Title");
    // the letters are drawn in the label's colour, and between them the menu's view of the field shows
    const glm::ivec3 ink = eight_bit(layout.engine->world().find("Canvas/Main Screen/Title")->get<Label>()->color);
    const double lettered = share_near(shot, title, ink, 30);
    EXPECT_GT(lettered, 0.02) << "the title's rectangle is empty";
    EXPECT_LT(lettered, 0.7) << "the title's rectangle is filled, not lettered";
}

TEST_F(Screenshots, EnemiesMidWaveAreDrawnWhereTheCameraProjectsThem) {
    const std::string script = "0.5 press Canvas/StartBut\n";
    const Picture& before = picture("scene1", "--scene 1 --frames 3");
    const Picture& mid_wave = picture("wave", "--scene 1 --seconds 7 --dump wave.json", script);
    ASSERT_EQ(mid_wave.width, 1280);
    std::ifstream in(dir_ / "wave.json");
    const Json dump = Json::parse(in);

    Layout layout(1);
    Camera* camera = layout.engine->world().current_camera();
    ASSERT_NE(camera, nullptr);
    // the picture's camera is the one loaded here: it has not moved
    for (const Json& object : dump["objects"])
        if (object["path"] == camera->object().path()) {
            const vec3 at(object["position"][0].get<float>(), object["position"][1].get<float>(), object["position"][2].get<float>());
            ASSERT_LT(glm::distance(at, camera->object().position()), 1e-3f) << "the battle's camera moved";
        }

    int enemies = 0;
    for (const Json& object : dump["objects"]) {
        if (object["tag"] != "Enemy" || !object["active"].get<bool>()) continue;
        const vec3 feet(object["position"][0].get<float>(), object["position"][1].get<float>(), object["position"][2].get<float>());
        const vec3 screen = camera->world_to_screen(feet + vec3(0, 0.3f, 0));  // the body's middle
        if (screen.z <= 0 || screen.x < 2 || screen.y < 2 || screen.x > 1277 || screen.y > 717) continue;
        ++enemies;
        // something is drawn there that the field before the wave did not have
        int changed = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = static_cast<int>(screen.x) + dx, y = static_cast<int>(screen.y) + dy;
                if (difference(mid_wave.at(x, y), before.at(x, y)) > 60 &&
                    difference(mid_wave.at(x, y), eight_bit(camera->background)) > 30)
                    ++changed;
            }
        EXPECT_GE(changed, 8) << object["path"] << " at " << screen.x << "," << screen.y;
    }
    EXPECT_GE(enemies, 2) << "no enemy on screen mid-wave";
}

TEST_F(Screenshots, WithoutADisplayAWindowedRunSaysSoAndStops) {
    const int code = run("--scene 0 --frames 1", "", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(errors_,
              "spireguard: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run with "
              "--headless, or give --screenshot FILE to draw offscreen\n");
}

TEST_F(Screenshots, WithoutADisplayAScreenshotIsDrawnOffscreen) {
    const int code = run("--scene 0 --frames 1 --size 800x480 --screenshot small.png", "",
                         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    ASSERT_EQ(code, 0) << errors_;
    const Picture shot = load_png(dir_ / "small.png");
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 480);
}

}  // namespace
}  // namespace sg::desktop
