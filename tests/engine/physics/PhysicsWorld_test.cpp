/*
 * Steps a small engine world by hand at sixty frames a second and compares positions, velocities
 * and contact calls with values worked out from the same rules. The fixture builds objects with
 * colliders and bodies and mostly drives them through world.step, which also delivers contacts to
 * the recorders. Tests that need the raw contact list, or a physics world of their own, call
 * PhysicsWorld::step directly. Contacts are reported when they begin, so many tests depend on a
 * step taken while the pair is apart before it meets again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "platform/fields.h"

namespace {

using namespace sg;

constexpr float kFrame = 1.0f / 60.0f;

// Writes down every contact call its object gets, as "collision Other" or "trigger Other".
class ContactRecorder : public Component {
public:
    // Grows in the order the calls arrive and is not cleared by the tests, so a contact reported
    // twice shows as an extra entry.
    std::vector<std::string> seen;
    void on_trigger_enter(Object& other) override { seen.push_back("trigger " + other.name()); }
    void on_collision_enter(Object& other) override { seen.push_back("collision " + other.name()); }
    static const TypeInfo& static_type();
    static void describe(Fields<ContactRecorder>&) {}
};
SG_COMPONENT(ContactRecorder)

using Seen = std::vector<std::string>;

class PhysicsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no object or remembered contact carries
    // over from one to the next.
    World world{WorldServices{}};

    // world.physics() hands out a more general type; the cast reaches PhysicsWorld's own step with
    // its contact list. It holds only as long as World really creates a PhysicsWorld.
    PhysicsWorld& physics() { return static_cast<PhysicsWorld&>(world.physics()); }

    // The position is in world space even when a parent is given: "Arm" at {11, 0, 0} under a base
    // at x = 10 stands at 11, not 21. Tests that want a local position set it afterwards.
    Object& make(const std::string& name, vec3 position, Object* parent = nullptr) {
        Object* object = world.create(name, parent);
        object->set_position(position);
        return *object;
    }
    Object& box(const std::string& name, vec3 position, vec3 size = vec3(1), Object* parent = nullptr) {
        Object& object = make(name, position, parent);
        object.add<BoxCollider>().size = size;
        return object;
    }
    // A body that neither falls nor is pushed, yet makes its colliders count as moving ones, so
    // that they report against fixed solids.
    static Body& kinematic(Object& object) {
        Body& body = object.add<Body>();
        body.kinematic = true;
        return body;
    }
    // A body that does react to contacts and forces but has no gravity, so its velocity changes
    // only through what the test sets up.
    static Body& floating(Object& object) {
        Body& body = object.add<Body>();
        body.use_gravity = false;
        return body;
    }
    static ContactRecorder& recorder(Object& object) { return object.add<ContactRecorder>(); }
    // Goes through the whole world step and not just physics, because that is how contacts get to
    // the recorders.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step(kFrame);
    }
};

// ---- Falling and resting ----------------------------------------------------------------------

struct LandingCase {
    const char* label;
    bool sphere;
    float scale;
    bool kinematic_support;
    // Half the coin's scaled height above the ground's top. The unit box and the sphere of radius
    // 0.5 rest at 0.5 + 0.5 = 1.0; the sphere at scale 2 has radius 1 and rests at 1.5.
    float rest_y;  // ground top is at 0.5
};

class PhysicsLanding : public PhysicsTest, public ::testing::WithParamInterface<LandingCase> {};

// Follows one coin through free fall, landing and a long rest. The recorder's list is compared at
// each stage, so a contact that comes too early or is repeated fails as surely as one that is
// missing.
TEST_P(PhysicsLanding, FallsUnderGravityLandsOnceAndStaysPut) {
    const LandingCase& c = GetParam();
    Object& ground = box("Ground", {0, 0, 0}, {20, 1, 20});
    if (c.kinematic_support) kinematic(ground);
    Object& coin = make("Coin", {1, 10, -2});
    coin.set_local_scale(vec3(c.scale));
    if (c.sphere) coin.add<SphereCollider>();
    else coin.add<BoxCollider>();
    Body& body = coin.add<Body>();
    ContactRecorder& seen = recorder(coin);

    // After 60 steps the coin has dropped about 4.987 and is still well above the ground. The
    // textbook g t²/2 would give 4.905, far outside the tolerance, so this pins down the order of
    // velocity before position.
    run(60);
    // velocity first, then position: after n steps it has fallen g dt^2 n(n+1)/2
    EXPECT_NEAR(coin.position().y, 10 - 9.81f * kFrame * kFrame * 60 * 61 / 2, 1e-3f);
    EXPECT_TRUE(seen.seen.empty());

    // The drop of 9 to the rest height of 1.0 is reached at step 81 (80 steps give 8.83, 81 give
    // 9.05), so the coin has landed and rested for many steps by step 180.
    run(120);
    EXPECT_NEAR(coin.position().y, c.rest_y, 1e-3f);
    EXPECT_EQ(body.velocity.y, 0);
    EXPECT_EQ(seen.seen, Seen{"collision Ground"});

    vec3 rested = coin.position();
    // Four more seconds of gravity pulling the coin down and the ground pushing it back. The
    // height may not drift, x and z must keep their exact values, and no second landing may be
    // reported.
    run(240);
    EXPECT_NEAR(coin.position().y, rested.y, 1e-5f);
    EXPECT_EQ(coin.position().x, 1);
    EXPECT_EQ(coin.position().z, -2);
    EXPECT_EQ(ground.position(), vec3(0));  // a kinematic support neither falls nor gives way
    EXPECT_EQ(seen.seen, Seen{"collision Ground"});
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsLanding,
                         ::testing::Values(LandingCase{"box", false, 1, false, 1.0f},
                                           LandingCase{"sphere", true, 1, false, 1.0f},
                                           LandingCase{"scaled_sphere", true, 2, false, 1.5f},
                                           LandingCase{"box_on_kinematic", false, 1, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, CoinsRestingOnATurnedGroundFarOutLandOnlyOnce) {
    // Each step pushes the coin back onto the face of the box around the turned ground, through
    // the level's transform and back; the rounding of that round trip must not read as the coin
    // leaving the ground and landing again. These starting points did, with exact faces.
    Object& level = make("Level", {513.7f, 87.31f, -240.1f});
    level.set_local_scale(vec3(1.3f));
    level.set_local_rotation(angle_axis(37, {0.2f, 1, 0.1f}));
    Object& ground = make("Ground", {0, 0, 0}, &level);
    ground.set_local_position({0.3f, 0.173f, -0.7f});
    ground.add<BoxCollider>().size = {300, 1.37f, 300};
    std::vector<ContactRecorder*> seen;
    for (vec3 start : {vec3(-27.6917305f, 3.43849468f, -24.9848671f), vec3(-26.6427002f, 2.49649906f, -5.44534922f),
                       vec3(-15.167985f, 4.3751483f, 20.176178f), vec3(8.73526096f, 4.30451202f, -20.903141f),
                       vec3(-35.6270828f, 1.90881777f, -20.6321106f)}) {
        // make places the coin in world space; the local position and scale set next are what
        // count, since the starting points are given in the level's own space.
        Object& coin = make("Coin", {0, 0, 0}, &level);
        coin.set_local_position(start);
        coin.set_local_scale(vec3(0.37f));
        coin.add<BoxCollider>().size = {0.9f, 0.33f, 0.77f};
        coin.add<Body>();
        seen.push_back(&recorder(coin));
    }

    // Ten seconds leave each coin hundreds of resting steps, each one a chance for rounding to
    // break the contact. The exact list also rules out coins touching one another.
    run(600);
    for (const ContactRecorder* coin : seen) EXPECT_EQ(coin->seen, Seen{"collision Ground"});
}

TEST_F(PhysicsTest, BodySlidingIntoAWallStopsAtItsFaceAndKeepsTheOtherAxes) {
    box("Wall", {3, 0, 0}, {1, 10, 10});  // face at x = 2.5
    Object& puck = box("Puck", {0, 0, 0});
    Body& body = floating(puck);
    // At 6 a second the puck moves 0.1 a step and its face meets the wall after 20 of the 60
    // steps, with its centre at 2.5 - 0.5 = 2. Only the blocked axis loses its speed: z keeps 0.5
    // exactly and covers 0.5 in the second.
    body.velocity = {6, 0, 0.5f};

    run(60);
    EXPECT_NEAR(puck.position().x, 2.0f, 1e-4f);
    EXPECT_EQ(body.velocity.x, 0);
    EXPECT_EQ(body.velocity.z, 0.5f);
    EXPECT_NEAR(puck.position().z, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, BodyLeavingASupportIsNotHeldBack) {
    box("Ground", {0, 0, 0}, {20, 1, 20});
    Object& coin = box("Coin", {0, 0.9f, 0});  // spawned a little into the ground
    Body& body = coin.add<Body>();
    // Gravity leaves about 4.84 of the speed, which lifts the coin by 0.08 to 0.98, still a little
    // inside the ground. So the step has to push it out to 1.0 without taking away a velocity that
    // already leads off the surface.
    body.velocity = {0, 5, 0};

    run(1);
    EXPECT_GT(body.velocity.y, 4.0f);
    EXPECT_GE(coin.position().y, 1.0f - 1e-4f);
}

TEST_F(PhysicsTest, ForceActsForOneStepScaledByMassThenDragSlows) {
    // No collider is added: a body is moved by its forces and drag without one.
    Object& sled = make("Sled", {0, 0, 0});
    Body& body = floating(sled);
    body.mass = 2;
    body.drag = 6;  // keeps 0.9 of the velocity per 1/60 s
    body.add_force({12, 0, 0});

    // The force gives 12 / 2 / 60 = 0.1 of speed and drag leaves 0.09. The position then moves by
    // 0.09 / 60 = 0.0015, so drag must be applied before the move.
    run(1);
    float first = 12.0f / 2 * kFrame * 0.9f;
    EXPECT_NEAR(body.velocity.x, first, 1e-6f);
    EXPECT_NEAR(sled.position().x, first * kFrame, 1e-7f);
    EXPECT_EQ(body.pending_force, vec3(0));

    // With the force used up, drag alone acts: 0.09 * 0.9 = 0.081. A force still pending would
    // have raised the speed instead.
    run(1);
    EXPECT_NEAR(body.velocity.x, first * 0.9f, 1e-6f);
}

struct FreezeCase {
    const char* label;
    int constraints;
    vec3 start_velocity;
    glm::bvec3 stays;  // axes whose position must not change
};

class PhysicsFreezing : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// Gravity is on and there is nothing to land on, so a free y axis must change even when it starts
// without speed.
TEST_P(PhysicsFreezing, FrozenAxesDoNotMoveFromTheFirstStep) {
    const FreezeCase& c = GetParam();
    Object& crate = make("Crate", {1, 10, 2});
    Body& body = crate.add<Body>();
    body.constraints = c.constraints;
    body.velocity = c.start_velocity;

    run(30);
    vec3 at = crate.position();
    vec3 start{1, 10, 2};
    for (int axis = 0; axis < 3; ++axis) {
        // A frozen axis must keep its exact position and also have its velocity cleared. Otherwise
        // gravity would go on adding speed to a body that cannot move, and release it all at once
        // when the axis is freed.
        if (c.stays[axis]) {
            EXPECT_EQ(at[axis], start[axis]) << "axis " << axis;
            EXPECT_EQ(body.velocity[axis], 0) << "axis " << axis;
        } else {
            EXPECT_NE(at[axis], start[axis]) << "axis " << axis;
        }
    }
}

// The constraints are bit flags and can be joined, as in x_and_z. The rotation_only row makes sure
// that freezing rotation holds no position axis.
INSTANTIATE_TEST_SUITE_P(
    Constraints, PhysicsFreezing,
    ::testing::Values(FreezeCase{"all", Body::freeze_position, {3, 3, 3}, {true, true, true}},
                      FreezeCase{"y_only", Body::freeze_position_y, {3, 0, 3}, {false, true, false}},
                      FreezeCase{"x_keeps_falling", Body::freeze_position_x, {3, 0, 3}, {true, false, false}},
                      FreezeCase{"x_and_z", Body::freeze_position_x | Body::freeze_position_z, {3, 0, 3},
                                 {true, false, true}},
                      FreezeCase{"rotation_only", Body::freeze_rotation, {3, 0, 3}, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, FrozenBodyIsNotPushedOutAlongItsFrozenAxes) {
    box("Ground", {0, 0, 0}, {20, 1, 20});
    Object& post = box("Post", {0, 0.6f, 0});  // sunk 0.4 into the ground
    post.add<Body>().constraints = Body::freeze_position;

    // The overlap stays for all ten steps, yet with each axis frozen there is no direction left to
    // push in, so the post is compared exactly.
    run(10);
    EXPECT_EQ(post.position(), vec3(0, 0.6f, 0));
}

TEST_F(PhysicsTest, ForceOnAKinematicBodyIsDroppedNotSaved) {
    Object& lift = make("Lift", {0, 0, 0});
    Body& body = kinematic(lift);
    // Gravity is off so that, once the body stops being kinematic, a force kept from the first
    // step would be the one thing able to give it speed.
    body.use_gravity = false;
    body.add_force({0, 100, 0});
    run(1);
    body.kinematic = false;
    run(1);
    EXPECT_EQ(body.velocity, vec3(0));
}

// ---- Paused game ------------------------------------------------------------------------------

TEST_F(PhysicsTest, ZeroGameTimeMovesNothingAndReportsNothingUntilTimeRunsAgain) {
    // The coin starts inside the zone, so a contact is due from the first step that has any time
    // in it. The zone is a trigger, which reports without pushing the coin.
    Object& zone = box("Zone", {0, 10, 0}, vec3(4));
    zone.get<BoxCollider>()->is_trigger = true;
    Object& coin = box("Coin", {0, 10, 0});
    Body& body = coin.add<Body>();
    body.velocity = {1, 0, 0};
    body.add_force({0, 50, 0});
    ContactRecorder& seen = recorder(coin);

    // The world goes on stepping, but game time stands still: velocity, the pending force and the
    // due contact all have to wait unchanged.
    world.time().set_speed(0);
    run(10);
    EXPECT_EQ(coin.position(), vec3(0, 10, 0));
    EXPECT_EQ(body.velocity, vec3(1, 0, 0));
    EXPECT_EQ(body.pending_force, vec3(0, 50, 0));
    EXPECT_TRUE(seen.seen.empty());

    std::vector<Contact> began;
    // A negative step is handed straight to physics, past the world's clock. It must count as no
    // time at all and not run the motion backwards.
    physics().step(-kFrame, began);
    EXPECT_TRUE(began.empty());
    EXPECT_EQ(coin.position(), vec3(0, 10, 0));

    world.time().set_speed(1);
    run(1);
    EXPECT_EQ(seen.seen, Seen{"trigger Zone"});
    EXPECT_GT(body.velocity.y, 0);  // the force waited for the step that came
}

// ---- Which pairs report -----------------------------------------------------------------------

enum class Side { fixed, fixed_trigger, kinematic, kinematic_trigger, floating };

struct PairCase {
    const char* label;
    Side a;
    Side b;
    // The first word the recorders write, which tells apart the two callbacks a pair can cause.
    const char* kind;  // "" when the pair reports nothing
};

class PhysicsPairing : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    // Turns a Side into an object: the trigger kinds get the collider flag, the kinematic and
    // floating kinds get a body, and the fixed kinds stay without a body.
    Object& side(const std::string& name, vec3 position, Side kind) {
        Object& object = box(name, position);
        if (kind == Side::fixed_trigger || kind == Side::kinematic_trigger) object.get<BoxCollider>()->is_trigger = true;
        if (kind == Side::kinematic || kind == Side::kinematic_trigger) kinematic(object);
        if (kind == Side::floating) floating(object);
        return object;
    }
};

// The unit boxes overlap by 0.5 in x and 0.75 in y from the start. Six steps are run so that a
// pair reporting again on later steps would be caught, including two floating bodies that get
// pushed apart.
TEST_P(PhysicsPairing, OverlapReportsOnceOnBothSidesOrNotAtAll) {
    const PairCase& c = GetParam();
    Object& a = side("A", {0, 0, 0}, c.a);
    Object& b = side("B", {0.5f, 0.25f, 0}, c.b);
    ContactRecorder& seen_a = recorder(a);
    ContactRecorder& seen_b = recorder(b);

    run(6);
    std::string kind = c.kind;
    EXPECT_EQ(seen_a.seen, kind.empty() ? Seen{} : Seen{kind + " B"});
    EXPECT_EQ(seen_b.seen, kind.empty() ? Seen{} : Seen{kind + " A"});
}

// The rule behind the rows: a pair reports when at least one side has a body or is a trigger, and
// it reports as "trigger" as soon as either side is one. Two fixed solids, such as pieces of
// scenery, stay silent.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PhysicsPairing,
    ::testing::Values(PairCase{"two_fixed_solids", Side::fixed, Side::fixed, ""},
                      PairCase{"fixed_trigger_sees_fixed_solid", Side::fixed_trigger, Side::fixed, "trigger"},
                      PairCase{"two_fixed_triggers", Side::fixed_trigger, Side::fixed_trigger, "trigger"},
                      PairCase{"kinematic_enemy_meets_marker", Side::kinematic, Side::fixed, "collision"},
                      PairCase{"two_kinematic", Side::kinematic, Side::kinematic, "collision"},
                      PairCase{"kinematic_trigger_meets_marker", Side::kinematic_trigger, Side::fixed, "trigger"},
                      PairCase{"body_enters_fixed_trigger", Side::floating, Side::fixed_trigger, "trigger"},
                      PairCase{"body_meets_fixed_solid", Side::floating, Side::fixed, "collision"},
                      PairCase{"two_bodies", Side::floating, Side::floating, "collision"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, TriggerReportsEachEntryOnceWhileTheOverlapLasts) {
    Object& zone = box("Zone", {0, 0, 0}, vec3(2));
    zone.get<BoxCollider>()->is_trigger = true;
    Object& enemy = box("Enemy", {5, 0, 0});
    kinematic(enemy);
    ContactRecorder& zone_seen = recorder(zone);
    ContactRecorder& enemy_seen = recorder(enemy);

    run(3);
    EXPECT_TRUE(zone_seen.seen.empty());

    enemy.set_position({1.5f, 0, 0});  // faces meet at x = 1: touching counts
    run(1);
    EXPECT_EQ(zone_seen.seen, Seen{"trigger Enemy"});
    EXPECT_EQ(enemy_seen.seen, Seen{"trigger Zone"});

    // Moves within the zone are not new entries: the pair stays in contact from one step to the
    // next, so the count remains 1.
    for (float x : {1.0f, 0.0f, -0.5f}) {  // wandering inside
        enemy.set_position({x, 0, 0});
        run(5);
    }
    EXPECT_EQ(zone_seen.seen.size(), 1u);

    // The steps taken outside end the contact. Without a step there, physics would see no gap
    // between the two overlaps and would report nothing on the way back.
    enemy.set_position({5, 0, 0});
    run(2);
    enemy.set_position({0, 0, 0});
    run(2);
    EXPECT_EQ(zone_seen.seen, (Seen{"trigger Enemy", "trigger Enemy"}));
    EXPECT_EQ(enemy_seen.seen, (Seen{"trigger Zone", "trigger Zone"}));
}

// Colliders on one object, on an ancestor and its descendant, or under the same body count as one
// shape. All of the pieces below overlap and some are triggers, so each pair would report if that
// rule did not hold it back.
TEST_F(PhysicsTest, OwnCollidersAndThoseOfOneBodyNeverContactEachOther) {
    Object& tower = box("Tower", {0, 0, 0}, vec3(2));
    kinematic(tower);
    tower.add<SphereCollider>().is_trigger = true;  // same object
    Object& turret = box("Turret", {0, 0.5f, 0}, vec3(1), &tower);  // own descendant
    Object& grandchild = box("Barrel", {0, 0.5f, 0.5f}, vec3(1), &turret);
    Object& range = box("Range", {0.5f, 0, 0}, vec3(3), &tower);  // sibling of Turret, same body
    range.get<BoxCollider>()->is_trigger = true;
    ContactRecorder& tower_seen = recorder(tower);
    ContactRecorder& turret_seen = recorder(turret);
    ContactRecorder& barrel_seen = recorder(grandchild);
    ContactRecorder& range_seen = recorder(range);
    // a body of its own on the child does not make it a stranger to the parent
    Object& gate = box("Gate", {10, 0, 0}, vec3(3));
    gate.get<BoxCollider>()->is_trigger = true;
    Object& guard = box("Guard", {10, 0, 0}, vec3(1), &gate);
    kinematic(guard);
    ContactRecorder& gate_seen = recorder(gate);

    // Covers three levels of nesting under one body, siblings under it, and a parent and child
    // where just the child has a body.
    run(3);
    EXPECT_TRUE(gate_seen.seen.empty());
    EXPECT_TRUE(tower_seen.seen.empty());
    EXPECT_TRUE(turret_seen.seen.empty());
    EXPECT_TRUE(barrel_seen.seen.empty());
    EXPECT_TRUE(range_seen.seen.empty());

    // the one-shape rule is no wider than that: a stranger still enters the range
    Object& enemy = box("Enemy", {1.5f, 0, 0});
    // The range reaches from x = -1 to 2 and the enemy from 1 to 2, so they overlap. The enemy's
    // face also meets the tower's at x = 1, which is why only the range's list is looked at.
    kinematic(enemy);
    run(1);
    EXPECT_EQ(range_seen.seen, Seen{"trigger Enemy"});

    // moved under the range it is one shape with it; moved out again, it enters anew
    enemy.set_parent(&range);
    // The enemy keeps a body of its own, but as a descendant of the range it no longer counts as
    // in contact with it. These steps end the old contact, so the return below is a new entry.
    run(2);
    enemy.set_parent(&gate);
    enemy.set_position({1.5f, 0, 0});
    run(1);
    EXPECT_EQ(range_seen.seen, (Seen{"trigger Enemy", "trigger Enemy"}));
}

// ---- Hidden and removed colliders -------------------------------------------------------------

TEST_F(PhysicsTest, HiddenColliderDoesNotContactAndReportsAnewWhenShownAgain) {
    Object& marker = box("Marker", {0, 0, 0});
    Object& enemy = box("Enemy", {0.5f, 0, 0});
    kinematic(enemy);
    ContactRecorder& seen = recorder(marker);

    // Hidden before the first step, so the overlap has never been reported when the enemy appears.
    enemy.set_active(false);
    run(3);
    EXPECT_TRUE(seen.seen.empty());

    enemy.set_active(true);
    run(3);
    EXPECT_EQ(seen.seen, Seen{"collision Enemy"});

    // One step while hidden is enough to end the contact; showing the enemy again in the same
    // place then counts as a fresh one.
    enemy.set_active(false);
    run(1);
    enemy.set_active(true);
    run(1);
    EXPECT_EQ(seen.seen, (Seen{"collision Enemy", "collision Enemy"}));
}

TEST_F(PhysicsTest, HidingAParentHidesTheChildCollidersAndStopsItsBody) {
    Object& group = make("Group", {0, 0, 0});
    Object& coin = box("Coin", {0, 10, 0}, vec3(1), &group);
    coin.add<Body>();
    Object& zone = box("Zone", {1.5f, 10, 0}, vec3(2));  // its face meets the coin's at x = 0.5
    zone.get<BoxCollider>()->is_trigger = true;
    ContactRecorder& seen = recorder(zone);
    // Runs along z at x = -0.25, through the coin (from -0.5 to 0.5) and clear of the zone, which
    // starts at 0.5. So a hit can only be the coin.
    Ray past_the_zone{{-0.25f, 10, -10}, {0, 0, 1}};
    RaycastHit hit;

    // Just the parent is hidden. The coin must not fall, report or stop a ray, although nothing
    // was changed on the coin itself.
    group.set_active(false);
    run(10);
    EXPECT_EQ(coin.position(), vec3(0, 10, 0));
    EXPECT_TRUE(seen.seen.empty());
    EXPECT_FALSE(world.physics().raycast(past_the_zone, hit));

    // The ray is cast before any step, so being shown must take effect for queries straight away
    // and not wait for the next physics step.
    group.set_active(true);
    ASSERT_TRUE(world.physics().raycast(past_the_zone, hit));
    EXPECT_EQ(hit.object, &coin);
    run(1);
    EXPECT_EQ(seen.seen, Seen{"trigger Coin"});
    EXPECT_LT(coin.position().y, 10);
}

TEST_F(PhysicsTest, DestroyedColliderIsForgottenAndANewOneInItsPlaceReports) {
    Object& marker = box("Marker", {0, 0, 0});
    ContactRecorder& seen = recorder(marker);
    Object& first = box("First", {0.5f, 0, 0});
    kinematic(first);
    run(2);
    // The contact is still open when the object is destroyed. Physics has to drop the collider
    // together with what it remembers of the pair, without calling the marker again.
    world.destroy(first);
    run(2);
    EXPECT_EQ(seen.seen, Seen{"collision First"});

    // A new object may be given the memory of the one just destroyed. If an old contact were still
    // remembered by address, the newcomer would pass for the old partner and its entry would go
    // unreported.
    for (int i = 0; i < 3; ++i) {
        Object& next = box("Next", {0.5f, 0, 0});
        kinematic(next);
        run(2);
        world.destroy(next);
        run(1);
    }
    EXPECT_EQ(seen.seen, (Seen{"collision First", "collision Next", "collision Next", "collision Next"}));
}

TEST_F(PhysicsTest, ClearForgetsEveryColliderAndEveryContact) {
    Object& a = box("A", {0, 0, 0});
    Object& b = box("B", {0.5f, 0, 0});
    kinematic(b);
    // A second physics world, filled by hand and apart from the fixture's own. add is given each
    // component in turn, bodies as well as colliders.
    PhysicsWorld own;
    for (Object* object : {&a, &b})
        for (const auto& component : object->components()) own.add(*component);
    std::vector<Contact> began;
    own.step(kFrame, began);
    ASSERT_EQ(began.size(), 1u);

    own.clear();
    began.clear();
    // The objects still overlap where they were, so an empty list and a missed ray show that the
    // colliders themselves are gone from this physics world.
    own.step(kFrame, began);
    RaycastHit hit;
    EXPECT_TRUE(began.empty());
    EXPECT_FALSE(own.raycast(Ray{{0, 0, -5}, {0, 0, 1}}, hit));

    for (Object* object : {&a, &b})
        for (const auto& component : object->components()) own.add(*component);
    // Nothing has moved since the first report. The contact can count as new only because clear
    // also wiped the memory of touching pairs.
    own.step(kFrame, began);
    EXPECT_EQ(began.size(), 1u);  // a scene loaded anew reports its contacts anew
}

TEST_F(PhysicsTest, TemplateObjectsNeverTakePart) {
    Object& marker = box("Marker", {0, 0, 0});
    Object* coin = world.new_object("CoinTemplate", nullptr, false);
    coin->add<BoxCollider>();
    // A kinematic body makes the pair one that would report. Without it, two fixed solids would be
    // silent anyway and the empty list would prove nothing.
    coin->add<Body>().kinematic = true;
    PhysicsWorld own;
    for (Object* object : {&marker, coin})
        for (const auto& component : object->components()) own.add(*component);
    std::vector<Contact> began;
    own.step(kFrame, began);
    RaycastHit hit;
    EXPECT_TRUE(began.empty());
    ASSERT_TRUE(own.raycast(Ray{{0, 0, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.object, &marker);
    for (const auto& component : coin->components()) own.remove(*component);  // harmless
}

// ---- Many colliders ---------------------------------------------------------------------------

// A row along any axis: the sweep must not lose a pair or report one twice, whichever axis the
// boxes line up on (a road's straight stretch lines the enemies up along one axis).
class PhysicsRow : public PhysicsTest, public ::testing::WithParamInterface<int> {};

// Checks the raw contact list for a crowd: each touching pair once, in a fixed order that does not
// depend on where the boxes stand, and again after the whole row has moved, after one box has left
// and come back, and after the row has changed axis.
TEST_P(PhysicsRow, RowOfFiveHundredBoxesTouchesOnlyNeighboursInCreationOrder) {
    constexpr int kCount = 500;
    const int axis = GetParam();
    vec3 along(0), across(0);
    along[axis] = 1;
    // The next axis round, so that z is followed by x: (2 + 1) % 3 = 0.
    across[(axis + 1) % 3] = 1;
    std::vector<Object*> by_place(kCount);
    // created in a scrambled order along the row, so the sweep has real sorting to do
    for (int i = 0; i < kCount; ++i) {
        // 211 and 500 share no factor, so each place comes up exactly once, in the order 0, 211,
        // 422, 133 and so on.
        int place = (i * 211) % kCount;
        Object& object = box("Box" + std::to_string(place), along * static_cast<float>(place));
        kinematic(object);
        by_place[static_cast<std::size_t>(place)] = &object;
    }
    std::vector<Contact> began;
    physics().step(kFrame, began);
    // Unit boxes one apart meet face to face, and touching counts: 500 boxes in a row give 499
    // pairs.
    ASSERT_EQ(began.size(), static_cast<std::size_t>(kCount - 1));
    for (std::size_t i = 0; i < began.size(); ++i) {
        const Object& a = began[i].a->object();
        const Object& b = began[i].b->object();
        EXPECT_FALSE(began[i].trigger);
        EXPECT_EQ(std::abs(a.position()[axis] - b.position()[axis]), 1.0f);
        // Serials follow the order of creation. Within a pair the older object comes first, and
        // the pairs themselves are sorted by the first serial and then by the second, which keeps
        // the order of callbacks the same from run to run.
        EXPECT_LT(a.serial(), b.serial());
        if (i > 0) {
            const Object& pa = began[i - 1].a->object();
            const Object& pb = began[i - 1].b->object();
            EXPECT_TRUE(pa.serial() < a.serial() || (pa.serial() == a.serial() && pb.serial() < b.serial()));
        }
    }

    began.clear();
    // 0.25 and the whole-number places are exact in a float, so the gaps stay exactly zero. The
    // pairs go on touching and nothing new may be reported.
    for (Object* object : by_place) object->translate(along * 0.25f);
    physics().step(kFrame, began);
    EXPECT_TRUE(began.empty());

    // One step sees box 100 away from the row and the next sees it back, so only its contacts with
    // places 99 and 101 begin again.
    by_place[100]->translate(across * 5.0f);
    physics().step(kFrame, began);
    by_place[100]->translate(across * -5.0f);
    physics().step(kFrame, began);
    ASSERT_EQ(began.size(), 2u);
    for (const Contact& contact : began)
        EXPECT_TRUE(&contact.a->object() == by_place[100] || &contact.b->object() == by_place[100]);

    // the row turns onto another axis: the pairs that touch are still found, once
    began.clear();
    for (int place = 0; place < kCount; ++place)
        by_place[static_cast<std::size_t>(place)]->set_position(across * (2.0f * static_cast<float>(place)));
    // At two apart there is a gap of 1 between neighbours. This step ends the old contacts, so all
    // 499 count as new when the row closes up again.
    physics().step(kFrame, began);
    EXPECT_TRUE(began.empty()) << "two apart, nothing touches";
    for (int place = 0; place < kCount; ++place)
        by_place[static_cast<std::size_t>(place)]->set_position(across * static_cast<float>(place));
    physics().step(kFrame, began);
    EXPECT_EQ(began.size(), static_cast<std::size_t>(kCount - 1));
}

INSTANTIATE_TEST_SUITE_P(Axes, PhysicsRow, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(1, "xyz"[info.param]); });

// The box of a collider is kept while neither it nor a parent moves and its shape stays; a move
// of a parent or a new size must still be seen in the very next step.
TEST_F(PhysicsTest, AColliderFollowsAMovingParentAndANewShapeAtOnce) {
    Object& holder = make("Holder", {0, 0, 0});
    Object& probe = box("Probe", {0, 0, 0}, vec3(1), &holder);
    ContactRecorder& seen = recorder(probe);
    // The probe has no body, so the wall has to have one for the pair to report at all.
    kinematic(box("Wall", {5, 0, 0}));
    run(2);
    EXPECT_TRUE(seen.seen.empty());
    // The wall's near face is at 4.5. Moving the holder by 4 brings the probe's face from 0.5 to
    // exactly there, though the probe's own local position has not changed.
    holder.translate({4, 0, 0});
    run(1);
    EXPECT_EQ(seen.seen, Seen{"collision Wall"}) << "moved with its parent";
    holder.translate({-4, 0, 0});
    run(2);
    // At size 12 the probe reaches 6 to either side of its centre and so into the wall. Shrinking
    // it again below takes a step of its own, to end this contact before the next change.
    probe.get<BoxCollider>()->size = vec3(12, 1, 1);
    run(1);
    EXPECT_EQ(seen.seen, (Seen{"collision Wall", "collision Wall"})) << "grown where it stands";
    probe.get<BoxCollider>()->size = vec3(1);
    run(1);
    // Shifted by 4 within its object, the unit box ends at 4.5 and touches the wall once more.
    probe.get<BoxCollider>()->center = vec3(4, 0, 0);
    run(1);
    EXPECT_EQ(seen.seen.size(), 3u) << "its centre moved within the object";
}

// ---- Rays -------------------------------------------------------------------------------------

TEST_F(PhysicsTest, RayHitsTheNearestShownColliderWithinReach) {
    Object& far = box("Far", {0, 0, 10});  // created first, so order alone cannot pick it
    Object& near = box("Near", {0, 0, 5});
    // Rays meet triggers as well as solids.
    near.get<BoxCollider>()->is_trigger = true;
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;

    ASSERT_TRUE(world.physics().raycast(ray, hit));
    EXPECT_EQ(hit.object, &near);
    EXPECT_EQ(hit.collider, near.get<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);

    // The near face is 4.5 away. A reach of 4.4 falls short, while one of exactly 4.5 still counts
    // as a hit.
    EXPECT_FALSE(world.physics().raycast(ray, hit, 4.4f));
    EXPECT_TRUE(world.physics().raycast(ray, hit, 4.5f));

    near.set_active(false);
    ASSERT_TRUE(world.physics().raycast(ray, hit));
    EXPECT_EQ(hit.object, &far);
    EXPECT_FALSE(world.physics().raycast(Ray{{0, 0, 0}, {0, 0, -1}}, hit));
    EXPECT_FALSE(world.physics().raycast(Ray{{0, 2, 0}, {0, 0, 1}}, hit));  // passes above
}

TEST_F(PhysicsTest, RayMeetsSpheresAsSpheresThroughTheirTransform) {
    Object& ball = make("Ball", {0, 0, 10});
    ball.set_local_scale({1, 2, 0.5f});
    ball.add<SphereCollider>().center = {0, 0, -1};  // centre at z = 9.5 (scaled by 0.5)
    RaycastHit hit;

    ASSERT_TRUE(world.physics().raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    // The centre is at 10 - 1 * 0.5 = 9.5 and the radius is 0.5 * 2 = 1, so the ray meets the
    // sphere at 8.5.
    EXPECT_NEAR(hit.distance, 9.5f - 1.0f, 1e-4f);  // radius 0.5 times the largest scale, 2

    // through the corner of its box, but outside the sphere itself
    vec3 corner_aim = glm::normalize(vec3(0.9f, 0.9f, 9.5f));
    // At the depth of the centre this ray is 0.9 off in both x and y, inside the box that reaches
    // 1, but it passes about 1.26 from the centre, outside the radius of 1. A test against the
    // bounds alone would hit.
    EXPECT_FALSE(world.physics().raycast(Ray{{0, 0, 0}, corner_aim}, hit));
}

TEST_F(PhysicsTest, RayStartingInsideAColliderLooksPastIt) {
    box("Room", {0, 0, 0}, vec3(10));
    Object& wall = box("Wall", {0, 0, 20});
    RaycastHit hit;
    // The ray begins at the middle of the room. Neither the room itself nor its far face at z = 5
    // may be reported, or nothing beyond could be picked from inside a large collider.
    ASSERT_TRUE(world.physics().raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.object, &wall);
}

// ---- Collider shapes --------------------------------------------------------------------------

TEST_F(PhysicsTest, BoxBoundsGoAroundTheCornersThroughTheWholeTransform) {
    Object& base = make("Base", {10, 0, 0});
    base.set_local_scale({2, 1, 1});
    Object& arm = make("Arm", {0, 0, 0}, &base);
    arm.set_local_position({1, 0, 0});  // world x = 12
    auto& collider = arm.add<BoxCollider>();
    collider.center = {0, 1, 0};
    collider.size = {1, 2, 4};
    vec3 low, high;

    // The half size {0.5, 1, 2} becomes {1, 1, 2} under the parent's x scale of 2, around the
    // centre {12, 1, 0}.
    collider.world_bounds(low, high);
    EXPECT_NEAR(glm::length(low - vec3(11, 0, -2)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(high - vec3(13, 2, 2)), 0, 1e-5f);

    // a quarter turn about y swaps the box's x and z reach, so the parent's x scale stretches its z
    arm.set_local_rotation(angle_axis(90, {0, 1, 0}));
    // After the turn the box's z reach of 2 lies along x and is doubled to 4, while its x reach of
    // 0.5 lies along z and stays as it is.
    collider.world_bounds(low, high);
    EXPECT_NEAR(glm::length(low - vec3(12 - 4, 0, -0.5f)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(high - vec3(12 + 4, 2, 0.5f)), 0, 1e-5f);

    // an eighth of a turn: the square's corners stick out by half its diagonal
    arm.set_local_rotation(angle_axis(45, {0, 1, 0}));
    base.set_local_scale(vec3(1));
    collider.size = {2, 2, 2};
    collider.world_bounds(low, high);
    EXPECT_NEAR(high.x - low.x, 2 * std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(high.z - low.z, 2 * std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(high.y - low.y, 2, 1e-5f);
}

// A collider keeps its box while nothing it depends on changes; every change below must show.
TEST_F(PhysicsTest, AKeptBoxFollowsTheObjectItsParentsItsShapeAndBelongsToItsCopyAlone) {
    Object& base = make("Base", {10, 0, 0});
    Object& arm = make("Arm", {11, 0, 0}, &base);
    auto& collider = arm.add<BoxCollider>();
    struct Case {
        const char* what;
        std::function<void()> make;
        vec3 low, high;
    } cases[] = {
        {"as built", [] {}, {10.5f, -0.5f, -0.5f}, {11.5f, 0.5f, 0.5f}},
        {"the parent moved", [&] { base.translate({0, 2, 0}); }, {10.5f, 1.5f, -0.5f}, {11.5f, 2.5f, 0.5f}},
        {"the parent scaled", [&] { base.set_local_scale({1, 1, 4}); }, {10.5f, 1.5f, -2}, {11.5f, 2.5f, 2}},
        {"the object moved", [&] { arm.set_local_position({1, 0, 1}); }, {10.5f, 1.5f, 2}, {11.5f, 2.5f, 6}},
        {"the centre moved", [&] { collider.center = {0, 1, 0}; }, {10.5f, 2.5f, 2}, {11.5f, 3.5f, 6}},
        {"the box grew", [&] { collider.size = {3, 1, 1}; }, {9.5f, 2.5f, 2}, {12.5f, 3.5f, 6}},
    };
    // The changes add up from row to row, so the order of the table matters. In "the object
    // moved", for example, a local z of 1 under the parent's z scale of 4 puts the centre at 4,
    // and the box runs from 2 to 6.
    for (const Case& c : cases) {
        c.make();
        vec3 low, high;
        collider.world_bounds(low, high);
        EXPECT_NEAR(glm::length(low - c.low), 0, 1e-5f) << c.what;
        EXPECT_NEAR(glm::length(high - c.high), 0, 1e-5f) << c.what;
    }
    // the copy's box is where the copy is, not where its original's was kept
    Object* copy = world.spawn(base, {0, 0, 0}, quat(1, 0, 0, 0));
    vec3 low, high;
    // The spawned base stands at the origin, so the earlier lift by 2 is gone. The arm is at {1,
    // 0, 4} and its box centre at y = 1, which with a width of 3 gives x from -0.5 to 2.5.
    copy->child(0)->get<BoxCollider>()->world_bounds(low, high);
    EXPECT_NEAR(glm::length(low - vec3(-0.5f, 0.5f, 2)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(high - vec3(2.5f, 1.5f, 6)), 0, 1e-5f);
}

// A box keeps what its own turn and scale make of its corners and adds only its position while
// they stay: the box must still have the bits of the four corners mapped level by level through
// the whole chain, after every change that reaches one of them.
TEST_F(PhysicsTest, AKeptBoxHasTheBitsOfItsCornersMappedAfreshAfterEveryChange) {
    Object& holder = make("Holder", {0, 0, 0});  // plain: it moves nothing
    Object& base = make("Base", {10, 0, 0}, &holder);
    Object& walker = make("Walker", {0, 0, 0}, &base);
    Object& other = make("Other", {-3, 1, 2});
    walker.set_local_position({1.25f, 0.5f, -2});
    walker.set_local_rotation(euler(0, 90, 0));
    auto& collider = walker.add<BoxCollider>();
    collider.center = {0, 0.5f, 0};
    collider.size = {0.4f, 1, 0.4f};
    // Takes a point from the object's space up to the world, applying scale, turn and position at
    // each level in that order. Float rounding depends on the order of operations, so joining the
    // levels into one transform first could give other bits.
    auto mapped = [](const Object& o, vec3 point) {
        for (const Object* at = &o; at; at = at->parent())
            point = at->local_position() + at->local_rotation() * (at->local_scale() * point);
        return point;
    };
    // Builds the expected box without anything kept: the centre is mapped, then the end of each
    // half axis, and the three distances from the centre are added up per world axis. That sum is
    // the reach of the turned box.
    auto fresh_box = [&](vec3& low, vec3& high) {
        const vec3 half = collider.size * 0.5f;
        const vec3 mid = mapped(walker, collider.center);
        const vec3 reach = glm::abs(mapped(walker, collider.center + vec3(half.x, 0, 0)) - mid) +
                           glm::abs(mapped(walker, collider.center + vec3(0, half.y, 0)) - mid) +
                           glm::abs(mapped(walker, collider.center + vec3(0, 0, half.z)) - mid);
        low = mid - reach;
        high = mid + reach;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"as built", [] {}},
        {"it walked", [&] { walker.translate({0, 0, 0.0123f}); }},
        {"it walked again", [&] { walker.translate({0, 0, 0.0123f}); }},
        {"it turned", [&] { walker.set_euler_angles({0, 270, 0}); }},
        {"it walked turned", [&] { walker.translate({-0.37f, 0, 0}); }},
        {"it scaled", [&] { walker.set_local_scale({1, 2, 0.5f}); }},
        {"the centre moved", [&] { collider.center = {0.1f, 0.6f, -0.2f}; }},
        {"the box grew", [&] { collider.size = {1, 1, 3}; }},
        {"the parent turned", [&] { base.set_local_rotation(euler(0, 30, 0)); }},
        {"the parent scaled", [&] { base.set_local_scale({2, 1, 2}); }},
        {"the holder moved", [&] { holder.translate({0, 0, 5}); }},
        {"it moved under another parent", [&] { walker.set_parent(&other, true); }},
        {"it left every parent", [&] { walker.set_parent(nullptr, false); }},
        {"unturned, unscaled, at a -0", [&] {
             // Negative zero equals zero under ==, but its bits differ. With no turn and no scale
             // this is the place where a shortcut could lose the sign.
             walker.set_local_rotation(quat(1, 0, 0, 0));
             walker.set_local_scale(vec3(1));
             walker.set_local_position({-0.0f, 0, 4});
             collider.center = {0, -0.0f, 0};
         }},
        {"hidden and shown", [&] {
             walker.set_active(false);
             walker.set_active(true);
         }},
    };
    // Changes are applied one on top of another, and the box is asked for after each one, so a
    // value kept from the previous row is there to be wrongly reused.
    for (const Change& change : changes) {
        change.make();
        vec3 low, high, expected_low, expected_high;
        collider.world_bounds(low, high);
        fresh_box(expected_low, expected_high);
        // A comparison of bits, not a tolerance: a box that is off by one rounding could turn a
        // touching pair into a separate one.
        EXPECT_TRUE(same_bits(low, expected_low)) << change.what;
        EXPECT_TRUE(same_bits(high, expected_high)) << change.what;
        // The step may work the box out or reuse it for its own purposes; asking again afterwards
        // must give the same bits.
        run(1);  // the physics step reads the box as well
        collider.world_bounds(low, high);
        EXPECT_TRUE(same_bits(low, expected_low)) << change.what << ", after a step";
    }
    // a copy works out its own box where it stands
    Object* copy = world.spawn(walker, {4, 0, 0}, euler(0, 180, 0));
    vec3 low, high;
    // Spawned from a walker whose box has just been worked out, but at another position and turn.
    // The expected values are mapped through the copy's own transform.
    copy->get<BoxCollider>()->world_bounds(low, high);
    const vec3 half = collider.size * 0.5f;
    const vec3 mid = mapped(*copy, collider.center);
    const vec3 reach = glm::abs(mapped(*copy, collider.center + vec3(half.x, 0, 0)) - mid) +
                       glm::abs(mapped(*copy, collider.center + vec3(0, half.y, 0)) - mid) +
                       glm::abs(mapped(*copy, collider.center + vec3(0, 0, half.z)) - mid);
    EXPECT_TRUE(same_bits(low, mid - reach));
    EXPECT_TRUE(same_bits(high, mid + reach));
}

TEST_F(PhysicsTest, SphereBoundsUseTheLargestScaleWhateverItsSign) {
    Object& ball = make("Ball", {1, 2, 3});
    ball.set_local_scale({-3, 1, 2});
    auto& sphere = ball.add<SphereCollider>();
    sphere.radius = 0.5f;
    sphere.center = {1, 0, 0};  // mirrored to x = 1 - 3
    vec3 low, high;
    // The radius takes the largest scale by size, 3 from -3, and becomes 1.5. The centre does keep
    // the sign: 1 + 1 * -3 = -2 in x.
    sphere.world_bounds(low, high);
    EXPECT_NEAR(glm::length(low - vec3(-2 - 1.5f, 0.5f, 1.5f)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(high - vec3(-2 + 1.5f, 3.5f, 4.5f)), 0, 1e-5f);
}

TEST_F(PhysicsTest, AttachedBodyIsTheNearestOnTheObjectOrUpItsParents) {
    Object& root = make("Root", {0, 0, 0});
    Body& root_body = root.add<Body>();
    Object& middle = make("Middle", {0, 0, 0}, &root);
    Object& leaf = make("Leaf", {0, 0, 0}, &middle);
    auto& leaf_collider = leaf.add<BoxCollider>();
    auto& root_collider = root.add<BoxCollider>();
    Object& loose = make("Loose", {0, 0, 0});
    auto& loose_collider = loose.add<BoxCollider>();

    EXPECT_EQ(leaf_collider.attached_body(), &root_body);
    EXPECT_EQ(root_collider.attached_body(), &root_body);
    EXPECT_EQ(loose_collider.attached_body(), nullptr);
    // A body added later, closer to the leaf, takes over at once and without a step, so the answer
    // may not be held over from the earlier lookup.
    Body& middle_body = middle.add<Body>();
    EXPECT_EQ(leaf_collider.attached_body(), &middle_body);
    Body& own = leaf.add<Body>();
    EXPECT_EQ(leaf_collider.attached_body(), &own);
}

// ---- Sweeps ------------------------------------------------------------------------------------

bool any_collider(const Collider&) { return true; }
// Shows the filter's part in a sweep: colliders for which it returns false are passed over, and
// the search goes on behind them.
bool triggers_only(const Collider& collider) { return collider.is_trigger; }

// A unit box at the origin swept 10 along +x past a row of thin walls: the sweep names the first
// wall it would begin to touch and how much of the motion comes before.
TEST_F(PhysicsTest, ASweepFindsTheFirstColliderTheMovingBoxWouldBeginToTouch) {
    Object& mover = box("Mover", {0, 0, 0});
    box("Part", {2, 0, 0}, vec3(0.5f), &mover);          // its own child: never in its way
    box("Touching", {0.6f, 0, 0}, vec3(0.2f, 1, 1));     // touched already: not this motion's

    Object& near_wall = box("Near", {3.05f, 0, 0}, vec3(0.1f, 1, 1));
    Object& far_wall = box("Far", {6.05f, 0, 0}, vec3(0.1f, 1, 1));
    box("Aside", {4, 0, 3}, vec3(0.1f, 1, 1));           // off the way
    box("Behind", {-3, 0, 0});
    far_wall.get<BoxCollider>()->is_trigger = true;
    // The box to sweep is given as plain bounds, here matching the mover's own. The mover is
    // passed along as well so that its own colliders and those of its child are left out.
    vec3 low(-0.5f), high(0.5f);

    struct Case {
        const char* label;
        vec3 motion;
        SweepFilter accept;
        std::function<void()> arrange;
        const char* expected;  // "" for none
        // The share of the motion that is free before contact. Near's face is at 3.0 and the box's
        // at 0.5, so a motion of 10 has 2.5 free, a fraction of 0.25.
        float fraction;
    };
    // Contact exactly at the end of the motion counts, with a fraction of 1. Going backwards, the
    // faces at -0.5 and -2.5 leave 2 of the 10 free.
    const Case cases[] = {
        {"nearest first", {10, 0, 0}, any_collider, [] {}, "Near", 2.5f / 10},
        {"too short to reach it", {2, 0, 0}, any_collider, [] {}, "", 0},
        {"reaching its face exactly", {2.5f, 0, 0}, any_collider, [] {}, "Near", 1.0f},
        {"the filter passes over the near wall", {10, 0, 0}, triggers_only, [] {}, "Far", 5.5f / 10},
        {"a hidden wall is not there", {10, 0, 0}, any_collider, [&] { near_wall.set_active(false); }, "Far", 5.5f / 10},
        {"backwards", {-10, 0, 0}, any_collider, [] {}, "Behind", 2.0f / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        SweepHit hit;
        bool found = world.physics().sweep_box(low, high, c.motion, mover, c.accept, hit);
        // Undoes the hidden wall before any check can leave this round early, so each row starts
        // from the same scene.
        near_wall.set_active(true);
        if (std::string(c.expected).empty()) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->object().name(), c.expected);
        EXPECT_NEAR(hit.fraction, c.fraction, 1e-4f);
    }
}

TEST(PhysicsFields, TablesNameTheMembersInOrderAndReachInheritedOnes) {
    auto names = [](const TypeInfo& type) {
        std::vector<std::string> out;
        for (const FieldInfo& field : type.fields) out.push_back(field.name);
        return out;
    };
    using Names = std::vector<std::string>;
    // The lists are compared whole, so order counts and a member left out of the table, like the
    // body's pending_force, must stay out. For the colliders the shared is_trigger and center come
    // before the member of the shape itself.
    EXPECT_EQ(names(Body::static_type()), (Names{"mass", "use_gravity", "kinematic", "drag", "velocity", "constraints"}));
    EXPECT_EQ(names(BoxCollider::static_type()), (Names{"is_trigger", "center", "size"}));
    EXPECT_EQ(names(SphereCollider::static_type()), (Names{"is_trigger", "center", "radius"}));

    SphereCollider sphere;
    sphere.is_trigger = true;
    sphere.center = {1, 2, 3};
    const TypeInfo& type = SphereCollider::static_type();
    // Inherited members are looked up in the sphere's own table and read from a SphereCollider, so
    // the offset to the base part has to be right.
    EXPECT_EQ(type.field("is_trigger")->save(sphere), Json(true));
    EXPECT_EQ(type.field("center")->save(sphere), Json::parse("[1.0, 2.0, 3.0]"));
    // The clone comes back as a pointer to a more general type. The cast is valid because the
    // sphere's own type made the copy.
    auto copy = type.clone(sphere);
    EXPECT_TRUE(static_cast<SphereCollider&>(*copy).is_trigger);
}

}  // namespace
