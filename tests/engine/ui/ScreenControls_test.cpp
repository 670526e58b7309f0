/*
 * Checks a screen UI built in memory: anchored rectangles, canvas scaling, hit tests, button
 * clicks and a few single controls. The fixture holds a fresh World of 800x480 for each test, and
 * its helpers build canvases, then rectangles under them, then graphics on those. Layout tests
 * compare local positions and screen bounds with numbers worked out by hand, first at scale 1 and
 * then after a refit to another screen size. The button tests count calls on a small component,
 * with bindings set directly or loaded from JSON through a stub loader that finds objects by path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/ui/HitTest.h"
#include "platform/fields.h"
#include "platform/ui.h"

namespace {

using sg::Button;
using sg::Canvas;
using sg::Component;
using sg::FieldError;
using sg::FieldLoader;
using sg::Fields;
using sg::Image;
using sg::Json;
using sg::Label;
using sg::Object;
using sg::vec4;
using sg::ScreenRect;
using sg::vec2;
using sg::vec3;
using sg::World;
using sg::WorldServices;

// A component with one operation for buttons to call, counting how often it ran.
class ClickCounter : public Component {
public:
    int clicks = 0;
    // A semicolon follows each text, so a call with an empty text still leaves a mark.
    std::string named;  // the texts the named clicks brought, one after another
    void count() { ++clicks; }
    void count_named(const std::string& name) { named += name + ";"; }

    static const sg::TypeInfo& static_type();
    // The strings given here are what bindings spell after the component name, as in
    // "ClickCounter.CountNamed". Renaming one breaks the bindings in the tests below, even if the
    // C++ method keeps its name.
    static void describe(Fields<ClickCounter>& f) {
        f.field("clicks", &ClickCounter::clicks);
        f.operation("Count", &ClickCounter::count);
        f.operation("CountNamed", &ClickCounter::count_named);
    }
};
SG_COMPONENT(ClickCounter)

constexpr float kTolerance = 1e-3f;

// Compares each axis on its own, so a failure tells which of the two is off; the label tells which
// case of a table it was.
void expect_near(vec2 actual, vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// A screen of exactly the reference resolution, so canvas units are pixels until a test resizes.
class ScreenControls : public ::testing::Test {
protected:
    World world{WorldServices{}, vec2(800, 480)};

    // Fits the canvas to the world's size straight away, so rectangles made under it have an
    // 800x480 parent to anchor in. Tests that want another size refit it or resize the world.
    Canvas& make_canvas(const char* name = "Canvas", int sort_order = 0) {
        Object* object = world.create(name);
        Canvas& canvas = object->add<Canvas>();
        canvas.sort_order = sort_order;
        canvas.fit_to_screen(world.size());
        return canvas;
    }

    // Anchors, pivot and size go in before the position, because the anchored position is an
    // offset from the anchors and yields the right local position only once they are in place.
    // Keep set_anchored_position last.
    ScreenRect& make_rect(Object& parent, const char* name, vec2 anchor_min, vec2 anchor_max, vec2 pivot,
                          vec2 size_delta, vec2 anchored) {
        Object* object = world.create(name, &parent);
        ScreenRect& rect = object->add<ScreenRect>();
        rect.anchor_min = anchor_min;
        rect.anchor_max = anchor_max;
        rect.pivot = pivot;
        rect.size_delta = size_delta;
        rect.set_anchored_position(anchored);
        return rect;
    }

    // A centred control of the given size whose Graphic catches the pointer unless told otherwise.
    template <class G = Image>
    Object& make_control(Object& parent, const char* name, vec2 anchored, vec2 size) {
        // With anchors and pivot all at one half, the position given is the offset from the
        // parent's centre to the control's centre. On the 800x480 canvas an offset of (200, 0)
        // with size 100 covers x 550 to 650 and y 190 to 290.
        ScreenRect& rect = make_rect(parent, name, vec2(0.5f), vec2(0.5f), vec2(0.5f), size, anchored);
        rect.object().add<G>();
        return rect.object();
    }
};

// ---- Anchors ----------------------------------------------------------------------------------

struct AnchorCase {
    const char* what;
    // The size is the span between the anchors plus size_delta. Anchors from (0, 0) to (1, 0) span
    // 800x0, so a delta of (-20, 60) gives 780x60.
    vec2 anchor_min, anchor_max, pivot, size_delta, anchored;
    // Local is the pivot's offset from the canvas centre, while low and high are pixels from the
    // screen's bottom-left corner. A pivot at pixel (10, 20) is therefore at local (10 - 400, 20 -
    // 240) = (-390, -220).
    vec2 local, size, low, high;
};

TEST_F(ScreenControls, RectanglesSitWhereTheirAnchorsSay) {
    const AnchorCase cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0},
         {0, 0}, {100, 50}, {350, 215}, {450, 265}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20},
         {-390, -220}, {100, 50}, {10, 20}, {110, 70}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20},
         {390, 220}, {100, 50}, {690, 410}, {790, 460}},
        {"stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {-20, 60}, {0, 5},
         {0, -235}, {780, 60}, {10, 5}, {790, 65}},
        {"stretched over the whole canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         {0, 0}, {800, 480}, {0, 0}, {800, 480}},
    };
    Object& canvas = make_canvas().object();
    for (const AnchorCase& c : cases) {
        ScreenRect& rect = make_rect(canvas, c.what, c.anchor_min, c.anchor_max, c.pivot, c.size_delta, c.anchored);
        expect_near(vec2(rect.object().local_position()), c.local, c.what);
        expect_near(rect.rect_size(), c.size, c.what);
        vec2 low, high;
        rect.screen_bounds(low, high);
        expect_near(low, c.low, c.what);
        expect_near(high, c.high, c.what);
        // Compared exactly, since placing a rectangle must leave the position it was given
        // untouched, without rounding from a trip through local coordinates.
        EXPECT_EQ(rect.anchored_position, c.anchored) << c.what;
    }
}

TEST_F(ScreenControls, NestedRectanglesAnchorInTheirParentsRectangle) {
    Object& canvas = make_canvas().object();
    // the panel's pivot is its bottom-left corner, at the screen centre
    ScreenRect& panel = make_rect(canvas, "Panel", vec2(0.5f), vec2(0.5f), vec2(0), vec2(200, 100), vec2(0));
    // The panel covers (400, 240) to (600, 340). The badge hangs by its own top-right corner from
    // the panel's, so it reaches 20 back from there, to (580, 320).
    ScreenRect& badge = make_rect(panel.object(), "Badge", vec2(1), vec2(1), vec2(1), vec2(20), vec2(0));
    ScreenRect& fill = make_rect(panel.object(), "Fill", vec2(0), vec2(1), vec2(0.5f), vec2(-10), vec2(0));

    // Local positions count from the parent's pivot, not its centre: the panel's top-right corner
    // is (200, 100) from its bottom-left pivot, but would be (100, 50) from its middle.
    expect_near(vec2(badge.object().local_position()), {200, 100}, "badge local");
    vec2 low, high;
    badge.screen_bounds(low, high);
    expect_near(low, {580, 320}, "badge low");
    expect_near(high, {600, 340}, "badge high");

    // A delta of -10 on full-stretch anchors takes 10 off each dimension, and the centred pivot
    // splits it into a margin of 5 on each side.
    expect_near(fill.rect_size(), {190, 90}, "fill size");
    fill.screen_bounds(low, high);
    expect_near(low, {405, 245}, "fill low");
    expect_near(high, {595, 335}, "fill high");
}

TEST_F(ScreenControls, LocalAndAnchoredPositionsFollowEachOther) {
    Object& canvas = make_canvas().object();
    ScreenRect& rect = make_rect(canvas, "Corner", vec2(0), vec2(0), vec2(0), vec2(50), vec2(0));

    // The anchor is the canvas's bottom-left corner, at local (-400, -240), so a local (5, 6)
    // reads back as anchored (405, 246).
    rect.object().set_local_position({5, 6, 7});
    EXPECT_EQ(rect.anchored_position, vec2(405, 246));

    // The way back: (-400 + 1, -240 + 2) = (-399, -238). An anchored position has no z, so the 7
    // set above has to survive.
    rect.set_anchored_position({1, 2});
    EXPECT_EQ(rect.object().local_position(), vec3(-399, -238, 7)) << "the depth stays";
}

struct ScaleCase {
    vec2 screen;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
    float match;
    float scale;
};

// The ratios to 800x480 are blended as powers. For 1600x480 they are 2 and 1, and halfway gives
// the square root of 2, where a plain average would give 1.5. For 400x960 they are 0.5 and 2,
// which cancel to 1 instead of averaging 1.25.
TEST_F(ScreenControls, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    const ScaleCase cases[] = {
        {{800, 480}, 0.5f, 1},         {{1600, 960}, 0.5f, 2},     {{1600, 480}, 0, 2},
        {{1600, 480}, 1, 1},           {{1600, 480}, 0.5f, std::sqrt(2.0f)},
        {{400, 960}, 0.5f, 1},  // half as wide, twice as tall
    };
    Canvas& canvas = make_canvas();
    for (const ScaleCase& c : cases) {
        canvas.match_width_or_height = c.match;
        canvas.fit_to_screen(c.screen);
        EXPECT_NEAR(canvas.scale_factor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The canvas size is in canvas units, so multiplying by the scale must give back the
        // screen's pixels on both axes, whichever ratio won.
        expect_near(canvas.size() * canvas.scale_factor(), c.screen, "canvas covers the screen");
        expect_near(vec2(canvas.object().local_scale()), vec2(c.scale), "canvas scale");
    }
}

struct PhysicalCase {
    vec2 screen;
    vec4 insets;          // left, bottom, right, top
    float pixels_per_mm;  // 0: unknown
    float scale;
};

// The upper limit is the smaller of safe width / 800 and safe height / 480: for 2400x1080 the
// lesser of 3 and 2.25, and with 120 pixels lost at the top 960 / 480 = 2. A known density asks
// for unit_mm times pixels per mm: 0.15 * 10 = 1.5 is under the limit and is taken, while 0.15 *
// 40 = 6 is cut to 2.25.
TEST_F(ScreenControls, ALayoutSizedUnderTheFingerAlwaysHoldsItsReferenceResolutionInsideTheSafeArea) {
    const PhysicalCase cases[] = {
        {{2400, 1080}, vec4(0), 0, 2.25f},     // 20:9: the height decides
        {{800, 600}, vec4(0), 0, 1},           // 4:3: the width decides
        {{1024, 768}, vec4(0), 0, 1.28f},
        {{2400, 1080}, vec4(0, 0, 0, 120), 0, 2},  // a notch along the top
        {{2400, 1080}, vec4(0), 10, 1.5f},     // a dense screen: a unit keeps to its 0.15 mm
        {{2400, 1080}, vec4(0), 40, 2.25f},    // ...but never grows past what still fits
        {{2400, 1080}, vec4(0, 0, 2400, 0), 0, 2.25f},  // insets that leave nothing are ignored
    };
    Canvas& canvas = make_canvas();
    // With this set the canvas no longer blends the ratios: 800x600 gives 1, the smaller ratio,
    // not a value between 1 and 1.25.
    canvas.unit_mm = 0.15f;
    for (const PhysicalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " insets " << c.insets.w << " density "
                                        << c.pixels_per_mm);
        canvas.fit_to_screen(c.screen, c.insets, c.pixels_per_mm);
        EXPECT_NEAR(canvas.scale_factor(), c.scale, 1e-5f);
        // A lower bound, not an equality: the canvas may be larger than the reference. At scale
        // 1.5 a 2400x1080 screen is 1600x720 units. The small slack absorbs float rounding.
        EXPECT_GE(canvas.size().x, 800 - 1e-3f);
        EXPECT_GE(canvas.size().y, 480 - 1e-3f);
    }
}

TEST_F(ScreenControls, ANotchMovesWhatIsAnchoredToTheEdgesOutOfIt) {
    Canvas& canvas = make_canvas();
    canvas.unit_mm = 0.15f;
    ScreenRect& left = make_rect(canvas.object(), "Pause", vec2(0, 1), vec2(0, 1), vec2(0, 1), vec2(50), vec2(0));
    ScreenRect& right = make_rect(canvas.object(), "Start", vec2(1, 0), vec2(1, 0), vec2(1, 0), vec2(50), vec2(0));
    world.set_safe_area(vec4(90, 30, 60, 0));  // the world fits its canvases itself
    world.set_screen_size({2400, 1080});
    const float scale = canvas.scale_factor();
    // The insets leave 2250x1050 pixels. The ratios are 2.8125 and 2.1875, so the height decides.
    EXPECT_NEAR(scale, 1050.0f / 480, 1e-5f);
    vec2 low, high;
    left.screen_bounds(low, high);
    // The pivot is the control's top-left corner, so its left edge is the inset itself and its
    // lower edge 50 units, about 109 pixels, under the top, where the inset is 0.
    expect_near(low, vec2(90, 1080 - 50 * scale), "the top-left control clears the notch on the left");
    right.screen_bounds(low, high);
    expect_near(high, vec2(2400 - 60, 30 + 50 * scale), "the bottom-right one the rounded corner");
}

TEST_F(ScreenControls, ResizingKeepsAnchoredPositionsAndMovesLocalOnes) {
    Object& canvas = make_canvas().object();
    ScreenRect& corner = make_rect(canvas, "Corner", vec2(0), vec2(0), vec2(0), vec2(100, 50), vec2(10, 20));
    ScreenRect& bar = make_rect(canvas, "Bar", vec2(0, 1), vec2(1, 1), vec2(0.5f, 1), vec2(0, 40), vec2(0));
    const vec2 corner_local_before(corner.object().local_position());

    world.set_screen_size({1600, 480});  // the world fits its canvases itself
    // The canvas keeps its default match here, so doubling the width alone scales by the square
    // root of 2, as in the blend test.
    const float scale = std::sqrt(2.0f);

    EXPECT_EQ(corner.anchored_position, vec2(10, 20));
    EXPECT_EQ(bar.anchored_position, vec2(0));
    // The canvas is now about 1131x339 units, so its corner lies further from the centre in x and
    // nearer in y. The local position has to change for the anchored one to stay at (10, 20).
    EXPECT_NE(vec2(corner.object().local_position()), corner_local_before);
    vec2 low, high;
    corner.screen_bounds(low, high);
    expect_near(low, vec2(10, 20) * scale, "the corner control keeps to the corner");
    expect_near(high, vec2(110, 70) * scale, "and grows with the scale");
    bar.screen_bounds(low, high);
    expect_near(low, {0, 480 - 40 * scale}, "the top bar spans the new width");
    expect_near(high, {1600, 480}, "the top bar spans the new width");
}

// ---- Hit test ---------------------------------------------------------------------------------

TEST_F(ScreenControls, HitTestFindsTheControlDrawnOnTop) {
    Object& canvas = make_canvas().object();
    Object& panel = make_control(canvas, "Panel", vec2(0), vec2(400, 300));  // (200,90)-(600,390)
    Object& button = make_control(panel, "Button", vec2(100, 0), vec2(100, 50));  // (450,215)-(550,265)
    button.add<Button>();
    make_control<Label>(button, "Caption", vec2(0), vec2(100, 50));  // a label lets taps through
    // It covers (480, 220) to (520, 260), so the point (500, 240) probed below lies under it. If
    // it still caught the pointer, the first check would find it instead of the button.
    Object& glass = make_control(canvas, "Glass", vec2(100, 0), vec2(40, 40));  // later, over the button
    glass.get<Image>()->raycast_target = false;

    const auto at = [&](vec2 point) { return sg::topmost_control_at(world.roots(), point); };
    EXPECT_EQ(at({500, 240}), &button);
    EXPECT_EQ(at({550, 265}), &button) << "edges count";
    EXPECT_EQ(at({300, 240}), &panel);
    EXPECT_EQ(at({100, 240}), nullptr);
    // Just above the panel's upper edge at 390. The canvas has no graphic of its own, so a point
    // beside the controls finds nothing.
    EXPECT_EQ(at({500, 400}), nullptr);

    button.set_active(false);
    EXPECT_EQ(at({500, 240}), &panel) << "a hidden button catches nothing";
    button.set_active(true);
    panel.set_active(false);
    EXPECT_EQ(at({500, 240}), nullptr) << "a hidden panel hides its children";
}

TEST_F(ScreenControls, HitTestPutsHigherSortOrderOnTop) {
    // Created first with the highest order, so creation order alone would put it at the bottom and
    // the test would fail.
    Object& front = make_canvas("Front", 5).object();
    Object& back = make_canvas("Back", 0).object();
    Object& late = make_canvas("Late", 0).object();
    Object& front_control = make_control(front, "FrontControl", vec2(0), vec2(100));
    make_control(back, "BackControl", vec2(0), vec2(100));
    Object& late_control = make_control(late, "LateControl", vec2(200, 0), vec2(100));
    // Made after LateControl at the same place, yet it must lose: between canvases of equal order
    // the order of the roots counts, not that of the controls.
    make_control(back, "BackOther", vec2(200, 0), vec2(100));

    EXPECT_EQ(sg::topmost_control_at(world.roots(), {400, 240}), &front_control);
    EXPECT_EQ(sg::topmost_control_at(world.roots(), {600, 240}), &late_control) << "equal order: later root on top";
    front.set_active(false);
    EXPECT_EQ(sg::topmost_control_at(world.roots(), {400, 240})->name(), "BackControl");
}

TEST_F(ScreenControls, HitTestFindsCanvasesBelowPlainObjects) {
    // Built by hand because make_canvas makes roots, and this canvas must be a child that the
    // search reaches through an object with no canvas.
    Object* holder = world.create("Holder");
    Object* canvas_object = world.create("Canvas", holder);
    canvas_object->add<Canvas>().fit_to_screen(world.size());
    Object& control = make_control(*canvas_object, "Control", vec2(0), vec2(100));
    EXPECT_EQ(sg::topmost_control_at(world.roots(), {400, 240}), &control);
}

// ---- Buttons ----------------------------------------------------------------------------------

TEST_F(ScreenControls, ButtonRunsItsOperationsOnlyWhileInteractable) {
    ClickCounter& first = world.create("First")->add<ClickCounter>();
    ClickCounter& second = world.create("Second")->add<ClickCounter>();
    Object* plain = world.create("Plain");
    Button& button = world.create("Button")->add<Button>();
    // Entries that can't run stand before ones that can, so giving up at the first bad entry would
    // leave both counters at 0.
    button.on_click = {
        {sg::ObjectRef(), "ClickCounter.Count"},       // a target that is gone
        {&first.object(), "ClickCounter.Count"},
        {plain, "ClickCounter.Count"},                 // no such component there
        {&second.object(), "ClickCounter.Missing"},    // no such operation
        {&second.object(), "ClickCounter.Count"},
    };

    // True means the click was accepted, not that each entry ran: three of these five do nothing.
    EXPECT_TRUE(button.click());
    EXPECT_EQ(first.clicks, 1);
    EXPECT_EQ(second.clicks, 1);

    button.interactable = false;
    EXPECT_FALSE(button.click());
    EXPECT_EQ(first.clicks, 1);
    EXPECT_EQ(second.clicks, 1);
}

TEST_F(ScreenControls, SpawnedButtonCallsItsOwnCopyOfTheTarget) {
    Object* original = world.create("Menu");
    ClickCounter& original_counter = world.create("Counter", original)->add<ClickCounter>();
    Button& original_button = original->add<Button>();
    // The target is inside the tree being spawned, so the copy's binding has to be turned to the
    // copied Counter. A binding carried over unchanged would count on the original.
    original_button.on_click = {{&original_counter.object(), "ClickCounter.Count"}};

    Object* copy = world.spawn(*original);
    ASSERT_TRUE(copy->get<Button>()->click());
    EXPECT_EQ(copy->find_child("Counter")->get<ClickCounter>()->clicks, 1);
    EXPECT_EQ(original_counter.clicks, 0);
}

// Serves the objects of a made-up scene file by path.
class StubLoader : public FieldLoader {
public:
    std::map<std::string, Object*> objects;

    // Throws instead of returning null, and puts the path in the message, which the load error
    // test looks for.
    Object* object(const std::string& path) override {
        auto it = objects.find(path);
        if (it == objects.end()) throw FieldError("no object \"" + path + "\"");
        return it->second;
    }
    // No test here refers to a template or a resource, so asking for one is an error.
    Object* template_resource(const std::string& path) override {
        throw FieldError("no template \"" + path + "\"");
    }
    std::shared_ptr<const sg::Resource> resource(const std::string& path, sg::ResourceKind) override {
        throw FieldError("no resource \"" + path + "\"");
    }
};

class ButtonBindings : public ScreenControls {
protected:
    void SetUp() override {
        counter = world.create("Counter");
        counter->add<ClickCounter>();
        // "Plain" has no ClickCounter, which gives the load errors an object that exists but lacks
        // the component.
        loader.objects = {{"Counter", counter}, {"Plain", world.create("Plain")}};
        button = &world.create("Button")->add<Button>();
    }

    // Goes through the described field, not by assigning on_click, so that the parsing of bindings
    // and its errors are what gets tested.
    void load(const Json& on_click) { Button::static_type().field("on_click")->load(*button, on_click, loader); }

    Object* counter = nullptr;
    Button* button = nullptr;
    StubLoader loader;
};

TEST_F(ButtonBindings, LoadedBindingClicksItsTargetAndDumpsItsTargetByPath) {
    const Json on_click = Json::parse(R"([{"target": {"object": "Counter"}, "operation": "ClickCounter.Count"}])");
    load(on_click);
    // An assertion that ends the test, because the next line indexes the first entry.
    ASSERT_EQ(button->on_click.size(), 1u);
    EXPECT_EQ(button->on_click[0].target.get(), counter);
    button->click();
    EXPECT_EQ(counter->get<ClickCounter>()->clicks, 1);
    // a dump names a referenced object by its path
    EXPECT_EQ(Button::static_type().field("on_click")->save(*button),
              Json::parse(R"([{"target": "Counter", "operation": "ClickCounter.Count"}])"));
}

TEST_F(ButtonBindings, ABindingHandsItsArgumentToAnOperationThatTakesAText) {
    // The raw string needs its own delimiter: the text "yol (184)" contains a parenthesis followed
    // by a quote, which would end a plain raw string early.
    load(Json::parse(R"js([{"target": {"object": "Counter"}, "operation": "ClickCounter.CountNamed", "argument": "yol (184)"},
                           {"target": {"object": "Counter"}, "operation": "ClickCounter.CountNamed", "argument": ""},
                           {"target": {"object": "Counter"}, "operation": "ClickCounter.Count"}])js"));
    button->click();
    // The first call adds "yol (184);" and the second, with an empty text, just ";". An empty
    // argument thus counts as given, whereas leaving the key out is a load error.
    EXPECT_EQ(counter->get<ClickCounter>()->named, "yol (184);;");
    EXPECT_EQ(counter->get<ClickCounter>()->clicks, 1);
    EXPECT_EQ(Button::static_type().field("on_click")->save(*button)[0]["argument"], "yol (184)");
}

struct BindingError {
    const char* json;
    // A piece of the expected message, not the whole, so the wording around it may change.
    const char* names;
};

// What a click passes over in silence, such as a missing component or operation, is refused while
// loading, with a message naming the culprit.
TEST_F(ButtonBindings, LoadErrorsNameWhatIsMissing) {
    const BindingError cases[] = {
        {R"({"target": {"object": "Nowhere"}, "operation": "ClickCounter.Count"})", "no object \"Nowhere\""},
        {R"({"target": {"object": "Plain"}, "operation": "ClickCounter.Count"})", "no component ClickCounter on \"Plain\""},
        {R"({"target": {"object": "Counter"}, "operation": "ClickCounter.Foo"})", "ClickCounter has no operation \"Foo\""},
        {R"({"target": {"object": "Counter"}, "operation": "Count"})", "Component.Operation"},
        {R"({"target": null, "operation": "ClickCounter.Count"})", "needs a target"},
        {R"({"operation": "ClickCounter.Count"})", "needs a target"},
        {R"({"target": {"object": "Counter"}})", "needs an operation"},
        {R"("Counter")", "expected a click binding"},
        {R"({"target": {"object": "Counter"}, "operation": "ClickCounter.CountNamed"})", "needs an argument"},
        {R"({"target": {"object": "Counter"}, "operation": "ClickCounter.Count", "argument": "x"})", "takes no argument"},
        {R"({"target": {"object": "Counter"}, "operation": "ClickCounter.CountNamed", "argument": 3})", "expected"},
        {R"({"target": {"object": "Counter"}, "operation": "ClickCounter.Count", "when": "now"})", "no key \"when\""},
    };
    for (const BindingError& c : cases) {
        try {
            load(Json::array({Json::parse(c.json)}));
            // Reached when load accepts a bad binding. Without it such a case would pass
            // unnoticed. An exception of another type is not caught below and fails the test too.
            ADD_FAILURE() << "loaded " << c.json;
        } catch (const FieldError& error) {
            EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << error.what();
        }
    }
}

// ---- Other controls ---------------------------------------------------------------------------

TEST_F(ScreenControls, FillAmountFromASceneFileIsClamped) {
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0.25f, 0.25f}, {3, 1}};
    Image& image = world.create("Image")->add<Image>();
    StubLoader loader;
    for (auto [written, read] : cases) {
        // The value is sent through the field's loader, since that is where the clamp to 0..1 is
        // expected: 3 becomes 1 and -0.5 becomes 0.
        Image::static_type().field("fill_amount")->load(image, Json(written), loader);
        EXPECT_EQ(image.fill_amount, read) << written;
    }
}

struct SliderCase {
    float min, max;
    bool whole;
    float set, read;
};

TEST_F(ScreenControls, SliderKeepsItsValueInRange) {
    const SliderCase cases[] = {
        {0, 10, false, 12, 10},   {0, 10, false, -1, 0},  {0, 10, false, 3.3f, 3.3f},
        {0, 10, true, 3.6f, 4},   {0, 10, true, 12.7f, 10}, {1, 5, true, 2.4f, 2},
        {10, 0, false, 12, 10},  // ends given the wrong way round
    };
    sg::Slider& slider = world.create("Slider")->add<sg::Slider>();
    for (const SliderCase& c : cases) {
        // One slider serves all cases, so its limits and rounding must be set before set_value,
        // which applies them.
        slider.min_value = c.min;
        slider.max_value = c.max;
        slider.whole_numbers = c.whole;
        slider.set_value(c.set);
        EXPECT_FLOAT_EQ(slider.value, c.read) << c.min << ".." << c.max << " whole " << c.whole << " set " << c.set;
    }
}

TEST_F(ScreenControls, PictureNameIsTheTexturesOwnName) {
    sg::Picture& picture = world.create("Picture")->add<sg::Picture>();
    // With no texture the name is an empty string, so callers need no check first.
    EXPECT_EQ(picture.picture_name(), "");
    auto texture = std::make_shared<sg::Texture>();
    // Path and name differ on purpose: returning the path would give "ITEM/ad" and fail.
    texture->path = "ITEM/ad";
    texture->name = "ad";
    picture.texture = texture;
    EXPECT_EQ(picture.picture_name(), "ad");
}

}  // namespace
