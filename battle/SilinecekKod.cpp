#include "battle/SilinecekKod.h"

#include <algorithm>
#include <cstring>

#include "battle/EnemyNumber.h"
#include "enemies/Turner.h"
#include "platform/fields.h"
#include "platform/store.h"

namespace sg {

namespace {

// "AllEnemies/Enemy(i)" in a caller's buffer: the watcher looks every name up whenever a find may
// give something else.
std::string_view enemy_path(int index, char (&buffer)[40]) {
    constexpr char kParent[] = "AllEnemies/";
    constexpr std::size_t kParentLength = sizeof(kParent) - 1;
    char name_buffer[24];
    const std::string_view name = EnemyNumber::enemy_name(index, name_buffer);
    std::memcpy(buffer, kParent, kParentLength);
    std::memcpy(buffer + kParentLength, name.data(), name.size());
    return std::string_view(buffer, kParentLength + name.size());
}

}  // namespace

void SilinecekKod::on_first_frame() {
    if (Object* spawner = scene().find("EnemyScript")) enemyNumber = spawner->get<EnemyNumber>();
}

bool SilinecekKod::finds_hold() const {
    const auto count = static_cast<std::size_t>(std::max(seen_.count, 0));
    for (std::size_t i = 0; i < count; ++i)
        if (!under_parent_[i].holds(scene())) return false;
    return !seen_.last_there || last_by_name_.holds(scene());
}

void SilinecekKod::look(int count) {
    const std::uint64_t epoch = scene().find_epoch();
    if (seen_.count == count && seen_.epoch != 0 && (seen_.epoch == epoch || finds_hold())) {
        seen_.epoch = epoch;  // only other names changed
        return;
    }
    seen_ = Seen{};
    seen_.epoch = epoch;
    seen_.count = count;
    if (count <= 0) return;
    if (under_parent_.size() < static_cast<std::size_t>(count)) under_parent_.resize(static_cast<std::size_t>(count));
    char path[40];
    char name[24];
    const auto find_under_parent = [&](int i) {
        KeptFind& kept = under_parent_[static_cast<std::size_t>(i)];
        return kept.holds(scene()) ? kept.found() : kept.find(scene(), enemy_path(i, path));
    };
    seen_.last_there = find_under_parent(count - 1) != nullptr;
    if (seen_.last_there) {
        if (last_index_ != count - 1) last_by_name_ = KeptFind{};
        last_index_ = count - 1;
        seen_.last = last_by_name_.holds(scene()) ? last_by_name_.found()
                                                  : last_by_name_.find(scene(), EnemyNumber::enemy_name(count - 1, name));
    }
    for (int i = 0; i < count; ++i)
        if (!find_under_parent(i)) ++seen_.gone;
}

void SilinecekKod::on_frame() {
    if (!enemyNumber) return;
    const int n = enemyNumber->enemNum;

    // the last in line has reached the home tower: the player may build for the next wave while
    // the others still walk
    look(n);
    if (n > 0 && seen_.last_there) {
        if (!seen_.last_turner && seen_.last) seen_.last_turner = seen_.last->get<Turner>();
        if (seen_.last_turner && seen_.last_turner->carpti) {
            if (start) start->set_active(true);
            if (buyPanel) buyPanel->set_active(true);
        }
    }

    if (n <= 0) return;

    look(n);  // what was shown above may change what a find sees
    if (seen_.gone < n) return;

    if (start) start->set_active(true);
    // the tutorial's wave is not part of the cycle; a tutorial that is hidden (done in an earlier
    // battle) does not run and must not hold the saved wave number back
    if (!tutorial.shown()) {
        scene().store().set_int("WaweNumber", EnemyNumber::next_wave(enemyNumber->waweNum));
    }
}

void SilinecekKod::describe(Fields<SilinecekKod>& f) {
    f.field("start", &SilinecekKod::start);
    f.field("enemyNumber", &SilinecekKod::enemyNumber);
    f.field("buyPanel", &SilinecekKod::buyPanel);
    f.field("tutorial", &SilinecekKod::tutorial);
}

SG_COMPONENT(SilinecekKod)

}  // namespace sg
