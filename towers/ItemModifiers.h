#pragma once
// What the items in a tower's three slots do to it: passive bonuses folded into the stats once per
// slot and bonus, and poison or slow raised on the enemy at each hit. `KuleHit`, `MultipleTower` and
// `Electric` all carry these operations under the same names; the code tables exist once, in
// ItemModifiers.cpp, so the three kinds can never drift apart.
//
// A tower derives from ItemModifiers<itself> and provides the stats `Ad`, `As`, `crit`, the latch
// arrays `k`, `j`, `l` and `enemy_being_hit()`; the bases hold no data of their own, so the
// tower's fields keep their order in scenes and dumps.
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene.h"

namespace sg {

namespace items {

// Entry n of each slot's latch array belongs to one bonus operation.
enum class Bonus : std::size_t { AdItem, AdOp, AsItem, AsOp, Crit, CritOP };
inline constexpr std::size_t kLatches = 6;

enum class Effect { Poison, PoisonOp, PoisonYan, Slow, SlowOp, SlowYan };

// One bonus of an item code: `points` for the whole-number stats (`Ad`, `crit`), `speed` for `As`.
struct PassiveStep {
    Bonus bonus;
    int points;
    float speed;
};

// Raises the effect's flag on the enemy, when it is there to take it.
void raise(Object* enemy, Effect effect);
// The bonuses and the effects of a code, in the order they apply; nothing for any other text.
std::span<const PassiveStep> passive_steps(std::string_view code);
std::span<const Effect> active_effects(std::string_view code);

}  // namespace items

template <class Tower>
class ItemModifiers {
public:
    // The passive bonuses of one slot (1, 2 or 3). Called every frame; each bonus lands only once.
    void CallItemPassive(std::string_view code, int slot) {
        for (const items::PassiveStep& step : items::passive_steps(code)) {
            switch (step.bonus) {
                case items::Bonus::AdItem: AdItem(step.points, slot); break;
                case items::Bonus::AdOp: AdOp(step.points, slot); break;
                case items::Bonus::AsItem: AsItem(step.speed, slot); break;
                case items::Bonus::AsOp: AsOp(step.speed, slot); break;
                case items::Bonus::Crit: Crit(step.points, slot); break;
                case items::Bonus::CritOP: CritOP(step.points, slot); break;
            }
        }
    }

    // The effects of the three slots on the enemy being hit, in slot order.
    void CallItemActive(std::string_view code0, std::string_view code1, std::string_view code2) {
        for (std::string_view code : {code0, code1, code2}) {
            for (items::Effect effect : items::active_effects(code)) {
                switch (effect) {
                    case items::Effect::Poison: Poison(); break;
                    case items::Effect::PoisonOp: PoisonOp(); break;
                    case items::Effect::PoisonYan: PoisonYan(); break;
                    case items::Effect::Slow: Slow(); break;
                    case items::Effect::SlowOp: SlowOp(); break;
                    case items::Effect::SlowYan: SlowYan(); break;
                }
            }
        }
    }

    void AdItem(int amount, int slot) { add_once(tower().Ad, amount, slot, items::Bonus::AdItem); }
    void AdOp(int amount, int slot) { add_once(tower().Ad, amount, slot, items::Bonus::AdOp); }
    void AsItem(float amount, int slot) { add_once(tower().As, amount, slot, items::Bonus::AsItem); }
    void AsOp(float amount, int slot) { add_once(tower().As, amount, slot, items::Bonus::AsOp); }
    void Crit(int amount, int slot) { add_once(tower().crit, amount, slot, items::Bonus::Crit); }
    void CritOP(int amount, int slot) { add_once(tower().crit, amount, slot, items::Bonus::CritOP); }

    void Poison() { items::raise(tower().enemy_being_hit(), items::Effect::Poison); }
    void PoisonOp() { items::raise(tower().enemy_being_hit(), items::Effect::PoisonOp); }
    void PoisonYan() { items::raise(tower().enemy_being_hit(), items::Effect::PoisonYan); }
    void Slow() { items::raise(tower().enemy_being_hit(), items::Effect::Slow); }
    void SlowOp() { items::raise(tower().enemy_being_hit(), items::Effect::SlowOp); }
    void SlowYan() { items::raise(tower().enemy_being_hit(), items::Effect::SlowYan); }

protected:
    // The enemy effects take no arguments, so buttons and scripts can call them like the rest.
    static void describe_item_operations(Fields<Tower>& f) {
        f.operation("Poison", &Tower::Poison);
        f.operation("PoisonOp", &Tower::PoisonOp);
        f.operation("PoisonYan", &Tower::PoisonYan);
        f.operation("Slow", &Tower::Slow);
        f.operation("SlowOp", &Tower::SlowOp);
        f.operation("SlowYan", &Tower::SlowYan);
    }

private:
    Tower& tower() { return static_cast<Tower&>(*this); }

    // The bonus operation: a slot outside 1 to 3 or a latch already set leaves the stat alone.
    template <class Stat>
    void add_once(Stat& stat, Stat amount, int slot, items::Bonus bonus) {
        std::vector<bool>* latches = slot == 1 ? &tower().k : slot == 2 ? &tower().j : slot == 3 ? &tower().l : nullptr;
        if (!latches) return;
        const auto entry = static_cast<std::size_t>(bonus);
        if (latches->size() <= entry) latches->resize(items::kLatches, false);  // a scene may give fewer
        if ((*latches)[entry]) return;
        if constexpr (std::is_integral_v<Stat>) {
            // the amounts are positive; a stat already at the top of the range stays there
            stat = stat > std::numeric_limits<Stat>::max() - amount ? std::numeric_limits<Stat>::max() : stat + amount;
        } else {
            stat += amount;
        }
        (*latches)[entry] = true;
    }
};

}  // namespace sg
