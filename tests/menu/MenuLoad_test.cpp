// The main menu: the loading bar and its label, the battle replacing the menu, the progress reset
// and its confirmation, the contact pages, the two addresses and quitting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/JsonSettings.h"
#include "menu/MenuLoad.h"
#include "platform/application.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Records what the menu asks of the application instead of quitting or starting a browser.
class RecordingApplication final : public Application {
public:
    // Only counts the request, so the test process keeps running and a test can check that
    // quitting was asked for exactly once.
    void quit() override { ++quits; }
    // The address is copied into a string because a string_view owns nothing and may not outlive
    // the call. Returning true reports success, so the menu never meets a failed opening here.
    bool open_url(std::string_view address) override {
        opened.emplace_back(address);
        return true;
    }
    int quits = 0;
    std::vector<std::string> opened;
};

// The slider starts at 0.7 and the label at "Loading", values no test expects, so reading 0 and
// "0%" later proves that the menu wrote them. ResetText, Contact and LoadScreen start inactive,
// which lets a test see them being shown. MenuLoad's fields find their objects by path, so
// renaming an object here means changing the path in the component and in the tests too.
constexpr const char* kMenuScene = R"js({"objects": [
    {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
        {"name": "Main Screen", "children": [{"name": "ResetText", "active": false}]},
        {"name": "Contact", "active": false},
        {"name": "LoadScreen", "active": false, "children": [
            {"name": "Slider", "components": [{"Slider": {"value": 0.7}}]},
            {"name": "Text", "components": [{"Label": {"text": "Loading"}}]}
        ]},
        {"name": "PlayBut", "components": [{"ScreenRect": {"size_delta": [200, 60]}}, {"Image": {}},
            {"Button": {"on_click": [{"target": {"object": "MenuManager"}, "operation": "MenuLoad.PlayGame"}]}}]}
    ]},
    {"name": "MenuManager", "components": [{"MenuLoad": {
        "loadScreen": {"object": "Canvas/LoadScreen"},
        "slider": {"object": "Canvas/LoadScreen/Slider"},
        "text": {"object": "Canvas/LoadScreen/Text"},
        "contact": {"object": "Canvas/Contact"},
        "mainScene": {"object": "Canvas/Main Screen"}}}]}
]})js";

// A scene catalogue on disk with the menu at `menu_number` and the battle right after it. The
// battle has enough objects for its background load to take several frames.
struct SceneFolder {
    // Puts menu_number filler scenes before the menu, so the position in the index is the scene
    // number. With 1 the list is other, menu, battle: the menu is scene 1 and the battle scene 2.
    explicit SceneFolder(int menu_number) {
        static int made = 0;
        // The process id separates test processes running at the same time, and the counter
        // separates the folders made within one process, such as one per case of a loop.
        dir = std::filesystem::temp_directory_path() /
              ("spireguard-menu-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(dir);
        std::string index = R"js({"scenes": [)js";
        for (int i = 0; i < menu_number; ++i) index += R"js("other.json", )js";
        write("index.json", index + R"js("menu.json", "battle.json"]})js");
        write("other.json", R"js({"objects": [{"name": "Other"}]})js");
        write("menu.json", kMenuScene);
        // Objects are named Spot0 to Spot299. The last of them is looked up after the switch to
        // show that the whole scene arrived.
        std::string battle = R"js({"objects": [)js";
        for (int i = 0; i < 300; ++i) battle += std::string(i ? "," : "") + R"js({"name": "Spot)js" + std::to_string(i) + "\"}";
        write("battle.json", battle + "]}");
    }
    ~SceneFolder() { std::filesystem::remove_all(dir); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // anything reads the file.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

// A world with an application and settings, which the plain test world does not have, started on
// the menu scene of a catalogue.
struct MenuWorld {
    // The catalogue is built from folder.dir, so folder has to stay declared before catalogue:
    // members are initialised in the order of their declaration, not of this list.
    explicit MenuWorld(int menu_number = 0) : folder(menu_number), catalogue(folder.dir) {
        // Component types are registered before the load below, since the scene text names them.
        register_engine_components(registry);
        registry.add<MenuLoad>();
        // The services are plain pointers to members of this struct, so those members must outlive
        // the world.
        WorldServices services;
        services.store = &store;
        services.random = &random;
        services.log = &log;
        services.audio = &audio;
        services.application = &application;
        services.settings = &settings;
        services.registry = &registry;
        services.resources = &resources;
        services.scenes = &catalogue;
        world = std::make_unique<World>(services);
        resources.attach(*world);
        // Loads the menu at once and runs one frame, so each test begins with a menu that has
        // already had its first frame.
        world->load_now(menu_number);
        step();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The audio clock moves by the same amount as the world and ahead of it, which keeps
            // the two in step.
            audio.advance(kFrame);
            world->step(kFrame);
        }
    }
    // Uses find_any because the tests also ask for hidden objects, such as Contact before it is
    // opened. A wrong path throws and fails the test with the path in the message, where a null
    // pointer would crash it.
    Object& object(std::string_view path) {
        Object* found = world->find_any(path);
        if (!found) throw std::runtime_error("no object " + std::string(path));
        return *found;
    }
    MenuLoad& menu() { return *object("MenuManager").get<MenuLoad>(); }
    // Through the operation table, as the scene's buttons call them.
    void call(std::string_view operation) {
        // The lookup is by name, so an operation that was renamed or not registered throws here,
        // even if the C++ method still exists.
        const OperationInfo* info = MenuLoad::static_type().operation(operation);
        if (!info) throw std::runtime_error("MenuLoad has no operation " + std::string(operation));
        info->call(menu());
    }
    bool shown(std::string_view path) { return object(path).active(); }

    static constexpr float kFrame = 1.0f / 60.0f;
    SceneFolder folder;
    SceneCatalogue catalogue;
    Registry registry;
    MemoryStore store;
    StdRandom random{1};
    SilentAudio audio;
    CollectingLog log;
    AssetResources resources{"/nonexistent"};
    RecordingApplication application;
    // The two addresses differ, so a button that opens the other one's address is noticed.
    JsonSettings settings{Json{{"contact.first", "https://example.org/first-maker"},
                               {"contact.second", "https://example.org/second-maker"}}};
    // Declared last so that it is destroyed first, while the store, audio, resources and catalogue
    // it was given still exist.
    std::unique_ptr<World> world;
};

// ---- The loading label and bar ------------------------------------------------------------------

TEST(MenuLoadPercentage, IsTheProgressOverPointNineAsAWholePercentWithHalvesToEven) {
    // The label is the progress divided by 0.9, times 100: 0.45 gives 50 and 0.1 gives 11.1, shown
    // as 11%. Results outside 0 to 100 are held at the ends, so 3.0 shows 100% and -0.25 shows 0%,
    // and a value that is not a number also shows 0%.
    struct Case {
        float progress;
        const char* label;
    };
    const Case cases[] = {
        {0.0f, "0%"},
        {0.45f, "50%"},
        {0.9f, "100%"},    // the most a background load reports before the switch
        {1.0f, "100%"},
        {0.1125f, "12%"},  // 12.5: the even neighbour is below
        {0.1215f, "14%"},  // 13.5: the even neighbour is above
        {0.1035f, "12%"},  // 11.5: rounded, not cut
        {0.1f, "11%"},
        {-0.25f, "0%"},
        {3.0f, "100%"},
        {std::numeric_limits<float>::quiet_NaN(), "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(MenuLoad::percentage_text(c.progress), c.label);
    }
}

TEST(MenuLoadPlay, TheLoadScreenAppearsInTheFrameOfTheTapWithTheBarAlreadySet) {
    MenuWorld w;
    // Goes through the button's on_click entry in the scene, so the wiring from PlayBut to
    // MenuLoad.PlayGame is tested as well as the operation.
    w.world->tap(w.object("Canvas/PlayBut"));
    w.step();
    EXPECT_TRUE(w.shown("Canvas/LoadScreen"));
    EXPECT_EQ(w.object("Canvas/LoadScreen/Text").get<Label>()->text, "0%");
    EXPECT_FLOAT_EQ(w.object("Canvas/LoadScreen/Slider").get<Slider>()->value, 0.0f);
    EXPECT_EQ(w.world->active_scene(), 0) << "the battle is not ready yet";
}

// The bar is compared, frame by frame, with a second load of the same scene advanced in step with
// the world's, so each frame's value is checked against the progress the engine reported then.
class MenuLoadPlayFrom : public ::testing::TestWithParam<int> {};

TEST_P(MenuLoadPlayFrom, TheBarFollowsTheLoadUntilTheNextSceneReplacesTheMenu) {
    const int menu_number = GetParam();
    MenuWorld w(menu_number);
    // Both references point into the menu scene and are valid only until the battle replaces it.
    Slider& slider = *w.object("Canvas/LoadScreen/Slider").get<Slider>();
    Label& label = *w.object("Canvas/LoadScreen/Text").get<Label>();

    w.call("PlayGame");
    EXPECT_TRUE(w.shown("Canvas/LoadScreen"));
    EXPECT_EQ(label.text, "0%") << "the first step runs inside PlayGame";
    EXPECT_FLOAT_EQ(slider.value, 0.0f);

    // Created right after PlayGame and advanced once per world step, so its progress matches that
    // of the world's own load in each frame.
    BackgroundLoad twin(w.catalogue, menu_number + 1);
    std::vector<float> bar;
    std::string last_text;
    bool switched = false;
    // The limit of 120 frames ends the loop if the switch never comes; the assertion after the
    // loop then reports it.
    for (int frame = 0; frame < 120 && !switched; ++frame) {
        w.step();
        twin.advance();
        switched = w.world->active_scene() != menu_number;
        // Leaves before the checks below, because the slider and label went away with the menu
        // scene.
        if (switched) break;
        SCOPED_TRACE("frame " + std::to_string(frame) + ", progress " + std::to_string(twin.progress()));
        // The expected value is worked out apart from the menu's code: a progress of 0.45 gives
        // 0.5, and anything from 0.9 up gives 1.
        double expected = std::clamp(static_cast<double>(twin.progress()) / 0.9, 0.0, 1.0);
        EXPECT_NEAR(slider.value, expected, 1e-6);
        EXPECT_EQ(label.text, MenuLoad::percentage_text(twin.progress()));
        bar.push_back(slider.value);
        last_text = label.text;
    }

    ASSERT_TRUE(switched) << "the battle never replaced the menu";
    EXPECT_TRUE(twin.ready()) << "the switch comes in the frame the load is ready, not before or after";
    EXPECT_EQ(w.world->active_scene(), menu_number + 1);
    EXPECT_EQ(w.world->find_any("MenuManager"), nullptr);
    EXPECT_NE(w.world->find("Spot299"), nullptr);

    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    std::vector<float> distinct = bar;
    // std::unique drops only neighbouring repeats, which is enough for values that never fall.
    // What remains is the number of different positions the bar took.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GE(distinct.size(), 4u) << "the bar moves over several frames";
    EXPECT_FLOAT_EQ(bar.back(), 1.0f) << "the last frame of the menu shows the bar full";
    EXPECT_EQ(last_text, "100%");
}

// From scene 0 the battle is 1; a menu placed elsewhere loads the scene after its own.
INSTANTIATE_TEST_SUITE_P(MenuNumber, MenuLoadPlayFrom, ::testing::Values(0, 1));

// ---- Resetting progress -----------------------------------------------------------------------

void store_some_progress(Store& store) {
    // Covers the general keys and those of one tower place. Tutorial is left out on purpose,
    // because each case decides whether it is stored.
    store.set_int("WaweNumber", 7);
    store.set_int("Money", 120);
    store.set_int("TowerHealth", 40);
    store.set_string("Slot0", "ad(Clone)");
    store.set_int("availableyol (184)", 1);
    store.set_int("TowerTypeyol (184)", 3);
    store.set_int("Levelyol (184)", 2);
    store.set_string("Item0yol (184)", "ad+crit");
}

TEST(MenuLoadReset, KeepsOnlyTheTutorialValue) {
    struct Case {
        std::optional<int> stored;
        int kept;
    };
    // The middle case has no stored value and expects 0, the same result as a stored 0.
    const Case cases[] = {{1, 1}, {std::nullopt, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        MenuWorld w;
        store_some_progress(w.store);
        if (c.stored) w.store.set_int("Tutorial", *c.stored);

        w.call("ResetSave");
        w.step();  // and committed at the end of the frame

        EXPECT_TRUE(w.store.has_key("Tutorial")) << "written back even when it was absent";
        // The fallback of -1 is none of the expected values, so a missing key cannot pass for a
        // kept 0.
        EXPECT_EQ(w.store.get_int("Tutorial", -1), c.kept);
        for (const char* key : {"WaweNumber", "Money", "TowerHealth", "Slot0", "availableyol (184)",
                                "TowerTypeyol (184)", "Levelyol (184)", "Item0yol (184)"})
            EXPECT_FALSE(w.store.has_key(key)) << key;
    }
}

// At 60 frames a second, 0.7 s is 42 frames. Double speed halves that to 21 and half speed doubles
// it to 84; each case checks the frame before as well, so hiding too early fails too.
TEST(MenuLoadReset, TheConfirmationShowsForSevenTenthsOfASecondOfGameTime) {
    struct Case {
        float speed;
        int frames_still_shown;
        int frames_until_hidden;  // 0: not within two seconds
    };
    const Case cases[] = {
        {1.0f, 41, 42},
        {2.0f, 20, 21},
        {0.5f, 83, 84},
        {0.0f, 120, 0},  // paused: the wait stands still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        MenuWorld w;
        w.world->time().set_speed(c.speed);
        ASSERT_FALSE(w.shown("Canvas/Main Screen/ResetText"));

        w.call("ResetSave");
        EXPECT_TRUE(w.shown("Canvas/Main Screen/ResetText")) << "shown inside the call";
        w.step(c.frames_still_shown);
        EXPECT_TRUE(w.shown("Canvas/Main Screen/ResetText"));
        // The paused case stops here, having shown that the text is still up after 120 frames.
        if (c.frames_until_hidden) {
            w.step(c.frames_until_hidden - c.frames_still_shown);
            EXPECT_FALSE(w.shown("Canvas/Main Screen/ResetText"));
        }
    }
}

TEST(MenuLoadReset, ASecondResetWithinTheWaitErasesAgainAndTheTextGoesAtTheFirstOnesTime) {
    MenuWorld w;
    w.call("ResetSave");
    w.step(18);  // 0.3 s
    // Stored again after the first reset, so its absence below can only come from the second one.
    w.store.set_int("Money", 55);
    w.call("ResetSave");
    EXPECT_FALSE(w.store.has_key("Money"));

    // Brings the total to 41 frames since the first reset, one short of the 42 that make 0.7 s.
    w.step(41 - 18);
    EXPECT_TRUE(w.shown("Canvas/Main Screen/ResetText"));
    w.step(1);  // 0.7 s after the first reset
    EXPECT_FALSE(w.shown("Canvas/Main Screen/ResetText"));
    // The total is now 72 frames. The second reset came at frame 18, so its own wait ends at frame
    // 60, and this shows that it does not bring the text back.
    w.step(30);  // past the second reset's own 0.7 s
    EXPECT_FALSE(w.shown("Canvas/Main Screen/ResetText"));
}

// ---- Pages, addresses and quitting -----------------------------------------------------------

TEST(MenuLoadPages, ContactAndBackSwitchBetweenTheMainAndTheContactPage) {
    struct Case {
        bool main_hidden_first;
        std::vector<const char*> calls;
        bool contact_shown;
        bool main_shown;
    };
    // Repeated and out-of-order calls are included because each operation sets both pages
    // outright: Contact twice leaves the contact page open, where a toggle would close it.
    const Case cases[] = {
        {false, {"Contact"}, true, false},
        {false, {"Contact", "Back"}, false, true},
        {false, {"Back"}, false, true},  // Back alone: nothing but the main page, as it was
        {true, {"Back"}, false, true},   // and it re-shows a hidden main page
        {false, {"Contact", "Contact"}, true, false},
        {false, {"Back", "Contact"}, true, false},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const char* call : c.calls) trace += std::string(call) + " ";
        SCOPED_TRACE(trace + (c.main_hidden_first ? "(main page hidden first)" : ""));
        MenuWorld w;
        if (c.main_hidden_first) w.object("Canvas/Main Screen").set_active(false);
        for (const char* call : c.calls) w.call(call);
        EXPECT_EQ(w.shown("Canvas/Contact"), c.contact_shown);
        EXPECT_EQ(w.shown("Canvas/Main Screen"), c.main_shown);
        // Switching pages must leave the load screen and the reset text hidden and must open no
        // address.
        EXPECT_FALSE(w.shown("Canvas/LoadScreen"));
        EXPECT_FALSE(w.shown("Canvas/Main Screen/ResetText"));
        EXPECT_TRUE(w.application.opened.empty());
    }
}

TEST(MenuLoadAddresses, EachButtonOpensItsOwnSettingsAddress) {
    struct Case {
        const char* operation;
        const char* address;
    };
    const Case cases[] = {{"Orlen", "https://example.org/first-maker"}, {"Tavik", "https://example.org/second-maker"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        MenuWorld w;
        w.call(c.operation);
        // Comparing the whole list also checks that the address was opened once and that no other
        // was.
        EXPECT_EQ(w.application.opened, std::vector<std::string>{c.address});
        EXPECT_EQ(w.application.quits, 0);
    }
}

TEST(MenuLoadQuit, AsksTheApplicationToQuit) {
    MenuWorld w;
    w.call("QuitGame");
    EXPECT_EQ(w.application.quits, 1);
    EXPECT_TRUE(w.application.opened.empty());
}

}  // namespace
}  // namespace sg::testing
