// The game's component types, by the names the scene files use. Each subsystem adds its own here.
#include "game_registry.h"

#include "ads/AdsManager.h"
#include "battle/ButtonRest.h"
#include "battle/Detector.h"
#include "battle/EnemyNumber.h"
#include "battle/FindEnemy.h"
#include "battle/GameManager.h"
#include "battle/NextWave.h"
#include "battle/SpeedLabel.h"
#include "battle/SilinecekKod.h"
#include "battle/StartBut.h"
#include "cameras/CameraMove.h"
#include "cameras/ChangeCamera.h"
#include "cameras/FloatingCam.h"
#include "cameras/ZVideoScript.h"
#include "engine/Registry.h"
#include "presentation/BarFacing.h"
#include "presentation/CoinPop.h"
#include "presentation/FloatingText.h"
#include "presentation/HitFlash.h"
#include "presentation/SkyFlash.h"
#include "presentation/SliderText.h"
#include "presentation/StrikeFlash.h"
#include "presentation/TowerLook.h"
#include "presentation/Trail.h"
#include "presentation/TurningView.h"
#include "presentation/WalkBob.h"
#include "enemies/EnemyHealth.h"
#include "enemies/HealthBar.h"
#include "enemies/ItemCreator.h"
#include "enemies/TowerHealth.h"
#include "enemies/Turner.h"
#include "economy/BuyAndSell.h"
#include "economy/BuyTower.h"
#include "economy/ChangeColor.h"
#include "economy/HitPoint.h"
#include "economy/Money.h"
#include "economy/SelectCone.h"
#include "economy/ShopAffordability.h"
#include "enemies/GoldArranger.h"
#include "items/Inventory.h"
#include "items/ItemAtama.h"
#include "items/ItemCraft.h"
#include "items/ItemScript.h"
#include "items/Slot.h"
#include "items/SlotCaptions.h"
#include "items/TwoDposFinder.h"
#include "menu/AudioManager.h"
#include "menu/Confirmation.h"
#include "menu/ContactCaption.h"
#include "menu/LightController.h"
#include "menu/MenuLoad.h"
#include "menu/Music.h"
#include "powers/Destroy.h"
#include "powers/EffectDestroyer.h"
#include "powers/EffectsInstantiator.h"
#include "towers/BuildPreview.h"
#include "towers/Bullet.h"
#include "towers/EffectOfElectric.h"
#include "towers/Electric.h"
#include "towers/ItemEffects.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"
#include "towers/RangeRing.h"
#include "towers/Thunder.h"
#include "towers/TowerManager.h"
#include "towers/TowerPanelCaptions.h"
#include "tutorial/Tutorial.h"
#include "tutorial/ArrowPlacer.h"
#include "tutorial/PopUpPlacer.h"

namespace sg {

// Adds each game component class to the given registry, once per class. A new component needs its
// header among the includes and an add line in its group. Because the class is a template
// argument, renaming or removing it stops the build at its line, but the compiler does not check
// text in scene files: a button binding such as "GameManager.PauseButton" is matched against a
// component's type name when the scene loads, using the part before the first dot. The engine's
// own Canvas, ScreenRect, Label and Button are not added by this list.
void register_game_components(Registry& registry) {
    // battle flow
    registry.add<GameManager>();
    // No add's result is used and no line reads back an earlier one, so within this function the
    // groups serve only to help find a type.
    registry.add<EnemyNumber>();
    registry.add<StartBut>();
    registry.add<SilinecekKod>();
    registry.add<Detector>();
    registry.add<FindEnemy>();
    // This marker speaks for its own line, not for the rest of the group: ButtonRest, two lines
    // down, does not carry it.
    registry.add<NextWave>();  // presentation only
    registry.add<SpeedLabel>();  // presentation only
    registry.add<ButtonRest>();
    // enemies and the home tower
    registry.add<Turner>();
    registry.add<EnemyHealth>();
    registry.add<HealthBar>();
    registry.add<TowerHealth>();
    registry.add<ItemCreator>();
    // Grouped by its header's directory, enemies/, although that include stands among the economy
    // ones at the top.
    registry.add<GoldArranger>();
    // towers and combat
    registry.add<KuleHit>();
    registry.add<Bullet>();
    registry.add<MultipleTower>();
    registry.add<Electric>();
    registry.add<Thunder>();
    registry.add<EffectOfElectric>();
    registry.add<TowerManager>();
    registry.add<ItemEffects>();
    registry.add<RangeRing>();  // presentation only
    registry.add<BuildPreview>();  // presentation only
    registry.add<TowerPanelCaptions>();  // presentation only
    // economy and building
    registry.add<Money>();
    registry.add<BuyTower>();
    registry.add<BuyAndSell>();
    registry.add<ChangeColor>();
    registry.add<ShopAffordability>();  // presentation only
    registry.add<SelectCone>();
    registry.add<HitPoint>();
    // items: the inventory bar, crafting and equipping
    registry.add<Inventory>();
    // Button bindings compare the whole type name, so similar names such as Slot and SlotCaptions
    // stay distinct and each needs its own line; neither stands in for the other.
    registry.add<Slot>();
    registry.add<ItemScript>();
    registry.add<ItemCraft>();
    registry.add<ItemAtama>();
    registry.add<TwoDposFinder>();
    registry.add<SlotCaptions>();  // presentation only
    // special powers
    registry.add<EffectsInstantiator>();
    registry.add<EffectDestroyer>();
    registry.add<Destroy>();
    // cameras
    registry.add<FloatingCam>();
    registry.add<ChangeCamera>();
    registry.add<CameraMove>();
    registry.add<ZVideoScript>();
    // advertisements
    registry.add<AdsManager>();
    // the guided first battle
    registry.add<Tutorial>();
    registry.add<ArrowPlacer>();  // presentation only
    registry.add<PopUpPlacer>();  // presentation only
    // menu, music and the light
    registry.add<MenuLoad>();
    registry.add<Confirmation>();
    registry.add<ContactCaption>();  // presentation only
    registry.add<Music>();
    registry.add<LightController>();
    registry.add<AudioManager>();
    // From here to the end the types come from headers in presentation/ and do not belong to the
    // menu group above, though no heading separates them. They also lack the marker that other
    // lines carry, so its absence on a line does not show that a type affects play.
    registry.add<BarFacing>();
    registry.add<CoinPop>();
    registry.add<FloatingText>();
    registry.add<HitFlash>();
    registry.add<SkyFlash>();
    registry.add<SliderText>();
    registry.add<StrikeFlash>();
    registry.add<TowerLook>();
    registry.add<Trail>();
    registry.add<TurningView>();
    registry.add<WalkBob>();
}

}  // namespace sg
