// The game's component types, by the names the scene files use. Each subsystem adds its own here.
#include "game_registry.h"

#include "battle/Detector.h"
#include "battle/EnemyNumber.h"
#include "battle/FindEnemy.h"
#include "battle/GameManager.h"
#include "battle/SilinecekKod.h"
#include "battle/StartBut.h"
#include "engine/Registry.h"
#include "enemies/EnemyHealth.h"
#include "enemies/HealthBar.h"
#include "enemies/ItemCreator.h"
#include "enemies/TowerHealth.h"
#include "enemies/Turner.h"
#include "menu/MenuLoad.h"

namespace sg {

void register_game_components(Registry& registry) {
    // battle flow
    registry.add<GameManager>();
    registry.add<EnemyNumber>();
    registry.add<StartBut>();
    registry.add<SilinecekKod>();
    registry.add<Detector>();
    registry.add<FindEnemy>();
    // enemies and the home tower
    registry.add<Turner>();
    registry.add<EnemyHealth>();
    registry.add<HealthBar>();
    registry.add<TowerHealth>();
    registry.add<ItemCreator>();
    // menu
    registry.add<MenuLoad>();
}

}  // namespace sg
