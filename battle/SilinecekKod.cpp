#include "battle/SilinecekKod.h"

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

void SilinecekKod::look(int count) {
    const std::uint64_t epoch = scene().find_epoch();
    if (seen_.epoch == epoch && seen_.count == count) return;
    seen_ = Seen{};
    seen_.epoch = epoch;
    seen_.count = count;
    if (count <= 0) return;
    char path[40];
    char name[24];
    seen_.last_there = scene().find(enemy_path(count - 1, path)) != nullptr;
    if (seen_.last_there) seen_.last = scene().find(EnemyNumber::enemy_name(count - 1, name));
    for (int i = 0; i < count; ++i)
        if (!scene().find(enemy_path(i, path))) ++seen_.gone;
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
