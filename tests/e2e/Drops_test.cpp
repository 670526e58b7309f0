// What a dying enemy leaves on the real battle scene: every drop-table item falls where it drops and
// rests on the ground, in view; the coin falls into the ground and pays the wave's gold.
#include <gtest/gtest.h>

#include <sstream>

#include "battle/EnemyNumber.h"
#include "economy/Money.h"
#include "engine/Engine.h"
#include "enemies/ItemCreator.h"
#include "game_registry.h"
#include "platform/camera.h"
#include "platform/rendering.h"
#include "platform/store.h"

namespace sg::e2e {
namespace {

struct Battle {
    Battle() {
        options.memory_store = true;
        options.messages = &messages;
        engine = std::make_unique<Engine>(options, register_game_components);
        // Stored before start, so scene 1 opens for a player who has already been through the
        // tutorial.
        engine->store().set_int("Tutorial", 1);
        engine->start(1);
        engine->frame();
    }
    void run_seconds(float seconds) {
        // Counts 60 frames to the second and drops any fraction of a frame, so 1.5 runs 90 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine->frame();
    }
    // Declared before engine and so destroyed after it: options gives the engine a pointer to this
    // stream.
    std::ostringstream messages;
    EngineOptions options;
    std::unique_ptr<Engine> engine;
};

TEST(Drops, EveryDropTableItemFallsRestsOnTheGroundAndShowsItsPicture) {
    Battle battle;
    World& world = battle.engine->world();
    auto* dropper = world.find("GameManager")->get<ItemCreator>();
    // The loops below use the fixed indices 0 to 19, so a table of another size stops the test
    // here.
    ASSERT_EQ(dropper->itemName.size(), 20u);
    std::vector<ObjectRef> dropped;
    for (int h = 0; h < 20; ++h) {
        dropper->itemCreate(h, {-3.0f + static_cast<float>(h), 1.0f, 101.0f});  // clear of the build spots
        // The dropper's clone is read after each drop, before the next itemCreate replaces it.
        dropped.push_back(dropper->clone);
    }
    battle.run_seconds(2);
    Camera* camera = world.current_camera();
    for (int h = 0; h < 20; ++h) {
        Object* item = dropped[static_cast<std::size_t>(h)].get();
        ASSERT_NE(item, nullptr) << h;
        EXPECT_NEAR(item->position().y, 0.0f, 0.05f) << item->name() << " rests on the ground";
        vec3 on_screen = camera->world_to_screen(item->position());
        // Depth is checked as well, because a point behind the camera can still project to x and y
        // inside the window.
        EXPECT_GT(on_screen.z, 0) << item->name();
        // These bounds rely on the default screen size, as Battle sets none in its options.
        EXPECT_TRUE(on_screen.x > 0 && on_screen.x < 1280 && on_screen.y > 0 && on_screen.y < 720) << item->name() << " is in view";
        auto* look = item->get<Renderer>();
        ASSERT_NE(look, nullptr);
        ASSERT_NE(look->material, nullptr);
        ASSERT_NE(look->material->texture, nullptr) << item->name();
        // For example, texture "ad" belongs to the item "ad(Clone)".
        EXPECT_EQ(look->material->texture->name + "(Clone)", item->name()) << "the picture is named after the item's code";
    }
}

TEST(Drops, ACoinFallsIntoTheGroundAndPaysTheGoldOfTheWaveRunningWhenItLands) {
    Battle battle;
    World& world = battle.engine->world();
    auto* money = world.find("GameManager/MoneyManager")->get<Money>();
    Object* coin = world.resources().load_template("coin");
    ASSERT_NE(coin, nullptr);
    world.find("GameManager/EnemyScript")->get<EnemyNumber>()->enemGold = 125;
    ObjectRef copy = world.spawn(*coin, {5, 1, 110}, coin->rotation());
    // Read before any further frame runs, so the payment on landing falls between the two
    // readings.
    const int before = money->money;
    battle.run_seconds(1.5f);
    // The reference turns false once its object is destroyed, where a raw pointer would dangle.
    EXPECT_FALSE(copy) << "paid and gone";
    EXPECT_EQ(money->money, before + 125);
}

}  // namespace
}  // namespace sg::e2e
