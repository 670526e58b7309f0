/*
 * Contact with an object tagged "Plane" starts a routine that, after a short delay, credits the
 * wallet, plays the sound and destroys the coin.
 */
#include "enemies/GoldArranger.h"

#include "battle/EnemyNumber.h"
#include "economy/Money.h"
#include "platform/fields.h"

namespace sg {

namespace {

constexpr float kPayDelay = 0.1f;

}  // namespace

void GoldArranger::on_first_frame() {
    if (Object* spawner = scene().find("GameManager/EnemyScript")) eneNum = spawner->get<EnemyNumber>();
    audioData = get<SoundSource>();
}

void GoldArranger::on_trigger_enter(Object& other) {
    if (other.tag() == "Plane") start_routine(SeeYa());
}

Routine GoldArranger::SeeYa() {
    co_await wait_seconds(kPayDelay);
    // the gold of the wave running now, not of the wave that dropped the coin
    if (eneNum) {
        Object* wallet = scene().find("MoneyManager");
        // Only the balance in memory changes here; Money stores it once the start button is shown.
        // Near the limit add_gold clamps: 2147483640 + 50 gives 2147483647.
        if (Money* money = wallet ? wallet->get<Money>() : nullptr) money->money = add_gold(money->money, eneNum->enemGold);
    }
    if (audioData) audioData->play();
    scene().destroy(object());
}

void GoldArranger::describe(Fields<GoldArranger>& f) {
    f.field("eneNum", &GoldArranger::eneNum);
    f.field("audioData", &GoldArranger::audioData);
}

SG_COMPONENT(GoldArranger)

}  // namespace sg
