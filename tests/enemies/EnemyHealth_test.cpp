// Enemy health: the three poisons, death in the first frame at or below 0, the coin and the item
// roll.
#include "enemies/EnemyHealth.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "enemies/ItemCreator.h"
#include "platform/random.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// Sees, later in the same frame, what the enemy's death did to it before it goes.
class DeathWitness : public Component {
public:
    // Turns empty once the enemy is gone, which on_frame() tests before it reads anything.
    ObjectRef enemy;
    // Stays true once set. Tests check it first, since the other fields hold mere defaults until a
    // frame has been seen.
    bool saw = false;
    vec3 position{0};
    bool leaving = false;
    bool vefat = false;
    float health = 0;
    // Copies plain values because the enemy is removed at the end of the frame it dies in, and the
    // tests look after that. When it is gone the early return leaves the last values standing.
    void on_frame() override {
        if (!enemy) return;
        saw = true;
        position = enemy->position();
        leaving = enemy->destroy_pending();
        vefat = enemy->get<EnemyHealth>()->vefat;
        health = enemy->get<EnemyHealth>()->Health();
    }
    static const TypeInfo& static_type();
    // Makes the reference settable from the scene text, where "Witness" names the enemy by its
    // path.
    static void describe(Fields<DeathWitness>& f) { f.field("enemy", &DeathWitness::enemy); }
};
SG_COMPONENT(DeathWitness)

// A resources folder with the coin.
struct CoinFolder {
    // The process id keeps parallel test processes apart. The folder must exist before the stream
    // opens, as an ofstream does not create it.
    CoinFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-enemyhealth-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        std::ofstream(root / "coin.template.json") << R"js({"object": {"name": "coin", "tag": "Coin"}})js";
    }
    ~CoinFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

struct Battle {
    bool dropper = true;   // an ItemCreator on "GameManager"
    std::string tutorial;  // "", "shown" or "hidden": a "TutorialManager" object
};

// Wave 1 (a fresh store): the drop chance is 5 %. The drop table holds "item0" to "item19".
std::string battle_scene(const Battle& b) {
    // Two lists grow together: table holds the references that go into itemName, and templates
    // holds the objects under "Prefabs" that they point to. Their names must match.
    std::string table;
    std::string templates;
    for (int i = 0; i < 20; ++i) {
        std::string name = "item" + std::to_string(i);
        // The comma goes in front of every entry but the first, because JSON allows none after the
        // last.
        table += std::string(i ? ", " : "") + R"js({"object": "Prefabs/)js" + name + "\"}";
        templates += std::string(i ? ", " : "") + R"js({"name": ")js" + name + "\"}";
    }
    // Starts with a comma since it follows the GameManager component in the same list; when it is
    // empty the list simply ends there.
    std::string dropper = b.dropper ? R"js(, {"ItemCreator": {"itemName": [)js" + table + "]}}" : "";
    std::string tutorial;
    // Ends with a comma because the "AllEnemies" object follows it. With an empty setting nothing
    // is inserted and the scene has no such object at all, which differs from having a hidden one.
    if (!b.tutorial.empty())
        tutorial = R"js({"name": "TutorialManager", "active": )js" + std::string(b.tutorial == "shown" ? "true" : "false") + "},";
    // "Witness" stands after "AllEnemies" in the scene, and DeathWitness depends on having its
    // turn after the enemy in the same frame.
    return R"js({"objects": [
        {"name": "Prefabs", "active": false, "children": [)js" + templates + R"js(]},
        {"name": "GameManager", "components": [{"GameManager": {}})js" + dropper + R"js(], "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {}}]}
        ]},
        )js" + tutorial + R"js(
        {"name": "AllEnemies", "children": [
            {"name": "Enemy(0)", "tag": "Enemy", "position": [2, 0, 5], "components": [
                {"EnemyHealth": {"LevelOneEnemyHealth": 30}},
                {"Body": {"kinematic": true, "use_gravity": false}},
                {"BoxCollider": {}}
            ], "children": [
                {"name": "SnowEffect", "active": false},
                {"name": "PoisonEffect", "active": false}
            ]}
        ]},
        {"name": "Witness", "components": [{"DeathWitness": {"enemy": {"object": "AllEnemies/Enemy(0)"}}}]}
    ]})js";
}

struct EnemyHealthTest : ::testing::Test {
    EnemyHealthTest() {
        tw.registry.add<GameManager>();
        tw.registry.add<EnemyNumber>();
        tw.registry.add<ItemCreator>();
        tw.registry.add<EnemyHealth>();
        tw.registry.add<DeathWitness>();
    }
    // Builds a new scene each time, so a test can call it once per case and get a living enemy
    // with 30 health again. The step runs its first frame.
    void load(const Battle& b = {}) {
        tw.load(battle_scene(b));
        tw.step();
    }
    // Gives null once the enemy has been removed, which is how the tests check for its end.
    // enemy() follows this pointer without a check, so it may be called only while the enemy
    // exists.
    Object* enemy_object() { return tw.world->find_any("AllEnemies/Enemy(0)"); }
    EnemyHealth& enemy() { return *enemy_object()->get<EnemyHealth>(); }
    Object& poison_effect() { return tw.object("AllEnemies/Enemy(0)/PoisonEffect"); }
    DeathWitness& witness() { return *tw.object("Witness").get<DeathWitness>(); }
    std::vector<Object*> coins() {
        std::vector<Object*> out;
        tw.world->find_all_with_tag("Coin", out);
        return out;
    }
    // Finds at most one object per item name, so two drops of the same item would count as one.
    std::vector<Object*> dropped_items() {
        std::vector<Object*> out;
        for (int i = 0; i < 20; ++i)
            if (Object* item = tw.world->find("item" + std::to_string(i) + "(Clone)")) out.push_back(item);
        return out;
    }

    CoinFolder folder;
    // Declared after folder so that the coin's file is there when the world is built and is
    // deleted only after the world is gone.
    TestWorld tw{folder.root};
};

TEST_F(EnemyHealthTest, EachPoisonTicksOncePerSecondThenHidesItsEffect) {
    struct Case {
        // A pointer to member, so that one loop can raise whichever of the three flags the case
        // names.
        bool EnemyHealth::*flag;
        const char* name;
        float start;
        std::vector<float> each_second;  // health at once, after 1 s, 2 s, ...
        int hidden_at;                   // seconds
    };
    // Poison takes 2 three times, PoisonOP 6 four times and Poisonyan 3 four times, with the first
    // tick at once. The last value is repeated to show that the second after the final tick brings
    // no more damage, just the hiding of the effect.
    const Case cases[] = {
        {&EnemyHealth::Poison, "Poison", 30, {28, 26, 24, 24}, 3},
        {&EnemyHealth::PoisonOP, "PoisonOP", 100, {94, 88, 82, 76, 76}, 4},
        {&EnemyHealth::Poisonyan, "Poisonyan", 30, {27, 24, 21, 18, 18}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        enemy().Health(c.start);
        enemy().*c.flag = true;
        tw.step();
        EXPECT_FALSE(enemy().*c.flag) << "the request is taken";
        for (std::size_t second = 0; second < c.each_second.size(); ++second) {
            SCOPED_TRACE(second);
            if (second > 0) {
                // A second is 60 frames: after 59 the old value must still stand, and the next
                // single step brings the tick.
                tw.step(59);
                EXPECT_FLOAT_EQ(enemy().Health(), c.each_second[second - 1]) << "not before the second is up";
                tw.step();
            }
            EXPECT_FLOAT_EQ(enemy().Health(), c.each_second[second]);
            EXPECT_EQ(poison_effect().active_self(), static_cast<int>(second) < c.hidden_at);
        }
        // Waits well past the end to show that the routine has stopped for good.
        tw.run_seconds(3);
        EXPECT_FLOAT_EQ(enemy().Health(), c.each_second.back());
    }
}

TEST_F(EnemyHealthTest, TheStrongPoisonKillsA20HealthEnemyAtItsFourthTick) {
    load();
    enemy().Health(20);
    enemy().PoisonOP = true;
    tw.step();
    EXPECT_FLOAT_EQ(enemy().Health(), 14);
    tw.step(60);
    EXPECT_FLOAT_EQ(enemy().Health(), 8);
    tw.step(60);
    EXPECT_FLOAT_EQ(enemy().Health(), 2);
    tw.step(60);
    EXPECT_FLOAT_EQ(enemy().Health(), -4);
    // The fourth tick brought 2 down to -4, but the enemy was still there after that frame; it is
    // the health check of the following frame that removes it.
    tw.step();
    EXPECT_EQ(enemy_object(), nullptr) << "dead at its next check";
}

// Two light poisons a frame apart, then a strong one: all three tick side by side.
TEST_F(EnemyHealthTest, PoisonsStackAndTheFirstToEndHidesTheEffect) {
    load();
    enemy().Health(100);
    enemy().Poison = true;
    tw.step();  // the first light poison ticks now, at 1 s and at 2 s, and ends at 3 s
    EXPECT_FLOAT_EQ(enemy().Health(), 98);
    enemy().Poison = true;
    tw.step();  // the second, one frame behind
    EXPECT_FLOAT_EQ(enemy().Health(), 96);
    enemy().PoisonOP = true;
    tw.step();  // the strong one, two frames behind, with a fourth tick at 3 s
    EXPECT_FLOAT_EQ(enemy().Health(), 90);
    // Counting from the first poison's tick as frame 1, the others started in frames 2 and 3.
    // These 57 frames end at frame 60, one before the first poison is due again in frame 61.
    tw.step(57);
    EXPECT_FLOAT_EQ(enemy().Health(), 90);
    tw.step();
    EXPECT_FLOAT_EQ(enemy().Health(), 88) << "the first poison's second tick";
    tw.step(2);
    EXPECT_FLOAT_EQ(enemy().Health(), 80) << "then the second's and the strong one's";
    // Runs to frame 180. The third round falls in frames 121 to 123 and takes 2, 2 and 6, so 80
    // becomes 70; the first poison ends in frame 181.
    tw.step(117);
    EXPECT_FLOAT_EQ(enemy().Health(), 70);
    EXPECT_TRUE(poison_effect().active_self());
    tw.step();
    EXPECT_FALSE(poison_effect().active_self()) << "the first poison to end hides the effect";
    // Frame 182 ends the second light poison and frame 183 brings the strong one's fourth tick,
    // from 70 to 64. The effect is not shown again for it.
    tw.step(2);
    EXPECT_FLOAT_EQ(enemy().Health(), 64) << "while the strong one still ticks";
    EXPECT_FALSE(poison_effect().active_self());
    tw.run_seconds(3);
    EXPECT_FLOAT_EQ(enemy().Health(), 64);
}

TEST_F(EnemyHealthTest, DiesInTheFirstFrameAtOrBelowZero) {
    struct Case {
        float health;
        bool dies;
    };
    // Negative zero compares equal to zero, so it kills as well, while 0.001 is above zero and
    // must not be rounded down to a death.
    for (Case c : {Case{0, true}, Case{-0.0f, true}, Case{-20, true}, Case{0.001f, false}, Case{30, false}}) {
        SCOPED_TRACE(c.health);
        load();
        enemy().Health(c.health);
        tw.step();
        ASSERT_TRUE(witness().saw);
        // Destruction is pending while the frame still runs, so the witness can read the enemy;
        // the object itself is gone when step() returns.
        EXPECT_EQ(witness().leaving, c.dies);
        EXPECT_EQ(witness().vefat, c.dies);
        EXPECT_EQ(enemy_object() == nullptr, c.dies) << "gone at the end of that frame";
        if (c.dies) EXPECT_EQ(witness().position, vec3(2, -100, 5)) << "below the ground, at its own x and z";
        else EXPECT_EQ(witness().position, vec3(2, 0, 5));
    }
}

TEST_F(EnemyHealthTest, AHitBelowZeroIsNotClamped) {
    load();
    // Starts from 30, so the hit leaves -20, and the witness must read exactly that and not 0.
    enemy().Health(enemy().Health() - 50);  // a tower's hit: read, subtract, write back
    tw.step();
    EXPECT_FLOAT_EQ(witness().health, -20);
    EXPECT_TRUE(witness().leaving);
}

TEST_F(EnemyHealthTest, DropsOneCoinAboveWhereItDied) {
    load();
    enemy().Health(0);
    tw.step();
    auto dropped = coins();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0]->name(), "coin(Clone)");
    // One above the spot where the enemy stood at (2, 0, 5), not above the place at y -100 to
    // which the dying enemy is moved.
    EXPECT_EQ(dropped[0]->position(), vec3(2, 1, 5));
    tw.run_seconds(1);
    EXPECT_EQ(coins().size(), 1u);
}

TEST_F(EnemyHealthTest, WithoutTheCoinResourceItStillDies) {
    // A separate world with its own registry, so the component types must be registered again; the
    // fixture's tw plays no part here.
    TestWorld bare;  // no resources at all
    bare.registry.add<GameManager>();
    bare.registry.add<EnemyNumber>();
    bare.registry.add<ItemCreator>();
    bare.registry.add<EnemyHealth>();
    bare.registry.add<DeathWitness>();
    bare.load(battle_scene({}));
    bare.step();
    bare.world->find_any("AllEnemies/Enemy(0)")->get<EnemyHealth>()->Health(-5);
    bare.step();
    EXPECT_EQ(bare.world->find_any("AllEnemies/Enemy(0)"), nullptr);
    EXPECT_EQ(bare.world->find_with_tag("Coin"), nullptr);
}

// Wave 1 drops with 5 %: the roll, then the band of the drop table, then the index in that band.
TEST_F(EnemyHealthTest, AWave1EnemyDropsAnItemOnlyOnRollsBelowFive) {
    struct Case {
        int roll;
        int band;
        std::pair<int, int> index_range;  // asked for when it drops
        int index;
        bool drops;
    };
    // The cases sit on the edges. Roll 4 drops and 5 does not; bands 0 to 84, 85 to 94 and 95 to
    // 99 lead to items 0 to 4, 5 to 14 and 15 to 19. The upper end of a range is excluded, so {5,
    // 15} gives 14 at most.
    const Case cases[] = {
        {0, 0, {0, 5}, 4, true},     {4, 84, {0, 5}, 0, true},    {0, 85, {5, 15}, 14, true},
        {3, 94, {5, 15}, 5, true},   {1, 95, {15, 20}, 19, true}, {2, 99, {15, 20}, 15, true},
        {5, 0, {}, 0, false},        {99, 0, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("roll " + std::to_string(c.roll) + ", band " + std::to_string(c.band));
        ScriptedRandom random;
        random.next = {c.roll, c.band, c.index};
        load();
        // Put in place after load(), so that nothing the first frame might ask for can use up the
        // three scripted numbers.
        tw.world->set_random(&random);
        EXPECT_EQ(tw.object("GameManager").get<ItemCreator>()->enemType, 5);
        enemy().Health(0);
        tw.step();
        auto items = dropped_items();
        if (c.drops) {
            ASSERT_EQ(random.asked.size(), 3u);
            EXPECT_EQ(random.asked[0], std::make_pair(0, 100));
            EXPECT_EQ(random.asked[1], std::make_pair(0, 100));
            EXPECT_EQ(random.asked[2], c.index_range);
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0]->name(), "item" + std::to_string(c.index) + "(Clone)");
            EXPECT_EQ(items[0]->position(), vec3(2, 1, 5));
        } else {
            // A failed roll must end the matter: asking for a band or an index as well would shift
            // the numbers for whatever draws next.
            EXPECT_EQ(random.asked.size(), 1u) << "only the roll";
            EXPECT_TRUE(items.empty());
        }
        EXPECT_EQ(coins().size(), 1u) << "the coin drops either way";
        // The scripted source lives inside the loop body, so the world is pointed back at its own
        // before that object goes out of scope.
        tw.world->set_random(&tw.random);
    }
}

TEST_F(EnemyHealthTest, NoItemRollWhileTheTutorialRunsOrWithoutADropper) {
    struct Case {
        Battle battle;
        bool rolls;
    };
    // The first two cases differ just in whether the tutorial object is active, which shows that
    // its state counts and not its presence. The third has no ItemCreator to roll with.
    const Case cases[] = {
        {{.tutorial = "shown"}, false},
        {{.tutorial = "hidden"}, true},  // a finished tutorial hides its object
        {{.dropper = false, .tutorial = ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.battle.dropper ? "tutorial " + c.battle.tutorial : std::string("no dropper")));
        ScriptedRandom random;  // every roll 0: a drop whenever there is a roll
        load(c.battle);
        tw.world->set_random(&random);
        enemy().Health(0);
        tw.step();
        // Checks that no number was asked for at all, which is stricter than finding no item,
        // since a failed roll would also leave none.
        EXPECT_EQ(random.asked.empty(), !c.rolls);
        EXPECT_EQ(dropped_items().size(), c.rolls ? 1u : 0u);
        EXPECT_EQ(coins().size(), 1u);
        EXPECT_EQ(enemy_object(), nullptr);
        tw.world->set_random(&tw.random);
    }
}

}  // namespace
}  // namespace sg::testing
