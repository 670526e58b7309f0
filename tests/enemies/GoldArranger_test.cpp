// The coin: 0.1 s after it lands on ground tagged "Plane" it pays the running wave's gold into the
// wallet, plays its sound and goes.
#include "enemies/GoldArranger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/EnemyNumber.h"
#include "economy/Money.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

// The coin template as a dying enemy drops it: a falling body with a trigger volume and a sound.
struct CoinFolder {
    CoinFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-goldarranger-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        std::ofstream(root / "coin.template.json") << R"js({"object": {"name": "coin", "tag": "Coin", "components": [
            {"Body": {}}, {"SphereCollider": {"is_trigger": true, "radius": 0.2}},
            {"GoldArranger": {}}, {"SoundSource": {"clip": "coinsound"}}]}})js";
        auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        std::string wav = "RIFF" + le32(36 + 800) + "WAVEfmt " + le32(16) + std::string("\x01\0\x01\0", 4) + le32(8000) +
                          le32(8000) + std::string("\x01\0\x08\0", 4) + "data" + le32(800) + std::string(800, '\x80');
        std::ofstream(root / "coinsound.wav", std::ios::binary) << wav;
    }
    ~CoinFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// Two pieces of ground meet at x = 5; an untagged table stands at x = 20.
std::string coin_scene(bool wallet = true) {
    const std::string money = wallet ? R"js(, {"name": "MoneyManager", "components": [{"Money": {}}]})js" : "";
    return R"js({"objects": [
        {"name": "Ground", "tag": "Plane", "position": [0, -0.5, 0], "components": [{"BoxCollider": {"size": [10, 1, 10]}}]},
        {"name": "Verge", "tag": "Plane", "position": [5.5, -0.5, 0], "components": [{"BoxCollider": {"size": [1, 1, 10]}}]},
        {"name": "Table", "position": [20, -0.5, 0], "components": [{"BoxCollider": {"size": [2, 1, 2]}}]},
        {"name": "GameManager", "children": [
            {"name": "EnemyScript", "components": [{"EnemyNumber": {"enemGold": 50}}]})js" +
           money + R"js(
        ]}
    ]})js";
}

struct CoinTest : ::testing::Test {
    CoinTest() {
        tw.registry.add<EnemyNumber>();
        tw.registry.add<Money>();
        tw.registry.add<GoldArranger>();
    }
    void load(bool wallet = true) {
        tw.load(coin_scene(wallet));
        tw.step();
    }
    Object* drop(vec3 at) { return tw.world->spawn(*tw.resources.load_template("coin"), at, quat(1, 0, 0, 0)); }
    int coins() {
        std::vector<Object*> found;
        tw.world->find_all_with_tag("Coin", found);
        return static_cast<int>(found.size());
    }
    int& balance() { return tw.object("GameManager/MoneyManager").get<Money>()->money; }
    int& gold() { return tw.object("GameManager/EnemyScript").get<EnemyNumber>()->enemGold; }

    CoinFolder folder;
    TestWorld tw{folder.root};
};

TEST_F(CoinTest, PaysATenthOfASecondAfterTouchingTheGroundPlaysAndGoes) {
    load();
    ASSERT_EQ(balance(), 3500);
    Object* coin = drop(vec3(0, 0.1f, 0));  // already on the ground: the entry comes with the next frame
    tw.step();
    EXPECT_EQ(coin->get<GoldArranger>()->eneNum.get(), tw.object("GameManager/EnemyScript").get<EnemyNumber>());
    tw.step(5);
    EXPECT_EQ(balance(), 3500);
    EXPECT_EQ(coins(), 1);
    EXPECT_EQ(tw.audio.plays(), 0);
    tw.step();
    EXPECT_EQ(balance(), 3550);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(tw.audio.plays(), 1);
    tw.run_seconds(1);
    EXPECT_EQ(balance(), 3550) << "once";
}

TEST_F(CoinTest, PaysTheGoldOfTheWaveRunningWhenItLands) {
    load();
    drop(vec3(0, 3, 0));
    tw.run_seconds(0.3f);
    ASSERT_EQ(coins(), 1) << "still falling";
    gold() = 700;  // the next wave was spawned meanwhile
    tw.run_seconds(2);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(balance(), 4200);

    // what counts is the gold when the coin pays, a tenth of a second after it landed
    drop(vec3(0, 0.1f, 0));
    tw.step(3);
    gold() = 900;
    tw.step(4);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(balance(), 5100);
}

TEST_F(CoinTest, OnlyGroundTaggedPlaneCounts) {
    load();
    drop(vec3(20, 0.1f, 0));
    tw.run_seconds(0.5f);
    EXPECT_EQ(coins(), 1);
    EXPECT_EQ(balance(), 3500);
}

// Each entry starts its own payout; both end in the same frame, before the coin is gone.
TEST_F(CoinTest, TouchingTwoPiecesOfGroundInOneFramePaysTwice) {
    load();
    drop(vec3(5, 0.1f, 0));
    tw.run_seconds(0.5f);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(balance(), 3600);
    EXPECT_EQ(tw.audio.plays(), 2);
}

TEST_F(CoinTest, TheBalanceStopsAtTheTopOfTheIntRange) {
    load();
    balance() = INT_MAX - 10;
    drop(vec3(0, 0.1f, 0));
    tw.run_seconds(0.5f);
    EXPECT_EQ(balance(), INT_MAX);
}

TEST_F(CoinTest, WithoutAWalletTheCoinStillGoes) {
    load(false);
    drop(vec3(0, 0.1f, 0));
    tw.run_seconds(0.5f);
    EXPECT_EQ(coins(), 0);
}

}  // namespace
}  // namespace sg::testing
