// What the item codes in a tower's slots do, the same on the three firing components: the passive
// bonuses and their latches per slot, the poison and slow flags at each hit, and codes that do
// nothing.
#include "towers/ItemModifiers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "battle/EnemyNumber.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turner.h"
#include "platform/random.h"
#include "tests/engine/ScriptedRandom.h"
#include "tests/engine/TestWorld.h"
#include "towers/Bullet.h"
#include "towers/Electric.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"
#include "towers/TowerManager.h"

namespace sg::testing {
namespace {

// Runs the same item checks on three firing components, through one scene template and a fixture
// that hides which component is present. Slot codes reach a tower either from the store, written
// before the scene loads, or by assigning the TowerManager's fields while it runs. Passive bonuses
// are read from the tower's stats with the enemy out of range; poison and slow flags are read from
// the enemy in the very frame of a hit, because its next frame clears them. The fixture's world is
// reused by successive loads within a test, so load() first empties the store.
constexpr double kFrame = 1.0 / 60.0;

struct Kind {
    const char* component;
    const char* tag;
    double strike;  // from the shot to the hit
};
// The component name and tag are spliced into the scene, and the strike time feeds the expected
// gap between hits.
constexpr Kind kKinds[] = {{"KuleHit", "Normal", 0.1}, {"MultipleTower", "Multi", 0.1}, {"Electric", "tesla", 0.05}};

// The tower "T" of one kind at the origin (Ad 10, As 1, crit 0) and enemy 0, standing still at `z`.
std::string tower_scene(const Kind& kind, float z = 4) {
    char position[64];
    // Nine significant digits are enough to carry a float through text without changing it.
    std::snprintf(position, sizeof position, "[0, 0, %.9g]", static_cast<double>(z));
    // The tower's name, T, is also the ending of the store keys that load() writes, so the two
    // must change together. The enemy's large health lets it outlast the hits of 10 in these
    // tests.
    return R"js({"objects": [
        {"name": "GameManager", "children": [{"name": "EnemyScript", "components": [{"EnemyNumber": {"enemNum": 1}}]}]},
        {"name": "Prefabs", "active": false, "children": [{"name": "Bullet", "components": [{"Bullet": {"speed": 30}}]}]},
        {"name": "AllBullets(Clone)"},
        {"name": "AllEnemies", "children": [
            {"name": "Enemy(0)", "tag": "Enemy", "position": )js" + std::string(position) + R"js(, "components": [
                {"EnemyHealth": {"LevelOneEnemyHealth": 100000}}, {"Turner": {}}]}]},
        {"name": "AllTowers", "children": [
            {"name": "T", "tag": ")js" + kind.tag + R"js(", "components": [
                {")js" + kind.component + R"js(": {"Range": 8, "Ad": 10, "As": 1, "crit": 0}},
                {"TowerManager": {}}, {"SoundSource": {}}, {"Animator": {}}, {"LineStrip": {}}]}]}
    ]})js";
}

struct Stats {
    int Ad;
    float As;
    int crit;
};

// The first three flags are read from EnemyHealth and the last three from Turner.
struct Flags {
    bool Poison = false, PoisonOP = false, Poisonyan = false, Slow = false, SlowOP = false, Slowyan = false;
    bool operator==(const Flags&) const = default;
};

// Comparing these texts instead of the structs makes a failed check name the flags that differ.
// The fixed order means that equal texts stand for equal flags.
std::string describe(const Flags& f) {
    std::string out;
    // Only the first entry spells out std::pair. That fixes the element type, so the rest can be
    // plain braces.
    for (auto [set, name] : {std::pair{f.Poison, "Poison"}, {f.PoisonOP, "PoisonOP"}, {f.Poisonyan, "Poisonyan"},
                             {f.Slow, "Slow"}, {f.SlowOP, "SlowOP"}, {f.Slowyan, "Slowyan"}})
        if (set) out += std::string(out.empty() ? "" : " ") + name;
    return out.empty() ? "none" : out;
}

struct ItemModifiersTest : ::testing::Test {
    ItemModifiersTest() {
        tw.registry.add<EnemyNumber>();
        tw.registry.add<EnemyHealth>();
        tw.registry.add<Turner>();
        tw.registry.add<KuleHit>();
        tw.registry.add<MultipleTower>();
        tw.registry.add<Electric>();
        tw.registry.add<TowerManager>();
        tw.registry.add<Bullet>();
    }
    // Loads the kind's scene with the slots stored for "T" ("" for an empty one).
    void load(const Kind& kind, std::vector<std::string> slots = {}, float z = 4) {
        // Slots left by the previous case would otherwise be found again, since the tower has the
        // same name in each scene.
        tw.store.delete_all();
        // Pads short lists with empty codes, so {"poison"} becomes "poison", "", "". A fourth code
        // would be dropped.
        slots.resize(3);
        // The keys read Item0T, Item1T and Item2T, and they are written before the load so that
        // the new tower can find them.
        for (int s = 0; s < 3; ++s) tw.store.set_string("Item" + std::to_string(s) + "T", slots[s]);
        tw.load(tower_scene(kind, z));
        // With the enemy in range, this frame can already fire the first shot. Its hit comes at
        // least 0.05 s later, so next_hit() still sees it.
        tw.step();
    }
    Object& tower_object() { return tw.object("AllTowers/T"); }
    TowerManager& slots() { return *tower_object().get<TowerManager>(); }
    // Runs `f` on the firing component, whichever kind it is.
    template <class F>
    auto on_tower(F f) {
        // The callable is compiled for all three component types, whichever one is present, and
        // must return the same type for each. Code that fits only some of them needs an if
        // constexpr.
        if (auto* kule = tower_object().get<KuleHit>()) return f(*kule);
        if (auto* multiple = tower_object().get<MultipleTower>()) return f(*multiple);
        return f(*tower_object().get<Electric>());
    }
    Stats stats() {
        return on_tower([](auto& t) { return Stats{t.Ad, t.As, t.crit}; });
    }
    Object& enemy() { return tw.object("AllEnemies/Enemy(0)"); }
    Flags flags() {
        auto& h = *enemy().get<EnemyHealth>();
        auto& t = *enemy().get<Turner>();
        return Flags{h.Poison, h.PoisonOP, h.Poisonyan, t.Slow, t.SlowOP, t.Slowyan};
    }
    // Steps until the tower hits (what it last left its target changes: poison ticks do not count).
    double next_hit(int max_frames = 200) {
        // Reads the tower's own record of the target's health, not the enemy's, which poison also
        // lowers.
        auto left = [this] { return on_tower([](auto& t) { return t.health; }); };
        float before = left();
        for (int frame = 0; frame < max_frames; ++frame) {
            tw.step();
            // Returns in the frame of the hit itself, before the enemy has had another update; the
            // flag checks depend on this.
            if (left() != before) return tw.world->time().clock();
        }
        // The default limit of 200 frames is about 3.3 s, well over the longest gap between hits
        // in these tests. Callers check for a positive time to catch this.
        return -1;
    }

    TestWorld tw;
};

TEST_F(ItemModifiersTest, EachCodeAddsItsPassiveBonusTheSameOnEveryKind) {
    struct Case {
        const char* code;
        int ad;
        float as;
        int crit;
    };
    const Case cases[] = {
        {"ad", 5, 0, 0},          {"as", 0, 0.1f, 0},        {"critical", 0, 0, 20},   {"poison", 0, 0, 0},
        {"slow", 0, 0, 0},        {"ad+as", 7, 0.15f, 0},    {"ad+crit", 7, 0, 30},    {"ad+poison", 7, 0, 0},
        {"ad+slow", 7, 0, 0},     {"as+crit", 0, 0.15f, 30}, {"as+poison", 0, 0.15f, 0}, {"as+slow", 0, 0.15f, 0},
        {"poison+crit", 0, 0, 30}, {"poison+slow", 0, 0, 0}, {"slow+crit", 0, 0, 30},  {"adOP", 20, 0, 0},
        {"asOP", 0, 0.3f, 0},     {"critOP", 0, 0, 50},      {"poisonOP", 0, 0, 0},    {"slowOP", 0, 0, 0},
        // not item codes: case matters, and nothing is trimmed
        {"", 0, 0, 0},            {"AD", 0, 0, 0},           {"adop", 0, 0, 0},        {"ad ", 0, 0, 0},
        {"Enemy(0)", 0, 0, 0},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.component) + " \"" + c.code + "\"");
            // At distance 50 with Range 8 the tower never fires, so only the passive part of a
            // code can show.
            load(kind, {c.code}, 50);  // nobody in range
            // Ten frames, not one, so that a bonus added again in each frame would be noticed.
            tw.step(10);
            const Stats s = stats();
            // The table holds differences from the scene's Ad 10, As 1 and crit 0; "ad+as", for
            // example, must end at Ad 17 and As 1.15.
            EXPECT_EQ(s.Ad, 10 + c.ad);
            EXPECT_FLOAT_EQ(s.As, 1 + c.as);
            EXPECT_EQ(s.crit, c.crit);
        }
    }
}

TEST_F(ItemModifiersTest, EachBonusLandsOncePerSlotForTheTowersLife) {
    struct Change {
        int slot;  // 0, 1 or 2
        const char* code;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;  // one after another, a few frames apart
        int ad;
        float as;
        int crit;
    };
    // The totals show which codes share a latch within a slot. After "ad", the pair "ad+crit" adds
    // its 30 crit but no Ad, so both draw on the same Ad latch. After "ad+as", "adOP" adds nothing
    // and Ad stays 7 up, yet "ad" still adds 5 for 12.
    const Case cases[] = {
        {"the same code in two slots counts twice", {{0, "ad"}, {1, "ad"}}, 10, 0, 0},
        {"and in three, three times", {{0, "ad"}, {1, "ad"}, {2, "ad"}}, 15, 0, 0},
        {"a pair after a plain item in the same slot", {{0, "ad"}, {0, "ad+crit"}}, 5, 0, 30},
        {"ad+as takes the OP latches", {{0, "ad+as"}, {0, "adOP"}}, 7, 0.15f, 0},
        {"but not the plain ones", {{0, "ad+as"}, {0, "ad"}}, 12, 0.15f, 0},
        {"a bonus stays once its item has left", {{0, "ad"}, {0, ""}}, 5, 0, 0},
        {"and does not come back with it", {{0, "ad"}, {0, ""}, {0, "ad"}}, 5, 0, 0},
        {"an item moved to another slot adds again", {{0, "ad"}, {0, ""}, {1, "ad"}}, 10, 0, 0},
        {"critical and critOP", {{0, "critical"}, {2, "critOP"}}, 0, 0, 70},
        {"asOP and as", {{1, "asOP"}, {1, "as"}}, 0, 0.4f, 0},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.component) + ": " + c.what);
            // The tower starts with empty slots, and the codes are then put in while it runs.
            load(kind, {}, 50);
            for (const Change& change : c.changes) {
                std::string* slot[] = {&slots().Item0, &slots().Item1, &slots().Item2};
                *slot[change.slot] = change.code;
                // The tower needs frames to notice a code before the next change overwrites it.
                // Without them, "ad" followed by "" in one slot would leave no bonus at all.
                tw.step(5);
            }
            // Half a second more gives a bonus that repeats time to show itself.
            tw.step(30);
            const Stats s = stats();
            EXPECT_EQ(s.Ad, 10 + c.ad);
            EXPECT_FLOAT_EQ(s.As, 1 + c.as);
            EXPECT_EQ(s.crit, c.crit);
        }
    }
}

TEST_F(ItemModifiersTest, ABonusOperationOnlyTakesSlotsOneToThree) {
    load(kKinds[0], {}, 50);
    auto& tower = *tower_object().get<KuleHit>();
    // These operations count slots from 1, unlike the store keys and the table above, which start
    // at 0. Slot 0 is therefore out of range here.
    for (int slot : {0, 4, -1, 100}) {
        tower.AdItem(5, slot);
        tower.AsOp(0.3f, slot);
        tower.CritOP(50, slot);
    }
    EXPECT_EQ(tower.Ad, 10);
    EXPECT_FLOAT_EQ(tower.As, 1);
    EXPECT_EQ(tower.crit, 0);
    tower.AdItem(5, 3);
    // The second call finds slot 3's latch spent, so Ad goes from 10 to 15 and not to 20.
    tower.AdItem(5, 3);
    EXPECT_EQ(tower.Ad, 15);
    // Slot 3 marks the first entry, not the third, so l must not be indexed by slot number less
    // one. The other entries show that the refused calls left no mark.
    EXPECT_EQ(tower.l, std::vector<bool>({true, false, false, false, false, false}));
}

TEST_F(ItemModifiersTest, CriticalAndCritOPMakeSeventyOneHitsInAHundredDouble) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.component);
        load(kind, {"critical", "", "critOP"}, 50);
        ASSERT_EQ(stats().crit, 70);
        ScriptedRandom scripted;
        // With crit at 20 + 50 = 70, a roll of at most 70 doubles. Rolls 0 to 70 are 71 values out
        // of 100, and 70 and 71 sit on either side of the limit.
        scripted.next = {0, 70, 71, 99};
        tw.world->set_random(&scripted);
        for (int expected : {2, 2, 1, 1}) EXPECT_EQ(on_tower([](auto& t) { return t.Critical(); }), expected);
        // The scripted source is a local of this loop pass, so the world must be given its own
        // source back before it goes away.
        tw.world->set_random(&tw.random);
    }
}

TEST_F(ItemModifiersTest, AsOPShortensThePauseByThreeTenths) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.component);
        load(kind, {"asOP"});
        EXPECT_FLOAT_EQ(stats().As, 1.3f);
        // The first hit has no pause before it and serves only as the starting point for the gaps.
        double last = next_hit();
        ASSERT_GT(last, 0);
        for (int n = 0; n < 2; ++n) {
            double hit = next_hit();
            // An As of 1.3 gives a pause of 0.75 s, against 1.05 s at As 1. With the strike time
            // the gap is 0.85 s, or 0.8 s for Electric. The end of a pause is only noticed on a
            // frame, hence the one frame of slack above.
            EXPECT_GE(hit - last, kind.strike + 0.75 - 1e-4);
            EXPECT_LE(hit - last, kind.strike + 0.75 + kFrame + 1e-4);
            last = hit;
        }
    }
}

TEST_F(ItemModifiersTest, EveryHitRaisesTheFlagsOfItsSlotsItems) {
    struct Case {
        std::vector<std::string> slots;
        // Pairs with poison or slow raise the "yan" flags instead of the plain ones, and
        // "poison+slow" raises both. Codes without either part, or in the wrong case, raise none.
        Flags raised;
    };
    const Case cases[] = {
        {{"poison"}, {.Poison = true}},
        {{"slow"}, {.Slow = true}},
        {{"poisonOP"}, {.PoisonOP = true}},
        {{"slowOP"}, {.SlowOP = true}},
        {{"ad+poison"}, {.Poisonyan = true}},
        {{"as+poison"}, {.Poisonyan = true}},
        {{"poison+crit"}, {.Poisonyan = true}},
        {{"ad+slow"}, {.Slowyan = true}},
        {{"as+slow"}, {.Slowyan = true}},
        {{"slow+crit"}, {.Slowyan = true}},
        {{"poison+slow"}, {.Poisonyan = true, .Slowyan = true}},
        {{"poison", "", "slow"}, {.Poison = true, .Slow = true}},
        {{"ad+poison", "as+poison"}, {.Poisonyan = true}},
        {{"slowOP", "poisonOP", "poison"}, {.Poison = true, .PoisonOP = true, .SlowOP = true}},
        {{"ad", "as", "critOP"}, {}},
        {{"Poison", "SLOW", "nonsense"}, {}},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.component) + " " + c.slots[0] + (c.slots.size() > 1 ? " ..." : ""));
            load(kind, c.slots);
            EXPECT_EQ(describe(flags()), "none") << "nothing before the first hit";
            // The second round proves that these effects, unlike the passive bonuses, are not
            // spent after one use.
            for (int hit = 0; hit < 2; ++hit) {
                ASSERT_GT(next_hit(), 0);
                EXPECT_EQ(describe(flags()), describe(c.raised)) << "hit " << hit;
                tw.step();
                EXPECT_EQ(describe(flags()), "none") << "the enemy takes the flags up in its next frame";
            }
        }
    }
}

TEST_F(ItemModifiersTest, AnEnemyThatIsNotThereTakesNoEffect) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.component);
        // The slots stay empty and the enemy is out of range, so any flag could come only from the
        // direct calls below.
        load(kind, {}, 50);
        // the registry index points at nobody, and the tesla holds no target
        on_tower([](auto& t) {
            // The test is made at compile time because the callable is built for every kind,
            // including one without this field. The scene has only Enemy(0), so index 7 matches
            // nobody.
            if constexpr (requires { t.enemInRange; }) t.enemInRange = 7;
            // Calls the hit effects directly, one code per slot, so no shot is needed to reach the
            // case without a target.
            t.CallItemActive("poison", "slowOP", "poison+slow");
            t.Poison();
            t.SlowYan();
        });
        // Enemy 0 still exists, so this also catches an effect that falls back on some other
        // enemy.
        EXPECT_EQ(describe(flags()), "none");
    }
}

}  // namespace
}  // namespace sg::testing
