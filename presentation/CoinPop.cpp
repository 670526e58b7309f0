#include "presentation/CoinPop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/EnemyNumber.h"
#include "platform/fields.h"
#include "platform/ui.h"
#include "presentation/FloatingText.h"

namespace sg {

void CoinPop::on_first_frame() {
    // under the canvas's layer for texts over the field, so a pause or a panel dims it with the field
    Object* canvas = scene().find("Canvas/Floating");
    if (!canvas) canvas = scene().find("Canvas");
    Object* spawner = scene().find("GameManager/EnemyScript");
    auto* wave = spawner ? spawner->get<EnemyNumber>() : nullptr;
    if (!text || !canvas || !wave) return;
    Object* shown = scene().spawn(*text, vec3(-10000, -10000, 0), quat(1, 0, 0, 0), canvas);
    if (auto* label = shown->get<Label>()) label->text = "+" + std::to_string(wave->enemGold);
    if (auto* floating = shown->get<FloatingText>()) floating->world = object().position() + vec3(0, height, 0);
}

void CoinPop::on_frame() {
    if (!look) return;
    age_ += scene().time().delta();
    const float t = std::min(age_ / seconds, 1.0f);
    // up and most of the way down again, then it hovers over the crate until the coin lands
    const float lift = height * (t < 1 ? std::sin(t * 3.14159265f * 0.8f) : std::sin(3.14159265f * 0.8f));
    look->set_position(object().position() + vec3(0, lift, 0));
    look->set_rotation(angle_axis(spin * age_, vec3(0, 1, 0)) * object().rotation());
}

void CoinPop::describe(Fields<CoinPop>& f) {
    f.field("look", &CoinPop::look);
    f.field("text", &CoinPop::text);
    f.field("height", &CoinPop::height);
    f.field("seconds", &CoinPop::seconds);
    f.field("spin", &CoinPop::spin);
}

SG_COMPONENT(CoinPop)

}  // namespace sg
