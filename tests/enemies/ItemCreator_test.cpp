// The item dropper: the drop chance of the current wave and the spawning of drop table entries.
#include "enemies/ItemCreator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// A resources folder with the drop sound.
struct SoundFolder {
    SoundFolder() {
        // The process id in the folder name keeps two test processes running at once from sharing
        // a folder, which the first to finish would delete under the other.
        root = std::filesystem::temp_directory_path() / ("spireguard-itemcreator-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        // a tenth of a second of 8 kHz mono 8-bit sound
        auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        // The size after "RIFF" counts what follows it: 36 header bytes and 800 samples. The
        // explicit length 4 keeps the zero bytes, at the first of which a plain literal would end.
        std::string wav = "RIFF" + le32(36 + 800) + "WAVEfmt " + le32(16) + std::string("\x01\0\x01\0", 4) + le32(8000) +
                          le32(8000) + std::string("\x01\0\x08\0", 4) + "data" + le32(800) + std::string(800, '\x80');
        std::ofstream(root / "drop.wav", std::ios::binary) << wav;
    }
    ~SoundFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// A drop table of three entries, the middle one left empty in the scene.
constexpr const char* kScene = R"js({"objects": [
    {"name": "Prefabs", "active": false, "children": [{"name": "ad"}, {"name": "slow"}]},
    {"name": "GameManager", "rotation": [0, 30, 0], "components": [
        {"GameManager": {}},
        {"ItemCreator": {"itemName": [{"object": "Prefabs/ad"}, null, {"object": "Prefabs/slow"}]}}
    ], "children": [
        {"name": "EnemyScript", "components": [{"EnemyNumber": {}}]},
        {"name": "Audio Source", "components": [{"SoundSource": {"clip": "drop"}}]}
    ]}
]})js";

struct ItemCreatorTest : ::testing::Test {
    ItemCreatorTest() {
        tw.registry.add<GameManager>();
        tw.registry.add<EnemyNumber>();
        tw.registry.add<ItemCreator>();
        tw.load(kScene);
        tw.step();
    }
    ItemCreator& dropper() { return *tw.object("GameManager").get<ItemCreator>(); }
    EnemyNumber& spawner() { return *tw.object("GameManager/EnemyScript").get<EnemyNumber>(); }
    // Counts copies by the suffix that spawning adds to the name, so the templates "ad" and "slow"
    // don't count.
    int clones() {
        int count = 0;
        for (Object* object : tw.world->scene_objects())
            if (object->name().ends_with("(Clone)")) ++count;
        return count;
    }

    // Must stand before `tw`: the sound file is written before the world gets the folder, and the
    // world is gone before the folder is removed.
    SoundFolder folder;
    TestWorld tw{folder.root};
};

TEST_F(ItemCreatorTest, TheDropChanceFollowsTheWaveKind) {
    struct Case {
        int waweNum;
        int chance;
    };
    // The chances repeat every 23 waves: 24 pays like 1, 28 like 5, 41 like 18. C++ remainders
    // keep the sign, so -1 and -22 stay negative and give 0, while -23 leaves 0 and gives 80.
    // INT_MAX leaves 5, INT_MIN leaves -6.
    const Case cases[] = {
        {1, 5},    {4, 5},    {5, 80},   {6, 8},    {7, 8},    {11, 8},   {12, 80},  {13, 12},
        {17, 12},  {18, 80},  {19, 15},  {22, 15},  {23, 80},  {0, 80},   {24, 5},   {28, 80},
        {41, 80},  {46, 80},  {-1, 0},   {-22, 0},  {-23, 80}, {INT_MIN, 0}, {INT_MAX, 80},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.waweNum);
        spawner().waweNum = c.waweNum;
        tw.step();
        EXPECT_EQ(dropper().enemType, c.chance);
    }
}

TEST_F(ItemCreatorTest, DropsAnEntryWhereAskedWithTheManagersRotationAndASound) {
    dropper().itemCreate(2, vec3(1, 2, 3));
    Object* item = dropper().clone.get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name(), "slow(Clone)");
    EXPECT_EQ(item->position(), vec3(1, 2, 3));
    // The template lies under the inactive "Prefabs"; its copy must not be inactive with it.
    EXPECT_TRUE(item->active());
    quat expected = tw.object("GameManager").rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(item->rotation(), expected)), 1.0f, 1e-5f);
    EXPECT_EQ(tw.audio.plays(), 1);
}

TEST_F(ItemCreatorTest, AnIndexOutsideTheTableOrAnEmptyEntryDropsNothing) {
    // Index 1 is the null entry of the scene; 3 is the first past its three entries.
    for (int h : {-1, 1, 3, 20, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(h);
        dropper().itemCreate(h, vec3(0));
        EXPECT_EQ(clones(), 0);
        EXPECT_FALSE(dropper().clone);
        EXPECT_EQ(tw.audio.plays(), 0);
    }
}

}  // namespace
}  // namespace sg::testing
