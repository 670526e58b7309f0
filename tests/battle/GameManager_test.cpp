// The battle controller: pause, resume and the speed button, back to the menu, the sound and music
// switches, and the two panel toggles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "engine/SceneFile.h"
#include "platform/ui.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// The inventory bar and its opener tab hang from the bottom centre of the canvas, so the bar's local
// x is its anchored x, as in the battle's layout.
std::string battle_scene(float bar_x = 0, float bar_y = 140) {
    const std::string bar = "[" + std::to_string(bar_x) + ", " + std::to_string(bar_y) + "]";
    return R"js({"objects": [
        {"name": "Canvas", "components": [{"Canvas": {}}], "children": [
            {"name": "Slot", "components": [{"ScreenRect": {"anchor_min": [0.5, 0], "anchor_max": [0.5, 0],
                "size_delta": [400, 80], "anchored_position": )js" +
           bar + R"js(}}]},
            {"name": "SlotOpener", "components": [{"ScreenRect": {"anchor_min": [0.5, 0], "anchor_max": [0.5, 0],
                "size_delta": [60, 30], "anchored_position": [0, -75]}}], "children": [{"name": "Arrow"}]},
            {"name": "TowerProperties", "components": [{"ScreenRect": {"size_delta": [200, 300],
                "anchored_position": [100, 20]}}]},
            {"name": "PauseMenu", "active": false},
            {"name": "PauseBut", "components": [{"ScreenRect": {"size_delta": [60, 60], "anchored_position": [300, 200]}},
                {"Image": {}}, {"Button": {"on_click": [{"target": {"object": "GameManager"}, "operation": "GameManager.PauseButton"}]}}]}
        ]},
        {"name": "AllEnemies"},
        {"name": "GameManager", "components": [{"GameManager": {"pauseMenu": {"object": "Canvas/PauseMenu"},
            "ımage": {"object": "Canvas/SlotOpener/Arrow"}, "gameSound": false, "pause": true}}], "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {"allEnem": {"object": "AllEnemies"}}}]}]}
    ]})js";
}

struct ControllerWorld {
    explicit ControllerWorld(float bar_x = 0, float bar_y = 140) {
        tw.registry.add<GameManager>();
        tw.registry.add<EnemyNumber>();
        tw.load(battle_scene(bar_x, bar_y));
        tw.step();
    }
    GameManager& gm() { return *tw.object("GameManager").get<GameManager>(); }
    float speed() { return tw.world->time().speed(); }
    void set_speed(float speed) { tw.world->time().set_speed(speed); }
    bool menu_shown() { return tw.object("Canvas/PauseMenu").active_self(); }
    vec2 anchored(const char* path) { return tw.object(path).get<ScreenRect>()->anchored_position; }
    vec3 arrow_up() { return tw.object("Canvas/SlotOpener/Arrow").up(); }
    TestWorld tw;
};

void expect_near(vec2 actual, vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void expect_near(vec3 actual, vec3 expected) { EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4f); }

TEST(BattleController, TheFirstFrameSwitchesSoundOnAndFindsTheSpawner) {
    ControllerWorld w;
    EXPECT_TRUE(w.gm().gameSound);
    EXPECT_FALSE(w.gm().pause);
    EXPECT_FALSE(w.gm().stopBGmusic);
    EXPECT_EQ(w.gm().enem.get(), w.tw.object("GameManager/EnemyScript").get<EnemyNumber>());
    EXPECT_EQ(w.gm().EneNum, 2);
    EXPECT_TRUE(w.gm().tempTowerName.empty());

    w.gm().GameSound();
    w.gm().GameMusic();
    EXPECT_FALSE(w.gm().gameSound);
    EXPECT_TRUE(w.gm().stopBGmusic);
    w.gm().GameSound();
    w.gm().GameMusic();
    EXPECT_TRUE(w.gm().gameSound);
    EXPECT_FALSE(w.gm().stopBGmusic);
}

TEST(BattleController, TheSpeedButtonCyclesOneTwoThreeAndResumesAPause) {
    const std::pair<float, float> cases[] = {{1, 2}, {2, 3}, {3, 1}, {0, 1}};
    for (const auto& [before, after] : cases) {
        ControllerWorld w;
        w.set_speed(before);
        w.gm().TimeFast();
        EXPECT_FLOAT_EQ(w.speed(), after) << "from " << before;
    }

    ControllerWorld w;
    for (float expected : {2.0f, 3.0f, 1.0f, 2.0f}) {
        w.gm().TimeFast();
        EXPECT_FLOAT_EQ(w.speed(), expected);
    }
}

TEST(BattleController, PauseShowsTheMenuAndStopsTimeAndResumeUndoesBothWhateverTheSpeedWas) {
    ControllerWorld w;
    w.tw.world->tap(w.tw.object("Canvas/PauseBut"));
    w.tw.step();
    EXPECT_TRUE(w.menu_shown());
    EXPECT_FLOAT_EQ(w.speed(), 0);

    // the speed button is independent of the menu: it resumes with the menu still up
    w.gm().TimeFast();
    EXPECT_FLOAT_EQ(w.speed(), 1);
    EXPECT_TRUE(w.menu_shown());

    w.gm().TimeFast();
    w.gm().TimeFast();
    ASSERT_FLOAT_EQ(w.speed(), 3);
    w.gm().Cancel();
    EXPECT_FALSE(w.menu_shown());
    EXPECT_FLOAT_EQ(w.speed(), 1);
}

TEST(BattleController, TheInventoryBarToggleMovesBarTabAndArrowAndTwiceRestoresThem) {
    for (float bar_x : {0.0f, 30.0f}) {
        SCOPED_TRACE("bar at x " + std::to_string(bar_x));
        ControllerWorld w(bar_x, 140);
        w.gm().hideSeekShop();
        expect_near(w.anchored("Canvas/Slot"), vec2(bar_x, 210));
        expect_near(w.anchored("Canvas/SlotOpener"), vec2(bar_x, -10));
        expect_near(w.arrow_up(), vec3(0, -1, 0));
        EXPECT_EQ(w.gm().slot.object(), &w.tw.object("Canvas/Slot"));

        w.gm().hideSeekShop();
        expect_near(w.anchored("Canvas/Slot"), vec2(bar_x, 140));
        expect_near(w.anchored("Canvas/SlotOpener"), vec2(bar_x, -75));
        expect_near(w.arrow_up(), vec3(0, 1, 0));
    }
}

TEST(BattleController, TheInventoryBarToggleLeavesABarAtAnyOtherHeightAlone) {
    ControllerWorld w(0, 175);
    w.gm().hideSeekShop();
    expect_near(w.anchored("Canvas/Slot"), vec2(0, 175));
    expect_near(w.anchored("Canvas/SlotOpener"), vec2(0, -75));
    expect_near(w.arrow_up(), vec3(0, 1, 0));
}

TEST(BattleController, HidingThePropertiesPanelSlidesItLeftAtItsHeight) {
    ControllerWorld w;
    w.gm().hideSeek();
    expect_near(w.anchored("Canvas/TowerProperties"), vec2(-100, 20));
    EXPECT_EQ(w.gm().towRect.object(), &w.tw.object("Canvas/TowerProperties"));
    w.gm().hideSeek();
    expect_near(w.anchored("Canvas/TowerProperties"), vec2(-100, 20));
}

// A catalogue on disk: the menu as scene 0 and this battle as scene 1.
struct SceneFolder {
    SceneFolder() {
        dir = std::filesystem::temp_directory_path() / ("spireguard-battle-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        write("index.json", R"js({"scenes": ["menu.json", "battle.json"]})js");
        write("menu.json", R"js({"objects": [{"name": "Menu"}]})js");
        write("battle.json", battle_scene());
    }
    ~SceneFolder() { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

TEST(BattleController, BackToTheMenuLoadsSceneZeroAtNormalSpeed) {
    SceneFolder files;
    SceneCatalogue catalogue(files.dir);
    TestWorld tw("/nonexistent", &catalogue);
    tw.registry.add<GameManager>();
    tw.registry.add<EnemyNumber>();
    tw.world->load_now(1);
    tw.step();
    GameManager& gm = *tw.world->find("GameManager")->get<GameManager>();
    gm.PauseButton();
    gm.LoadMenu();
    EXPECT_FLOAT_EQ(tw.world->time().speed(), 1) << "the menu must not open frozen";
    EXPECT_NE(tw.world->find("GameManager"), nullptr) << "the battle stays until the frame ends";
    tw.step();
    EXPECT_EQ(tw.world->active_scene(), 0);
    EXPECT_NE(tw.world->find("Menu"), nullptr);
    EXPECT_EQ(tw.world->find("GameManager"), nullptr);
}

}  // namespace
}  // namespace sg::testing
