#include "towers/ItemModifiers.h"

#include <array>

#include "enemies/EnemyHealth.h"
#include "enemies/Turner.h"

namespace sg::items {

namespace {

// The enemy's own components carry the effects out and clear the flag when they start.
bool* flag_of(Object& enemy, Effect effect) {
    switch (effect) {
        case Effect::Poison:
        case Effect::PoisonOp:
        case Effect::PoisonYan: {
            auto* health = enemy.get<EnemyHealth>();
            if (!health) return nullptr;
            if (effect == Effect::Poison) return &health->Poison;
            if (effect == Effect::PoisonOp) return &health->PoisonOP;
            return &health->Poisonyan;
        }
        case Effect::Slow:
        case Effect::SlowOp:
        case Effect::SlowYan: {
            auto* turner = enemy.get<Turner>();
            if (!turner) return nullptr;
            if (effect == Effect::Slow) return &turner->Slow;
            if (effect == Effect::SlowOp) return &turner->SlowOP;
            return &turner->Slowyan;
        }
    }
    return nullptr;
}

struct PassiveRow {
    std::string_view code;
    std::array<PassiveStep, 2> steps;
    std::size_t count;
};

// "ad+as" goes through the OP operations and so shares their latches; every other pair uses the
// operations of its plain items.
constexpr PassiveRow kPassive[] = {
    {"ad", {{{Bonus::AdItem, 5, 0}}}, 1},
    {"as", {{{Bonus::AsItem, 0, 0.1f}}}, 1},
    {"critical", {{{Bonus::Crit, 20, 0}}}, 1},
    {"ad+as", {{{Bonus::AsOp, 0, 0.15f}, {Bonus::AdOp, 7, 0}}}, 2},
    {"ad+crit", {{{Bonus::AdItem, 7, 0}, {Bonus::Crit, 30, 0}}}, 2},
    {"ad+poison", {{{Bonus::AdItem, 7, 0}}}, 1},
    {"ad+slow", {{{Bonus::AdItem, 7, 0}}}, 1},
    {"as+crit", {{{Bonus::AsItem, 0, 0.15f}, {Bonus::Crit, 30, 0}}}, 2},
    {"as+poison", {{{Bonus::AsItem, 0, 0.15f}}}, 1},
    {"as+slow", {{{Bonus::AsItem, 0, 0.15f}}}, 1},
    {"poison+crit", {{{Bonus::Crit, 30, 0}}}, 1},
    {"slow+crit", {{{Bonus::Crit, 30, 0}}}, 1},
    {"adOP", {{{Bonus::AdOp, 20, 0}}}, 1},
    {"asOP", {{{Bonus::AsOp, 0, 0.3f}}}, 1},
    {"critOP", {{{Bonus::CritOP, 50, 0}}}, 1},
};

struct ActiveRow {
    std::string_view code;
    std::array<Effect, 2> effects;
    std::size_t count;
};

constexpr ActiveRow kActive[] = {
    {"poison", {Effect::Poison}, 1},
    {"slow", {Effect::Slow}, 1},
    {"poisonOP", {Effect::PoisonOp}, 1},
    {"slowOP", {Effect::SlowOp}, 1},
    {"ad+poison", {Effect::PoisonYan}, 1},
    {"as+poison", {Effect::PoisonYan}, 1},
    {"poison+crit", {Effect::PoisonYan}, 1},
    {"ad+slow", {Effect::SlowYan}, 1},
    {"as+slow", {Effect::SlowYan}, 1},
    {"slow+crit", {Effect::SlowYan}, 1},
    {"poison+slow", {Effect::PoisonYan, Effect::SlowYan}, 2},
};

}  // namespace

void raise(Object* enemy, Effect effect) {
    if (!enemy) return;  // the target has gone: nothing to poison or slow
    if (bool* flag = flag_of(*enemy, effect); flag && !*flag) *flag = true;
}

// Codes match exactly, letters in the same case; "" and any other text find no row.
std::span<const PassiveStep> passive_steps(std::string_view code) {
    for (const PassiveRow& row : kPassive)
        if (row.code == code) return std::span<const PassiveStep>(row.steps.data(), row.count);
    return {};
}

std::span<const Effect> active_effects(std::string_view code) {
    for (const ActiveRow& row : kActive)
        if (row.code == code) return std::span<const Effect>(row.effects.data(), row.count);
    return {};
}

}  // namespace sg::items
