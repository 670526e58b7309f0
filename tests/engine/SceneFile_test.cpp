// Scene files: what they build, and the message a broken one gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/JsonSettings.h"
#include "engine/SceneFile.h"
#include "platform/scene_loading.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "tests/engine/Probe.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Registers Probe before a test loads anything, since a scene naming an unregistered component is
// refused. The journal is static and would otherwise still hold the entries of earlier tests.
struct SceneFileTest : ::testing::Test {
    SceneFileTest() {
        tw.registry.add<Probe>();
        journal().clear();
    }
    TestWorld tw;
};

TEST_F(SceneFileTest, BuildsObjectsTransformsComponentsFieldsAndReferences) {
    tw.load(R"js({"objects": [
        {"name": "GameManager", "tag": "Boss", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "children": [{"name": "EnemyScript", "position": [1, 0, 0], "components": [{"Probe": {"label": "spawner"}}]}],
         "components": [{"Probe": {"label": "gm", "count": 7, "amount": 1.5, "numbers": [3, 4],
                                   "other": {"object": "GameManager/EnemyScript"}, "partner": {"object": "EnemyScript"}}}]},
        {"name": "Hidden", "active": false}
    ]})js");
    Object& gm = tw.object("GameManager");
    auto* probe = gm.get<Probe>();
    EXPECT_EQ(gm.tag(), "Boss");
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->amount, 1.5f);
    EXPECT_EQ(probe->numbers, (std::vector<int>{3, 4}));
    // The two kinds of reference resolve differently: an ObjectRef gives the object itself, a Ref
    // gives the component of its type on that object. The scene uses a full path for one and a
    // bare name for the other, and both reach the same child.
    EXPECT_EQ(probe->other.get(), &tw.object("GameManager/EnemyScript"));
    EXPECT_EQ(probe->partner.get(), tw.object("EnemyScript").get<Probe>());
    // the child sits one unit along the parent's turned and scaled x: (1, 2, 3) + 2 * (0, 0, -1)
    vec3 child = tw.object("GameManager/EnemyScript").position();
    EXPECT_NEAR(child.x, 1, 1e-5);
    EXPECT_NEAR(child.z, 1, 1e-5);
    EXPECT_FALSE(tw.object("Hidden").active());
}

// A scene text with one mistake, and the pieces its message must contain; their order and the
// words between them are left open.
struct BrokenCase {
    const char* scene;
    std::vector<const char*> message_has;
};

// Joins the fixture with the parameter, so a new fixture with its own world is built for each
// case.
class BrokenScene : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScene, StopsWithOneMessageNamingFileObjectAndField) {
    const BrokenCase& c = GetParam();
    // Only a SceneError is caught; another type of exception escapes and fails the case, which
    // keeps the kind of error part of the contract.
    try {
        tw.load(c.scene, "assets/scenes/battle.json");
        FAIL() << "loaded a broken scene";
    } catch (const SceneError& error) {
        std::string message = error.what();
        // Searching backwards from position 0 can match only at the start, so this asks that the
        // message begin with the file's name.
        EXPECT_EQ(message.rfind("assets/scenes/battle.json: ", 0), 0u) << message;
        for (const char* part : c.message_has) EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
    }
}

// Numbers are refused, not bent to fit: 1.5 is not cut to 1 for an int, 99999999999 is past the
// 32-bit limit of 2147483647, and 1e300 fits a double but not a float, which ends near 3.4e38. The
// misspelled cuont must bring the real name count into the message. Array entries count from 0, so
// the bad second number is entry 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScene,
    ::testing::Values(
        BrokenCase{R"js({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"Nope": {}}]}]}]})js",
                   {"object \"A/B\"", "unknown component \"Nope\""}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Probe": {"cuont": 1}}]}]})js",
                   {"object \"A\"", "component Probe", "unknown field \"cuont\"", "count"}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Probe": {"count": "seven"}}]}]})js",
                   {"field \"count\"", "expected a number"}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Probe": {"count": 1.5}}]}]})js",
                   {"field \"count\"", "whole number"}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Probe": {"count": 99999999999}}]}]})js",
                   {"field \"count\"", "out of range"}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Probe": {"other": {"object": "Canvas/Missing"}}}]}]})js",
                   {"field \"other\"", "no object \"Canvas/Missing\""}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Probe": {"partner": {"object": "B"}}}]}, {"name": "B"}]})js",
                   {"field \"partner\"", "has no Probe"}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Probe": {"other": {"resource": "coin"}}}]}]})js",
                   {"field \"other\"", "no template resource \"coin\""}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Probe": {"numbers": [1, "x"]}}]}]})js",
                   {"field \"numbers\"", "entry 1"}},
        BrokenCase{R"js({"objects": [{"name": "A", "position": [1, 2]}]})js", {"object \"A\"", "\"position\""}},
        BrokenCase{R"js({"objects": [{"name": "A", "colour": 1}]})js", {"object \"A\"", "unknown key \"colour\""}},
        BrokenCase{R"js({"objects": [{"tag": "x"}]})js", {"without a \"name\""}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Button": {"on_click": [{"target": {"object": "A"}, "operation": "Probe.Bump"}]}}]}]})js",
                   {"field \"on_click\"", "Probe"}},
        BrokenCase{R"js({"objects": [{"name": "A", "components": [{"Probe": {"amount": 1e300}}]}]})js",
                   {"field \"amount\"", "too large"}},
        BrokenCase{R"js({"objects": [{"name": "A", "position": [0, -1e300, 0]}]})js",
                   {"object \"A\"", "\"position\"", "too large"}},
        BrokenCase{R"js({"things": []})js", {"\"objects\""}}));

TEST_F(SceneFileTest, InvalidJsonNamesTheFile) {
    auto dir = std::filesystem::temp_directory_path() / "spireguard-scenefile-test";
    std::filesystem::create_directories(dir);
    auto file = dir / "broken.json";
    {
        // The inner block closes the stream, so the whole text is in the file before it is loaded.
        std::ofstream out(file);
        out << "{\"objects\": [ {\"name\": \"A\",, } ]}";
    }
    try {
        tw.world->load_file_now(file);
        FAIL();
    } catch (const SceneError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string() + ": not valid JSON"), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(dir);
}

// A number past the range of a double cannot even be parsed: the message still names the file, the
// line and the field, for scene files and the player's settings alike.
TEST(JsonFiles, ANumberTooLargeToReadNamesTheFileTheLineAndTheField) {
    auto dir = std::filesystem::temp_directory_path() / ("spireguard-huge-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        const char* field;
    };
    const Case cases[] = {
        {"{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"Kule\": {\"Range\": 1e999}}]}]}",
         "line 2: the number 1e999 at \"objects[0].components[0].Kule.Range\""},
        {"{\"objects\": [{\"name\": \"A\", \"position\": [0, -1E+999, 0]}]}",
         "line 1: the number -1E+999 at \"objects[0].position[1]\""},
        {"{\n\n  \"ad_test_mode\": 1e999\n}", "line 3: the number 1e999 at \"ad_test_mode\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = dir / "huge.json";
        std::ofstream(file) << c.text;
        try {
            read_json_file(file);
            // Records the failure without leaving the test, so the other cases still run and the
            // folder is removed at the end.
            ADD_FAILURE() << "read a number too large";
        } catch (const SceneError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(file.string() + ": " + c.field, 0), 0u) << error.what();
        }
    }
    // The defaults are sound and only the player's file is broken, so the message must name the
    // file at fault and not merely the first one read.
    const auto defaults = dir / "settings.json";
    const auto player = dir / "player.json";
    std::ofstream(defaults) << R"({"contact": "https://example.org"})";
    std::ofstream(player) << R"({"contact": 1e999})";
    try {
        JsonSettings::load(defaults, {player});
        ADD_FAILURE() << "loaded settings with a number too large";
    } catch (const SceneError& error) {
        EXPECT_NE(std::string(error.what()).find(player.string() + ": line 1: the number 1e999 at \"contact\""),
                  std::string::npos)
            << error.what();
    }
    std::filesystem::remove_all(dir);
}

// The operation is written as component and name, so Probe.Bump reaches the Bump that Probe's
// describe function offers.
TEST_F(SceneFileTest, AButtonRunsItsBoundOperationOnlyWhileInteractable) {
    tw.load(R"js({"objects": [
        {"name": "GameManager", "components": [{"Probe": {}}]},
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
            {"name": "StartBut", "components": [{"ScreenRect": {"size_delta": [100, 40]}}, {"Image": {}},
              {"Button": {"on_click": [{"target": {"object": "GameManager"}, "operation": "Probe.Bump"}]}}]}
        ]}
    ]})js");
    tw.step();
    Object& button = tw.object("Canvas/StartBut");
    // The count is read only after another step, which gives the tap a frame to be handled in.
    tw.world->tap(button);
    tw.step();
    EXPECT_EQ(tw.object("GameManager").get<Probe>()->count, 1);
    // The second tap must leave the count at 1; had it gone through, the count would be 2.
    button.get<Button>()->interactable = false;
    tw.world->tap(button);
    tw.step();
    EXPECT_EQ(tw.object("GameManager").get<Probe>()->count, 1);
}

}  // namespace
}  // namespace sg::testing

namespace sg::testing {
namespace {

// Two numbered scenes in a temporary assets folder: by default a menu of one object and a battle
// of three hundred, so a background load takes several frames.
struct TwoScenes {
    TwoScenes() : TwoScenes(R"js({"objects": [{"name": "Menu"}]})js", many_spots()) {}
    // A scene's number is its place in the index, so the menu is 0 and the battle is 1; the tests
    // rely on those numbers.
    TwoScenes(const std::string& menu, const std::string& battle) {
        dir = std::filesystem::temp_directory_path() / ("spireguard-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        write("index.json", R"js({"scenes": ["menu.json", "battle.json"]})js");
        write("menu.json", menu);
        write("battle.json", battle);
    }
    // Joins three hundred objects, Spot0 to Spot299, with a comma before all but the first, since
    // JSON allows none at the end.
    static std::string many_spots() {
        std::string battle = R"js({"objects": [)js";
        for (int i = 0; i < 300; ++i) battle += std::string(i ? "," : "") + R"js({"name": "Spot)js" + std::to_string(i) + "\"}";
        return battle + "]}";
    }
    ~TwoScenes() { std::filesystem::remove_all(dir); }
    // Opening the file empties it first, so a test can call this again to replace the index it was
    // given.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

TEST(SceneLoading, ALoadSwitchesAtTheEndOfTheFrameAndABackgroundLoadReportsProgressFirst) {
    TwoScenes files;
    // Declared before the world, which takes its address, so it is destroyed after the world.
    SceneCatalogue catalogue(files.dir);
    TestWorld tw("/nonexistent", &catalogue);
    // Loads at once, without waiting for a frame to end, so the menu can be looked up on the next
    // line.
    tw.world->load_now(0);
    ASSERT_NE(tw.world->find("Menu"), nullptr);

    auto load = tw.world->load_in_background(1);
    std::vector<float> progress;
    // The limit of 60 frames turns a load that never finishes into a failed check below instead of
    // a hang.
    for (int frame = 0; frame < 60 && !load->done(); ++frame) {
        // Read before the step, so the last entry is what a progress bar would show in the frame
        // that ends with the switch. Finished work counts as 0.9, and 1.0 is reported only once
        // the new scene is in place.
        progress.push_back(load->progress());
        EXPECT_NE(tw.world->find("Menu"), nullptr) << "the menu stays until the battle is ready";
        tw.step();
    }
    ASSERT_TRUE(load->done());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_GT(progress.size(), 4u) << "the bar moves over several frames";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 0.9f) << "the frame before the switch reports the work done";
    EXPECT_EQ(tw.world->find("Menu"), nullptr);
    EXPECT_NE(tw.world->find("Spot299"), nullptr);
    EXPECT_EQ(tw.world->active_scene(), 1);

    tw.world->load(0);
    EXPECT_NE(tw.world->find("Spot0"), nullptr) << "a plain load also waits for the end of the frame";
    tw.step();
    EXPECT_NE(tw.world->find("Menu"), nullptr);
    // The index lists two scenes, so 5 names none of them.
    EXPECT_THROW(tw.world->load_now(5), SceneError);
}

TEST(SceneLoading, AnIndexEntryMustNameAFileInsideTheScenesFolder) {
    TwoScenes files;
    std::filesystem::create_directories(files.dir / "extra");
    files.write("extra/more.json", R"js({"objects": []})js");
    files.write("index.json", R"js({"scenes": ["menu.json", "extra/more.json"]})js");
    // A subfolder is allowed; the rule is about leaving the scenes folder, not about depth.
    EXPECT_EQ(SceneCatalogue(files.dir).file_of(1), files.dir / "extra" / "more.json");

    // Besides paths that climb out or start at the root, the list has ones that would stay inside,
    // such as ./menu.json, and they are refused all the same.
    for (const char* entry : {"../settings.json", "extra/../../x.json", "/etc/passwd", "./menu.json", "", "a\\b.json"}) {
        SCOPED_TRACE(entry);
        // Dumping through Json escapes the backslash. Pasted in as it is, the last entry would
        // hold a backslash and a b, which JSON reads as a backspace, and the test would check
        // another name.
        files.write("index.json", std::string(R"js({"scenes": ["menu.json", )js") + Json(entry).dump() + "]}");
        try {
            // Building the catalogue is enough to fail, so a bad entry is reported before its
            // scene is ever asked for.
            SceneCatalogue catalogue(files.dir);
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find((files.dir / "index.json").string() + ": scene entry \"" + entry + "\"" +
                                   " must name a file inside the scenes folder"),
                      std::string::npos)
                << message;
        }
    }
}

// Writes its key every frame, as the components that save between waves do; with `restart` set it
// deletes the key and asks for the menu instead, as the game-over panel's restart does.
class KeyWriter : public Component {
public:
    std::string key;
    int value = 0;
    bool restart = false;
    bool in_routine = false;  // writes from a timed routine's step rather than the per-frame call
    void on_create() override {
        if (in_routine) start_routine(write_each_frame());  // so it is already waiting in the first frame
    }
    void on_frame() override {
        if (restart) {
            // The delete comes before the load request, because the test below expects store
            // writes made after the request to be dropped.
            scene().store().delete_key(key);
            scene().scene_loading().load(0);
        } else if (!in_routine) {
            scene().store().set_int(key, value);
        }
    }
    // Waits before its first write and then writes once per frame. It has no end of its own, so it
    // is still waiting when a load is asked in the middle of a frame.
    Routine write_each_frame() {
        for (;;) {
            co_await next_frame();
            scene().store().set_int(key, value);
        }
    }
    static const TypeInfo& static_type();
    static void describe(Fields<KeyWriter>& f) {
        f.field("key", &KeyWriter::key);
        f.field("value", &KeyWriter::value);
        f.field("restart", &KeyWriter::restart);
        f.field("in_routine", &KeyWriter::in_routine);
    }
};
SG_COMPONENT(KeyWriter)

TEST(SceneLoading, NothingWritesTheStoreOnceALoadIsAskedInTheFrameAndTheNextSceneWritesAgain) {
    // The battle's four objects are listed in the order the test relies on: Before writes, Restart
    // deletes Money and asks for the menu, Wallet then tries to write 9000 to the same key, and
    // Watcher tries from its routine.
    TwoScenes files(R"js({"objects": [{"name": "Menu", "components": [{"KeyWriter": {"key": "Menu", "value": 1}}]}]})js",
                    R"js({"objects": [
        {"name": "Before", "components": [{"KeyWriter": {"key": "Before", "value": 2}}]},
        {"name": "Restart", "components": [{"KeyWriter": {"key": "Money", "restart": true}}]},
        {"name": "Wallet", "components": [{"KeyWriter": {"key": "Money", "value": 9000}}]},
        {"name": "Watcher", "components": [{"KeyWriter": {"key": "WaweNumber", "value": 24, "in_routine": true}}]}
    ]})js");
    SceneCatalogue catalogue(files.dir);
    TestWorld tw("/nonexistent", &catalogue);
    // Must come before the load, or KeyWriter would be an unknown component.
    tw.registry.add<KeyWriter>();
    // Gives the restart something to delete, so a missing Money key afterwards proves both that
    // the delete went through and that Wallet's later write did not.
    tw.store.set_int("Money", 5000);
    tw.world->load_now(1);

    // A single step covers the early write, the request, the two dropped writes and the switch at
    // the frame's end.
    tw.step();
    EXPECT_EQ(tw.world->active_scene(), 0) << "the restart's load happened at the end of the frame";
    EXPECT_EQ(tw.store.get_int("Before", 0), 2) << "written before the load was asked";
    EXPECT_FALSE(tw.store.has_key("Money")) << "the wallet after the restart in the same frame wrote nothing";
    EXPECT_FALSE(tw.store.has_key("WaweNumber")) << "nor did a routine resumed later in that frame";

    // The block on writes must end with the scene that asked for the load, or nothing could be
    // saved after a restart.
    tw.step();
    EXPECT_EQ(tw.store.get_int("Menu", 0), 1) << "the scene loaded writes as usual";
}

}  // namespace
}  // namespace sg::testing
