// Making the frame faster must never change the game. The first pass of 23 waves, played by the
// autoplay player with a fixed seed, is folded frame by frame into a digest of what a player
// could see of the enemies, the towers and their projectiles; the digest is checked against the
// one the game gave before (tests/data/autoplay/digests.txt) every 600 frames and at the end, so a
// difference is found within ten seconds of play.
//
// When a change is meant to change play, record the new reference with
//   SPIREGUARD_RECORD_DIGESTS=1 ctest -R SameGame
// and say in the commit which change it was and why the game now plays differently.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/EnemyNumber.h"
#include "enemies/EnemyHealth.h"
#include "tests/e2e/AutoplayPlayer.h"
#include "towers/Electric.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"

namespace sg::e2e {
namespace {

constexpr std::uint64_t kCheckEvery = 600;
const char* const kReference = SPIREGUARD_TEST_DATA "/autoplay/digests.txt";

// FNV-1a over the exact bits: a float that moved by one unit in the last place counts.
class Digest {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    void add(std::uint64_t v) { bytes(&v, sizeof v); }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void add(bool v) { add(static_cast<std::uint64_t>(v)); }
    void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
    void add(vec3 v) { add(v.x), add(v.y), add(v.z); }
    void add(quat q) { add(q.w), add(q.x), add(q.y), add(q.z); }
    void add(const std::string& s) {
        add(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    void add(const Object* o) { add(o ? o->path() : std::string("<none>")); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

void add_placement(Digest& d, const Object& o) {
    d.add(o.name());
    d.add(o.active());
    d.add(o.position());
    d.add(o.rotation());
}

template <class Tower>
void add_single_target(Digest& d, const Tower& t) {
    d.add(t.e), d.add(t.timeStart), d.add(t.enemInRange), d.add(t.health), d.add(t.dir), d.add(t.rotation);
    d.add(t.EndMarker.get());
    for (float distance : t.distance) d.add(distance);
    if (Object* top = t.PlatformUst.get()) d.add(top->rotation());
    d.add(static_cast<std::uint64_t>(t.bullets.size()));
}

// Everything of one frame that the firing, the walking and the projectiles decide.
void add_frame(Digest& d, World& world) {
    d.add(world.time().clock());
    if (Object* enemies = world.find("AllEnemies")) {
        for (Object* enemy : enemies->children()) {
            add_placement(d, *enemy);
            if (auto* health = enemy->get<EnemyHealth>()) d.add(health->Health());
        }
    }
    if (Object* towers = world.find("AllTowers")) {
        for (Object* tower : towers->children()) {
            add_placement(d, *tower);
            if (auto* k = tower->get_in_children<KuleHit>()) add_single_target(d, *k);
            if (auto* m = tower->get_in_children<MultipleTower>()) add_single_target(d, *m);
            if (auto* e = tower->get_in_children<Electric>()) {
                d.add(e->timeStart), d.add(e->health), d.add(e->dir), d.add(e->rotation);
                d.add(e->EndMarker.get());
                for (vec3 point : e->points) d.add(point);
            }
        }
    }
    if (Object* projectiles = world.find("AllBullets(Clone)")) {
        for (Object* projectile : projectiles->children())
            if (projectile->active()) add_placement(d, *projectile);
    }
    d.add(world.find("GameManager/MoneyManager")->get<Money>()->money);
    d.add(world.find_any("Finish")->get<TowerHealth>()->towerHealth);
}

struct Checkpoint {
    std::uint64_t frame = 0;
    std::uint64_t digest = 0;
    bool operator==(const Checkpoint&) const = default;
};
void PrintTo(const Checkpoint& c, std::ostream* out) { *out << "frame " << c.frame << " digest " << std::hex << c.digest << std::dec; }

std::vector<Checkpoint> read_reference() {
    std::vector<Checkpoint> out;
    std::ifstream in(kReference);
    Checkpoint c;
    while (in >> c.frame >> std::hex >> c.digest >> std::dec) out.push_back(c);
    return out;
}

TEST(SameGame, TheFirstPassPlaysFrameForFrameAsItDidBefore) {
    Digest digest;
    std::uint64_t frame = 0;
    std::vector<Checkpoint> seen;
    const AutoplayOutcome outcome = play_first_pass(true, [&](Engine& engine) {
        add_frame(digest, engine.world());
        if (++frame % kCheckEvery == 0) seen.push_back({frame, digest.value()});
    });
    seen.push_back({frame, digest.value()});
    ASSERT_EQ(outcome.waves_cleared, 23);

    if (std::getenv("SPIREGUARD_RECORD_DIGESTS")) {
        std::ofstream out(kReference);
        for (const Checkpoint& c : seen) out << c.frame << ' ' << std::hex << c.digest << std::dec << '\n';
        GTEST_SKIP() << "recorded " << seen.size() << " checkpoints in " << kReference;
    }
    const std::vector<Checkpoint> reference = read_reference();
    ASSERT_FALSE(reference.empty()) << "no reference in " << kReference;
    for (std::size_t i = 0; i < std::min(seen.size(), reference.size()); ++i) {
        ASSERT_EQ(seen[i], reference[i]) << "play first differs before frame " << seen[i].frame << " (reference frame "
                                         << reference[i].frame << "); the game differed from frame "
                                         << (i == 0 ? 0 : seen[i - 1].frame) << " on";
    }
    EXPECT_EQ(seen.size(), reference.size()) << "the game ran " << frame << " frames, the reference "
                                             << reference.back().frame;
}

}  // namespace
}  // namespace sg::e2e
