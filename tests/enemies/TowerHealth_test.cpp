// The home tower: arrivals, game over, the heal and the restart's clearing of saved progress.
#include "enemies/TowerHealth.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "enemies/Turner.h"
#include "engine/SceneFile.h"
#include "platform/fields.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// What an arriving enemy looks like later in the frame of its arrival, before it goes.
class ArrivalWitness : public Component {
public:
    ObjectRef enemy;
    bool saw = false;
    vec3 position{0};
    bool leaving = false;
    bool carpti = false;
    std::string way;
    void on_frame() override {
        // The reference reads as false until a test sets it and again once the enemy is destroyed,
        // so later frames keep the last record.
        if (!enemy) return;
        saw = true;
        position = enemy->position();
        // A destroyed object stays readable until the end of its frame, which is what lets this
        // component look at it after the tower has dealt with it.
        leaving = enemy->destroy_pending();
        // The coin has no Turner; for it `carpti` and `way` keep their defaults.
        if (Turner* turner = enemy->get<Turner>()) {
            carpti = turner->carpti;
            way = turner->way;
        }
    }
    static const TypeInfo& static_type();
    static void describe(Fields<ArrivalWitness>&) {}
};
SG_COMPONENT(ArrivalWitness)

// The main menu and the battle, for the restart to load.
struct MenuScenes {
    MenuScenes() {
        dir = std::filesystem::temp_directory_path() / ("spireguard-towerhealth-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The order here gives the scene numbers: the menu is 0, the battle 1.
        std::ofstream(dir / "index.json") << R"js({"scenes": ["menu.json", "battle.json"]})js";
        std::ofstream(dir / "menu.json") << R"js({"objects": [{"name": "Menu"}]})js";
        std::ofstream(dir / "battle.json") << R"js({"objects": [{"name": "Battle"}]})js";
    }
    ~MenuScenes() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// `places` is the array the scene gives; `spots` the children of "Place" (null: no "Place").
std::string home_scene(const std::string& places = R"js(["", ""])js",
                       const char* spots = R"js([{"name": "yol (184)"}, {"name": "yol (185)"}])js") {
    // The comma belongs to the optional piece, so the array stays valid JSON when there is no
    // "Place".
    std::string place = spots ? R"js({"name": "Place", "children": )js" + std::string(spots) + "}," : "";
    return R"js({"objects": [
        )js" + place + R"js(
        {"name": "Canvas", "children": [
            {"name": "Health", "components": [{"Slider": {"min_value": 0, "max_value": 100}}]},
            {"name": "GameOver", "active": false},
            {"name": "Heal", "active": false}
        ]},
        {"name": "Finish", "position": [5, 0, 50], "components": [
            {"TowerHealth": {"places": )js" + places + R"js(, "panel": {"object": "Canvas/GameOver"},
                             "slider": {"object": "Canvas/Health"}, "healUp": {"object": "Canvas/Heal"}}},
            {"BoxCollider": {"is_trigger": true, "size": [2, 2, 2]}}
        ]},
        {"name": "Prefabs", "active": false, "children": [
            {"name": "Enemy", "tag": "Enemy", "components": [
                {"Turner": {"speed": 1}},
                {"Body": {"kinematic": true, "use_gravity": false}},
                {"BoxCollider": {}}
            ]},
            {"name": "Wide", "tag": "Enemy", "components": [
                {"Turner": {"speed": 1}},
                {"Body": {"kinematic": true, "use_gravity": false}},
                {"BoxCollider": {}},
                {"BoxCollider": {"center": [0, 0.5, 0]}}
            ]},
            {"name": "Coin", "tag": "Coin", "components": [
                {"Body": {"kinematic": true, "use_gravity": false}},
                {"BoxCollider": {}}
            ]}
        ]},
        {"name": "AllEnemies"},
        {"name": "Witness", "components": [{"ArrivalWitness": {}}]}
    ]})js";
}

struct TowerHealthTest : ::testing::Test {
    TowerHealthTest() {
        tw.registry.add<Turner>();
        tw.registry.add<TowerHealth>();
        tw.registry.add<ArrivalWitness>();
    }
    // Several tests load more than once. The saved values in `tw.store` are not cleared here, so a
    // test that needs a fresh tower on a later load has to clear or set them itself.
    void load(const std::string& scene = home_scene()) {
        tw.load(scene);
        tw.step();
    }
    TowerHealth& home() { return *tw.object("Finish").get<TowerHealth>(); }
    Object& panel() { return tw.object("Canvas/GameOver"); }
    Object& heal_button() { return tw.object("Canvas/Heal"); }
    float slider() { return tw.object("Canvas/Health").get<Slider>()->value; }
    float game_speed() { return tw.world->time().speed(); }
    // A copy of a template of the scene, placed at `at` under "AllEnemies".
    Object* spawn(const char* which, vec3 at) {
        return tw.world->spawn(tw.object(which), at, quat(1, 0, 0, 0), &tw.object("AllEnemies"));
    }
    // An enemy that walks into the tower's volume in the next frame.
    ObjectRef arrive() {
        // The spot is the tower's own position, so the boxes overlap from the start and one step
        // is enough. An ObjectRef is returned because the enemy may already be destroyed by then:
        // the reference turns empty where a plain pointer would dangle.
        ObjectRef enemy = spawn("Prefabs/Enemy", vec3(5, 0, 50));
        tw.step();
        return enemy;
    }
    ArrivalWitness& witness() { return *tw.object("Witness").get<ArrivalWitness>(); }
    // Finds the operation by its name in the type's description, so a test also fails if the name
    // is no longer registered.
    void call(const char* operation) { TowerHealth::static_type().operation(operation)->call(home()); }

    MenuScenes scenes;
    // Built from `scenes` and handed to `tw` by address, so the three members must keep this
    // order: the files exist before the catalogue, and the catalogue outlives the world.
    SceneCatalogue catalogue{scenes.dir};
    TestWorld tw{"/nonexistent", &catalogue};
};

TEST_F(TowerHealthTest, TheTenthArrivalEndsTheGame) {
    load();
    EXPECT_EQ(home().towerHealth, 100) << "a fresh store";
    for (int arrival = 1; arrival <= 10; ++arrival) {
        SCOPED_TRACE(arrival);
        ObjectRef enemy = arrive();
        EXPECT_FALSE(enemy) << "gone at the end of its arrival's frame";
        EXPECT_EQ(home().towerHealth, 100 - 10 * arrival);
        // The fallback -1 can't be taken for a saved value, not even for the 0 of the tenth
        // arrival.
        EXPECT_EQ(tw.store.get_int("TowerHealth", -1), 100 - 10 * arrival);
        EXPECT_FLOAT_EQ(slider(), static_cast<float>(100 - 10 * arrival));
        // Nine arrivals leave 10 health, with the panel hidden and the game running; the tenth
        // leaves 0, which shows the panel and sets the speed to 0.
        bool over = arrival == 10;
        EXPECT_EQ(panel().active_self(), over);
        EXPECT_FLOAT_EQ(game_speed(), over ? 0.0f : 1.0f);
    }
}

TEST_F(TowerHealthTest, OnlyEnemiesCountAndEachIsSentBelowTheTower) {
    struct Case {
        const char* which;
        bool counts;
    };
    for (Case c : {Case{"Prefabs/Enemy", true}, Case{"Prefabs/Coin", false}}) {
        SCOPED_TRACE(c.which);
        load();
        Object* visitor = spawn(c.which, vec3(5, 0, 45));  // outside the volume for its first frame
        tw.step();
        // Set after the first frame, in which a Turner turns its heading to "forward" by itself.
        // Only then does "forward" further down prove that the arrival changed it.
        if (Turner* turner = visitor->get<Turner>()) turner->way = "left";
        witness().enemy = visitor;
        // Inside the volume but off its centre, so a move to the tower's x and z can be told from
        // one that keeps the visitor's own.
        visitor->set_position(vec3(5.5f, 0.2f, 50.5f));
        tw.step();
        // Without a record the witness still holds its defaults, and `leaving` = false would pass
        // for the coin unseen.
        ASSERT_TRUE(witness().saw);
        EXPECT_EQ(witness().leaving, c.counts);
        EXPECT_EQ(home().towerHealth, c.counts ? 90 : 100);
        EXPECT_EQ(tw.store.has_key("TowerHealth"), c.counts);
        if (c.counts) {
            EXPECT_EQ(witness().position, vec3(5, -100, 50)) << "the tower's own x and z";
            EXPECT_TRUE(witness().carpti);
            EXPECT_EQ(witness().way, "forward");
        } else {
            EXPECT_EQ(witness().position, vec3(5.5f, 0.2f, 50.5f));
        }
        // The enemy's round saved 90. Left in the store, it would be the starting health of the
        // coin's round, which expects 100.
        tw.store.delete_all();
    }
}

TEST_F(TowerHealthTest, AnEnemyWithTwoCollidersCostsTenOnce) {
    load();
    // Both boxes of "Wide" enter the volume in the same frame. Charging for each entry would leave
    // 80, not 90.
    ObjectRef enemy = spawn("Prefabs/Wide", vec3(5, 0, 50));
    tw.step();
    EXPECT_FALSE(enemy);
    EXPECT_EQ(home().towerHealth, 90);
}

TEST_F(TowerHealthTest, TheHealButtonShowsAt90OrLess) {
    load();
    struct Case {
        int health;
        bool shown;
    };
    // The last case goes back to 100 after the button was shown, so hiding it again is covered
    // too.
    for (Case c : {Case{100, false}, Case{91, false}, Case{90, true}, Case{10, true}, Case{-10, true}, Case{100, false}}) {
        SCOPED_TRACE(c.health);
        // Written straight into the field with no arrival: the button and the slider have to
        // follow the health frame by frame.
        home().towerHealth = c.health;
        tw.step();
        EXPECT_EQ(heal_button().active_self(), c.shown);
        // The slider's range starts at 0, so a health of -10 reads as 0 there while the field
        // keeps its value.
        EXPECT_FLOAT_EQ(slider(), static_cast<float>(c.health < 0 ? 0 : c.health));
    }
}

TEST_F(TowerHealthTest, HealUpGrantsOnlyARequestedHeal) {
    load();
    arrive();
    arrive();
    call("HealUp");
    EXPECT_EQ(home().towerHealth, 80) << "nothing asked for";
    EXPECT_EQ(tw.store.get_int("TowerHealth"), 80);
    // This operation only notes the request in `healUpbool`; the health changes when "HealUp"
    // finds the flag set, and that clears it.
    call("HealUptrue");
    EXPECT_TRUE(home().healUpbool);
    call("HealUp");
    EXPECT_EQ(home().towerHealth, 100);
    EXPECT_FALSE(home().healUpbool);
    EXPECT_EQ(tw.store.get_int("TowerHealth"), 100);
    // Takes the health from 100 to 90, so a second heal left over from the first request would
    // show.
    arrive();
    call("HealUp");
    EXPECT_EQ(home().towerHealth, 90) << "one request, one heal";
}

TEST_F(TowerHealthTest, AStoredZeroStartsAtZeroWithoutGameOver) {
    // Saved before the load, because the tower takes its starting health from the store.
    tw.store.set_int("TowerHealth", 0);
    load();
    EXPECT_EQ(home().towerHealth, 0);
    // The end of the game hangs on an arrival, not on the health being 0, so a tower that loads
    // with 0 plays on until the next enemy.
    EXPECT_FALSE(panel().active_self());
    EXPECT_FLOAT_EQ(game_speed(), 1);
    EXPECT_TRUE(heal_button().active_self());
    arrive();
    // The count goes on below 0, so the game must end at 0 or less and not just at exactly 0.
    EXPECT_EQ(home().towerHealth, -10);
    EXPECT_EQ(tw.store.get_int("TowerHealth"), -10);
    EXPECT_TRUE(panel().active_self());
    EXPECT_FLOAT_EQ(game_speed(), 0);
}

TEST_F(TowerHealthTest, HealthNearTheLowestIntegerStaysThere) {
    struct Case {
        int stored;
        int after;
    };
    // Taking 10 from INT_MIN + 9 would overflow, so the result is held at INT_MIN. INT_MIN + 10
    // lands on it exactly, and INT_MIN + 11 is the first value that loses the full 10.
    for (Case c : {Case{INT_MIN, INT_MIN}, Case{INT_MIN + 9, INT_MIN}, Case{INT_MIN + 10, INT_MIN},
                   Case{INT_MIN + 11, INT_MIN + 1}}) {
        SCOPED_TRACE(c.stored);
        // The arrival of the round before ended the game and left the speed at 0.
        tw.world->time().set_speed(1);
        tw.store.set_int("TowerHealth", c.stored);
        load();
        arrive();
        EXPECT_EQ(home().towerHealth, c.after);
        EXPECT_EQ(tw.store.get_int("TowerHealth"), c.after);
    }
}

TEST_F(TowerHealthTest, PlacesTakeTheSpotNamesAsFarAsBothGo) {
    struct Case {
        const char* places;
        const char* spots;
        std::vector<std::string> expected;
    };
    const char* two = R"js([{"name": "yol (184)"}, {"name": "yol (185)"}])js";
    // The scene's array fixes the length. Two spots fill the first two of three places and leave
    // "c"; a single place takes the first spot and drops the second; with no spots, or no "Place",
    // the given names stay.
    const Case cases[] = {
        {R"js(["", ""])js", two, {"yol (184)", "yol (185)"}},
        {R"js(["a", "b", "c"])js", two, {"yol (184)", "yol (185)", "c"}},
        {R"js(["a"])js", two, {"yol (184)"}},
        {R"js([])js", two, {}},
        {R"js(["a", "b"])js", "[]", {"a", "b"}},
        {R"js(["a", "b"])js", nullptr, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.places) + " with " + (c.spots ? c.spots : "no Place"));
        load(home_scene(c.places, c.spots));
        EXPECT_EQ(home().places, c.expected);
    }
}

TEST_F(TowerHealthTest, RestartClearsTheBattlesProgressAndOpensTheMenu) {
    load();  // places: "yol (184)" and "yol (185)"
    std::vector<std::string> keys;
    // "yol (9)" is not among the tower's places, so its six keys show that only listed spots are
    // cleared.
    for (const char* spot : {"yol (184)", "yol (185)", "yol (9)"})
        for (const char* prefix : {"available", "Item0", "Item1", "Item2", "TowerType", "Level"})
            keys.push_back(std::string(prefix) + spot);
    for (const char* key : {"Slot0", "Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "WaweNumber", "Money",
                            "TowerHealth", "Tutorial"})
        keys.emplace_back(key);
    // Every key exists beforehand, so one found missing afterwards was removed by the restart.
    for (const std::string& key : keys) tw.store.set_int(key, 1);
    tw.world->time().set_speed(0);  // as under the game-over panel

    call("Restart");
    // Checked before the next step: the speed is back at once, while the change of scene waits for
    // the end of the frame.
    EXPECT_FLOAT_EQ(game_speed(), 1);

    // every key of a spot in `places` goes, its tower's kind and level too: a tower bought there
    // later starts at level 1
    const std::vector<std::string> remaining = {
        "availableyol (9)", "Item0yol (9)", "Item1yol (9)", "Item2yol (9)", "TowerTypeyol (9)", "Levelyol (9)",
        "Slot5",            "Tutorial",
    };
    // Looks at all 28 keys both ways: the 8 in `remaining` must still be there and the other 20
    // must be gone, so clearing too much fails as well as clearing too little.
    for (const std::string& key : keys) {
        bool stays = std::find(remaining.begin(), remaining.end(), key) != remaining.end();
        EXPECT_EQ(tw.store.has_key(key), stays) << key;
    }

    EXPECT_NE(tw.world->find("Finish"), nullptr) << "the menu comes at the end of the frame";
    tw.step();
    EXPECT_EQ(tw.world->active_scene(), 0);
    EXPECT_NE(tw.world->find("Menu"), nullptr);
}

}  // namespace
}  // namespace sg::testing
