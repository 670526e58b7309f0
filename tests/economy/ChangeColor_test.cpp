// A build spot's highlight: the "Selector" look from a press on the spot until the next press
// anywhere that comes at least 0.1 s later.
#include "economy/ChangeColor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "economy/BuyTower.h"
#include "economy/Money.h"
#include "platform/input.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

struct LookFolder {
    LookFolder() {
        root = std::filesystem::temp_directory_path() / ("spireguard-changecolor-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        std::ofstream(root / "mat0.material.json") << R"js({"color": [1, 1, 1, 1]})js";
        std::ofstream(root / "Selector.material.json") << R"js({"color": [0, 1, 1, 1]})js";
    }
    ~LookFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

constexpr const char* kScene = R"js({"objects": [
    {"name": "Place", "children": [
        {"name": "yol (184)", "components": [{"BuyTower": {}}, {"ChangeColor": {}}, {"Renderer": {}}]}
    ]},
    {"name": "GameManager", "children": [{"name": "MoneyManager", "components": [{"Money": {}}]}]}
]})js";

struct HighlightTest : ::testing::Test {
    HighlightTest() {
        tw.registry.add<Money>();
        tw.registry.add<BuyTower>();
        tw.registry.add<ChangeColor>();
        tw.load(kScene);
        tw.step();
    }
    Object& spot() { return tw.object("Place/yol (184)"); }
    std::shared_ptr<const Material> look() { return spot().get<Renderer>()->material; }
    std::shared_ptr<const Material> plain() { return tw.resources.load<Material>("mat0"); }
    std::shared_ptr<const Material> selector() { return tw.resources.load<Material>("Selector"); }
    // A press somewhere on the screen that is not the spot.
    void press_elsewhere() {
        tw.world->input().pointer_down(vec2(5, 5));
        tw.world->input().pointer_up(vec2(5, 5));
        tw.step();
    }

    LookFolder folder;
    TestWorld tw{folder.root};
};

TEST_F(HighlightTest, TheFirstFrameLoadsBothLooksAndTakesTheSpotsRenderer) {
    ChangeColor& cc = *spot().get<ChangeColor>();
    ASSERT_NE(plain(), nullptr);
    EXPECT_EQ(cc.mat0, plain());
    EXPECT_EQ(cc.mat1, selector());
    EXPECT_EQ(cc.rend.get(), spot().get<Renderer>());
    EXPECT_FALSE(cc.gb);
}

TEST_F(HighlightTest, TheHighlightLastsUntilAPressAtLeastATenthOfASecondLater) {
    tw.world->tap(spot());
    tw.step();
    EXPECT_EQ(look(), selector());
    EXPECT_TRUE(spot().get<ChangeColor>()->gb == &spot());

    tw.step(2);
    press_elsewhere();  // 0.05 s after the press: too soon to count
    EXPECT_EQ(look(), selector());

    tw.run_seconds(3);  // no press, no end
    EXPECT_EQ(look(), selector());

    press_elsewhere();
    EXPECT_EQ(look(), plain());
}

// The press whose frame ends the wait is the earliest that may count; the very next one does.
TEST_F(HighlightTest, APressJustPastTheTenthOfASecondEndsIt) {
    spot().get<ChangeColor>()->Change();
    EXPECT_EQ(look(), selector());
    tw.step(6);
    press_elsewhere();
    EXPECT_EQ(look(), plain());
}

TEST_F(HighlightTest, WhilePausedTheGraceDoesNotRunOut) {
    tw.world->time().set_speed(0);
    tw.world->tap(spot());
    tw.step();
    tw.run_seconds(1);
    press_elsewhere();
    EXPECT_EQ(look(), selector()) << "the tenth of a second is game time";

    tw.world->time().set_speed(1);
    tw.step(7);
    press_elsewhere();
    EXPECT_EQ(look(), plain());
}

}  // namespace
}  // namespace sg::testing
