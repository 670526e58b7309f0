// Every screen of the game at every landscape phone shape from 4:3 to 21:9, walked as a player
// walks them: what can be tapped is whole under the finger, large enough for it, clear of the other
// controls and of the build spots; every text fits its control; a pop-up that tells the player
// something covers nothing else that is drawn. One walk per scene: at each screen the window takes
// every shape in turn and the layout is checked there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Dump.h"
#include "enemies/TowerHealth.h"
#include "engine/World.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "render/TextRaster.h"
#include "tests/e2e/InProcessBattle.h"
#include "tutorial/Tutorial.h"

namespace sg::e2e {
namespace {

const vec2 kShapes[] = {{800, 600},  {1024, 768},  {1280, 720}, {1600, 720},
                        {2400, 1080}, {2560, 1080}, {3200, 1440}};

// 7 mm on a 6.5-inch 20:9 phone, whose short side (1080 pixels, 480 canvas units) is 67.75 mm.
constexpr float kSmallestTarget = 7.0f / 67.75f * 480;

struct Box {
    vec2 low, high;
    vec2 size() const { return high - low; }
    bool holds(vec2 p) const { return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y; }
    bool inside(const Box& outer, float slack = 0.5f) const {
        return low.x >= outer.low.x - slack && low.y >= outer.low.y - slack && high.x <= outer.high.x + slack &&
               high.y <= outer.high.y + slack;
    }
    bool meets(const Box& other) const {
        return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
    }
};

Box box_of(const ScreenRect& rect) {
    Box box;
    rect.screen_bounds(box.low, box.high);
    return box;
}

std::string text_of(vec2 size) {
    std::ostringstream out;
    out << static_cast<int>(size.x) << "x" << static_cast<int>(size.y);
    return out.str();
}

const Canvas* canvas_of(const Object& object) {
    for (const Object* at = &object; at; at = at->parent())
        if (const Canvas* canvas = at->get<Canvas>()) return canvas;
    return nullptr;
}

Button* button_of(Object* object) {
    for (; object; object = object->parent())
        if (Button* button = object->get<Button>()) return button;
    return nullptr;
}

// Drawn on the screen: a picture or a text that can be seen.
bool draws(const Object& object) {
    for (const auto& component : object.components()) {
        if (auto* label = dynamic_cast<const Label*>(component.get())) {
            if (!label->text.empty() && label->color.w > 0.01f) return true;
        } else if (auto* graphic = dynamic_cast<const Graphic*>(component.get()); graphic && graphic->color.w > 0.01f) {
            return true;
        }
    }
    return false;
}

bool within(const Object& object, const Object& ancestor) {
    for (const Object* at = &object; at; at = at->parent())
        if (at == &ancestor) return true;
    return false;
}

bool catches_pointer(const Object& object) {
    for (const auto& component : object.components())
        if (auto* graphic = dynamic_cast<const Graphic*>(component.get()); graphic && graphic->raycast_target)
            return true;
    return false;
}

// Points spread over the middle of a rectangle, where a finger aims.
std::vector<vec2> aim_points(const Box& box, int across) {
    std::vector<vec2> points;
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < across; ++j)
            points.push_back(box.low + box.size() * vec2((i + 0.5f) / across, (j + 0.5f) / across));
    return points;
}

class LayoutCheck {
public:
    LayoutCheck() : font_(render::default_font_file()) {}
    bool font_loaded() const { return font_.loaded(); }

    // Every fault of what is shown now, each a line naming the objects.
    std::vector<std::string> faults(World& world) {
        faults_.clear();
        world_ = &world;
        window_ = Box{vec2(0), world.size()};
        // the build spots are kept clear as the battle's own camera frames them; the follow and
        // free-look cameras are for watching, wherever they happen to look
        const Camera* camera = world.current_camera();
        const bool framed_by_battle_camera = camera && camera->object().path() == "Cameras/Camera (0)";
        for (Object* object : world.scene_objects()) {
            if (!object->active()) continue;
            if (object->get<Button>() && object->get<ScreenRect>()) check_button(*object);
            if (const Label* label = object->get<Label>(); label && !label->text.empty() && object->get<ScreenRect>())
                check_text(*object, *label);
            if (is_pop_up(*object)) check_pop_up(world, *object);
            if (object->get<ScreenRect>() || !framed_by_battle_camera) continue;
            if (auto area = tap_area_on_screen(*object, world.current_camera()))
                check_tap_area(*object, Box{vec2((*area)[0], (*area)[1]), vec2((*area)[0] + (*area)[2], (*area)[1] + (*area)[3])});
        }
        return faults_;
    }

private:
    // A control that covers the whole window is a modal panel's backdrop: what it covers is meant
    // to take no taps.
    bool is_backdrop(const Object* object) const {
        const ScreenRect* rect = object ? object->get<ScreenRect>() : nullptr;
        return rect && window_.inside(box_of(*rect), 1.0f) && box_of(*rect).size().x >= window_.size().x - 1 &&
               box_of(*rect).size().y >= window_.size().y - 1;
    }

    // The modal panel whose backdrop, or whose own controls, took a tap aimed at `aimed`; null when
    // no panel stands between the tap and `aimed`.
    const Object* modal_over(const Object* hit, const Object& aimed) const {
        for (const Object* at = hit; at; at = at->parent())
            if (is_backdrop(at)) {
                for (const Object* up = aimed.parent(); up; up = up->parent())
                    if (up == at) return nullptr;  // a control of that very panel
                return at;
            }
        return nullptr;
    }

    // A pop-up tells and takes no taps: a panel whose picture lets taps through, holding a text.
    static bool is_pop_up(const Object& object) {
        const Image* image = object.get<Image>();
        if (!image || image->raycast_target || image->color.w <= 0.01f || !object.get<ScreenRect>()) return false;
        for (const Object* child : object.children())
            if (child->active() && child->get<Label>() && !child->get<Label>()->text.empty()) return true;
        return false;
    }

    // Nothing else that is drawn lies under a pop-up, where the pop-up would hide it or be read
    // through it: no control, no panel, no text. A modal backdrop over the whole screen may dim it.
    void check_pop_up(World& world, const Object& pop_up) {
        const Box box = box_of(*pop_up.get<ScreenRect>());
        if (!box.meets(window_)) return;
        if (!box.inside(window_)) fault(pop_up.path() + " reaches past the edge of the screen");
        for (Object* other : world.scene_objects()) {
            if (!other->active() || !other->get<ScreenRect>() || within(*other, pop_up) || within(pop_up, *other)) continue;
            if (is_backdrop(other) || !draws(*other)) continue;
            const Box theirs = box_of(*other->get<ScreenRect>());
            // a hair of contact is not covering
            const Box inner{box.low + vec2(0.5f), box.high - vec2(0.5f)};
            if (theirs.meets(window_) && inner.meets(theirs)) fault(pop_up.path() + " covers " + other->path());
        }
    }

    void check_button(Object& object) {
        const Box box = box_of(*object.get<ScreenRect>());
        if (!box.meets(window_)) return;  // slid out of sight
        if (!box.inside(window_)) fault(object.path() + " reaches past the edge of the screen");
        if (const Canvas* canvas = canvas_of(object)) {
            const vec2 units = box.size() / canvas->scale_factor();
            if (std::min(units.x, units.y) < kSmallestTarget)
                fault(object.path() + " is " + text_of(units) + " units, smaller than a fingertip");
        }
        int behind_backdrop = 0;
        std::set<std::string> over;
        const std::vector<vec2> points = aim_points(box, 5);
        for (vec2 point : points) {
            Object* hit = world_->control_at(point);
            if (button_of(hit) == object.get<Button>()) continue;
            if (modal_over(hit, object)) ++behind_backdrop;
            else over.insert(hit ? hit->path() : "nothing (it takes no taps)");
        }
        if (behind_backdrop == static_cast<int>(points.size())) return;  // behind a modal panel
        // wholly under one button of the very same rectangle: one control drawn twice (the
        // tutorial's heal button stands over the regular one while it runs)
        if (over.size() == 1 && behind_backdrop == 0)
            if (Object* other = world_->find(*over.begin()); other && other->get<ScreenRect>()) {
                const Box theirs = box_of(*other->get<ScreenRect>());
                if (glm::all(glm::lessThan(glm::abs(theirs.low - box.low), vec2(0.5f))) &&
                    glm::all(glm::lessThan(glm::abs(theirs.high - box.high), vec2(0.5f))))
                    return;
            }
        if (behind_backdrop > 0) over.insert("a modal panel's backdrop");
        for (const std::string& other : over) fault(object.path() + " is partly under " + other);
    }

    // A scene object is tapped within a fingertip's reach of its tap area: that larger area must be
    // large enough for a finger, clear of the controls, and its middle must go to that object, not
    // to a neighbour whose own reach overlaps it.
    void check_tap_area(Object& object, const Box& area) {
        const float reach = world_->finger_reach();
        const Box reached{area.low - vec2(reach), area.high + vec2(reach)};
        if (const Object* root = world_->find("Canvas"); root && root->get<Canvas>()) {
            const vec2 units = reached.size() / root->get<Canvas>()->scale_factor();
            if (std::min(units.x, units.y) < kSmallestTarget)
                fault(object.path() + " (tapped in the scene) is " + text_of(units) +
                      " units with a finger's reach, smaller than a fingertip");
        }
        int behind_backdrop = 0;
        std::set<std::string> over;
        const std::vector<vec2> points = aim_points(reached, 3);
        for (vec2 point : points) {
            if (!window_.holds(point)) {
                over.insert("the edge of the screen");
                continue;
            }
            Object* hit = world_->control_at(point);
            if (!hit) continue;
            if (modal_over(hit, object)) ++behind_backdrop;
            else over.insert(hit->path());
        }
        if (behind_backdrop == static_cast<int>(points.size())) return;
        for (const std::string& other : over) fault(object.path() + " (tapped in the scene) is partly under " + other);
        // what stands on the object (a tower on its spot) is what the finger touches there
        const vec2 centre = (area.low + area.high) * 0.5f;
        const Object* taken = world_->scene_object_at(centre);
        RaycastHit hit;
        const bool stands_in_front = taken && taken != &object &&
                                     world_->physics().raycast(world_->current_camera()->screen_point_to_ray(centre), hit) &&
                                     hit.object == taken;
        if (taken != &object && !stands_in_front)
            fault(object.path() + " (tapped in the scene) gives its middle to " + (taken ? taken->path() : "nothing"));
    }

    // The text as the front end draws it: at the label's size on the screen, broken between words to
    // the label's width. It fits when no word is wider than the label, its lines are no taller, and
    // the label lies inside the control it belongs to.
    void check_text(Object& object, const Label& label) {
        if (!font_.loaded()) return;
        const Box box = box_of(*object.get<ScreenRect>());
        if (!box.meets(window_)) return;
        const int pixels = static_cast<int>(std::lround(label.font_size * std::abs(object.lossy_scale().y)));
        const int wrap = std::max(1, static_cast<int>(std::lround(box.size().x)));
        const std::vector<std::string_view> lines = font_.lines(label.text, pixels, wrap);
        float widest = 0;
        for (std::string_view line : lines) widest = std::max(widest, font_.line_width(line, pixels));
        std::size_t words = 0;
        for (std::size_t at = 0; at < label.text.size();) {
            const std::size_t start = label.text.find_first_not_of(" \n", at);
            if (start == std::string::npos) break;
            const std::size_t end = std::min(label.text.find_first_of(" \n", start), label.text.size());
            ++words;
            if (font_.line_width(std::string_view(label.text).substr(start, end - start), pixels) > wrap + 0.5f) {
                fault(object.path() + ": \"" + label.text + "\" is wider than its " + std::to_string(wrap) + " pixels");
                return;
            }
            at = end;
        }
        const float height = static_cast<float>(font_.line_height(pixels) * static_cast<int>(lines.size()));
        if (height > box.size().y + 1)
            fault(object.path() + ": \"" + label.text + "\" needs " + std::to_string(lines.size()) + " lines, " +
                  std::to_string(static_cast<int>(height)) + " pixels of " + std::to_string(static_cast<int>(box.size().y)));
        for (const Object* at = object.parent(); at; at = at->parent()) {
            const ScreenRect* rect = at->get<ScreenRect>();
            if (!rect || !catches_pointer(*at) || is_backdrop(at)) continue;
            // the text's own extent, as the label aligns it
            const vec2 centre = (box.low + box.high) * 0.5f;
            Box text{vec2(centre.x - widest / 2, centre.y - height / 2), vec2(centre.x + widest / 2, centre.y + height / 2)};
            if (label.alignment == "left") text = Box{vec2(box.low.x, text.low.y), vec2(box.low.x + widest, text.high.y)};
            if (label.alignment == "right") text = Box{vec2(box.high.x - widest, text.low.y), vec2(box.high.x, text.high.y)};
            if (!text.inside(box_of(*rect), 1.0f))
                fault(object.path() + ": \"" + label.text + "\" spills out of " + at->path());
            break;
        }
    }

    void fault(const std::string& line) { faults_.push_back(line); }

    render::Font font_;
    World* world_ = nullptr;
    Box window_;
    std::vector<std::string> faults_;
};

// A run of one scene with the layout checked at every shape whenever the walk says so.
struct Walk {
    Walk(const std::string& label, int scene, InProcessBattle::Player player, int home_health = 100) : folder(label) {
        options.store_path = folder.save();
        options.messages = &messages;
        options.seed = 5;
        options.screen_size = vec2(2400, 1080);
        engine = std::make_unique<Engine>(options, register_game_components);
        if (player == InProcessBattle::Player::returning) engine->store().set_int("Tutorial", 1);
        engine->store().set_int("TowerHealth", home_health);
        engine->start(scene);
        engine->frame();
    }
    World& world() { return engine->world(); }
    void run_seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine->frame();
    }
    // A tap, and time for what it opens to slide into place.
    void tap(const std::string& path, float then = 0.5f) {
        Object* target = world().find(path);
        ASSERT_NE(target, nullptr) << path << " is shown";
        world().tap(*target);
        engine->frame();
        run_seconds(then);
    }
    // Where the arrow's tip is when it rests (the bounce only lowers it from there): the holder's
    // point, the tutorial's rest position, and half the arrow's length along where it points.
    std::optional<vec2> arrow_tip() {
        Object* arrow = world().find("Canvas/Tutorial/ArrowHolder/Arrow");
        Object* manager = world().find("TutorialManager");
        if (!arrow || !manager) return std::nullopt;
        const Canvas* canvas = canvas_of(*arrow);
        const float scale = canvas ? canvas->scale_factor() : 1;
        const vec2 rest = manager->get<Tutorial>()->pos;
        const vec3 right = arrow->right();
        const float turn = std::atan2(right.y, right.x);
        const vec2 half_length(0, -arrow->get<ScreenRect>()->rect_size().y * 0.5f * scale);  // the picture points down
        const vec2 along(std::cos(turn) * half_length.x - std::sin(turn) * half_length.y,
                         std::sin(turn) * half_length.x + std::cos(turn) * half_length.y);
        return vec2(arrow->parent()->position()) + rest * scale + along;
    }
    // The rectangle a tap on this object must land in: a control's own, a scene object's tap area.
    std::optional<Box> tap_box(const std::string& path) {
        Object* target = world().find(path);
        if (!target) return std::nullopt;
        if (const ScreenRect* rect = target->get<ScreenRect>()) return box_of(*rect);
        auto area = tap_area_on_screen(*target, world().current_camera());
        if (!area) return std::nullopt;
        return Box{vec2((*area)[0], (*area)[1]), vec2((*area)[0] + (*area)[2], (*area)[1] + (*area)[3])};
    }

    std::vector<const Object*> shown_pop_ups() {
        std::vector<const Object*> shown;
        if (Object* tutorial = world().find("Canvas/Tutorial"))
            for (const Object* child : tutorial->children())
                if (child->active() && child->get<ScreenRect>() && child->name().rfind("PopUp", 0) == 0) shown.push_back(child);
        return shown;
    }

    // The layout of this screen at every shape; during the tutorial, also that its arrow points at
    // `arrow_on`, what the step's pop-up names.
    void check(const std::string& screen, const std::string& arrow_on = "") {
        std::vector<std::pair<std::string, std::string>> found;  // fault, the shapes it shows at
        for (vec2 shape : kShapes) {
            world().set_screen_size(shape);
            // the tutorial's arrow follows the screen's shape on the next frame, and its pop-up
            // the arrow on the frame after
            if (!arrow_on.empty() || !shown_pop_ups().empty()) {
                engine->frame();
                engine->frame();
            }
            std::vector<std::string> faults = layout.faults(world());
            if (!arrow_on.empty()) {
                const std::optional<vec2> tip = arrow_tip();
                const std::optional<Box> target = tap_box(arrow_on);
                if (!tip) faults.push_back("the arrow is not shown");
                else if (!target) faults.push_back(arrow_on + " is not there for the arrow to point at");
                else if (!target->holds(*tip)) faults.push_back("the arrow points beside " + arrow_on);
                if (target)
                    for (const Object* pop_up : shown_pop_ups())
                        if (box_of(*pop_up->get<ScreenRect>()).meets(*target))
                            faults.push_back(pop_up->path() + " hides " + arrow_on + ", which it names");
            }
            for (const std::string& line : faults) {
                auto same = std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == line; });
                if (same == found.end()) found.emplace_back(line, text_of(shape));
                else same->second += " " + text_of(shape);
            }
        }
        world().set_screen_size(options.screen_size);
        for (const auto& [line, shapes] : found) report += screen + ": " + line + " (at " + shapes + ")\n";
    }

    SaveFolder folder;
    std::ostringstream messages;
    EngineOptions options;
    std::unique_ptr<Engine> engine;
    LayoutCheck layout;
    std::string report;
};

TEST(Layout, TheTextsAreMeasuredWithTheFontTheyAreDrawnWith) {
    ASSERT_TRUE(LayoutCheck().font_loaded()) << render::default_font_file();
}

TEST(Layout, TheMenuItsContactPageAndTheLoadingScreenFitEveryShape) {
    Walk walk("layout-menu", 0, InProcessBattle::Player::returning);
    walk.check("the main menu");
    walk.tap("Canvas/Main Screen/Contact");
    walk.check("the contact page");
    walk.tap("Canvas/Contact/Back");
    walk.tap("Canvas/Main Screen/Reset");
    walk.check("the reset question");
    walk.tap("Canvas/Main Screen/ResetQuestion/Box/Keep");
    walk.tap("Canvas/Main Screen/Play", 0);
    walk.check("the loading screen");
    EXPECT_EQ(walk.report, "");
}

TEST(Layout, EveryScreenOfTheBattleFitsEveryShape) {
    Walk walk("layout-battle", 1, InProcessBattle::Player::returning);
    walk.check("the battle before a wave");
    walk.tap("Place/yol (184)");
    walk.check("a build spot chosen");
    walk.tap("Canvas/ShopPanel/Normal");
    walk.tap("AllTowers/yol (184)");
    walk.check("the tower panel");
    walk.tap("Canvas/SlotOpener");
    walk.check("the inventory bar open");
    walk.tap("Canvas/CraftBut");
    walk.check("the craft panel");
    walk.tap("Canvas/ItemCraft/Close");
    walk.tap("Canvas/PauseBut");
    walk.check("the pause menu");
    walk.tap("Canvas/PauseMenu/Resume");
    walk.tap("Canvas/StartBut");
    walk.run_seconds(3);
    walk.check("the battle during a wave");
    EXPECT_EQ(walk.report, "");
}

TEST(Layout, TheGameOverFitsEveryShape) {
    Walk walk("layout-lost", 1, InProcessBattle::Player::returning, 10);  // one arrival from the end
    walk.tap("Canvas/StartBut");
    for (int i = 0; i < 120 * 60 && !walk.world().find("Canvas/GameOver"); ++i) walk.engine->frame();
    ASSERT_TRUE(walk.world().find("Canvas/GameOver")) << "the home tower has fallen";
    walk.run_seconds(0.5f);
    walk.check("the game over");
    EXPECT_EQ(walk.report, "");
}

TEST(Layout, EveryStepOfTheTutorialFitsEveryShapeAndItsArrowPointsAtWhatThePopUpNames) {
    Walk walk("layout-tutorial", 1, InProcessBattle::Player::new_one);
    auto step = [&](const std::string& name, const std::string& target) { walk.check("tutorial step " + name, target); };
    step("-1", "Place/yol (184)");
    walk.tap("Place/yol (184)");
    step("0", "Canvas/ShopPanel/Normal");
    walk.tap("Canvas/ShopPanel/Normal");
    step("1", "Canvas/StartBut");
    walk.tap("Canvas/StartBut");
    step("2", "Canvas/ShopPanel/RawImage (5)");
    walk.tap("Canvas/ShopPanel/RawImage (5)");
    step("3", "Canvas/CamBut");
    walk.tap("Canvas/CamBut");
    // the follow camera rides with the tutorial's enemies, so the crate the arrow names may be out
    // of its view: here only the layout is checked, the arrow once back on the battle's camera
    walk.check("tutorial step 4 on the follow camera");
    walk.tap("Canvas/CamBut");  // on through the free-look camera and the showcase
    walk.tap("Canvas/CamBut");
    walk.tap("Canvas/CamBut");
    step("4, back on the battle's camera", "TutorialManager/slow");
    walk.tap("TutorialManager/slow");
    step("5", "TutorialManager/slow (1)");
    walk.tap("TutorialManager/slow (1)");
    step("10", "Canvas/SpeedBut");
    walk.tap("Canvas/SpeedBut");
    walk.tap("Canvas/SpeedBut");
    auto* home = walk.world().find("Finish")->get<TowerHealth>();
    for (int i = 0; i < 120 * 60 && home->towerHealth > 90; ++i) walk.engine->frame();
    walk.run_seconds(0.2f);
    step("6", "Canvas/TowerHealth/HealUp (1)");
    walk.tap("Canvas/TowerHealth/HealUp (1)");
    walk.run_seconds(3);  // the sponsor card stands in for the ad: skipped once it may be
    walk.tap("SponsorCard/Backdrop/Skip");
    step("7", "Canvas/CraftBut");
    walk.tap("Canvas/CraftBut");
    step("8", "Canvas/Slot/Slot0");
    walk.tap("Canvas/Slot/Slot0/ad(Clone)");
    walk.tap("Canvas/Slot/Slot1/critical(Clone)");
    step("8, both items in the panel", "Canvas/ItemCraft/CraftButton");
    walk.tap("Canvas/ItemCraft/CraftButton");
    step("7, the new item made", "Canvas/ItemCraft/Close");
    walk.tap("Canvas/ItemCraft/Close");
    step("9", "AllTowers/yol (184)");
    walk.tap("AllTowers/yol (184)");
    step("9, the tower chosen", "Canvas/Slot/Slot0");
    walk.tap("Canvas/Slot/Slot0/ad+crit(Clone)");
    step("11", "Canvas/ShopPanel/Upgrade");
    EXPECT_EQ(walk.report, "");
}

}  // namespace
}  // namespace sg::e2e
