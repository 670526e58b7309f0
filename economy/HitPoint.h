#pragma once
// A tower's upgrade level: three levels paid in gold, stored per build spot, each adding its stat
// bonus once; also the player's press on the tower (select it, slide the properties panel in,
// highlight the pad under it).
#include <memory>
#include <string>
#include <vector>

#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/sound.h"
#include "platform/ui.h"

namespace sg {

class Money;
class GameManager;
class KuleHit;
class Electric;
class MultipleTower;

class HitPoint : public Component {
public:
    // Fixed to int so that any number a scene or a save puts there is a value of the type.
    enum Level : int { Level1, Level2, Level3 };

    bool notEnoughMoneyUpgrade = false;  // the last attempt was refused for want of gold
    bool maksLevel = false;              // an upgrade was asked at Level3
    bool upgradeAccepted = false;        // the current attempt has been paid for
    std::vector<bool> key = std::vector<bool>(3);  // one-shot bonus flags: [0] Level2, [1] Level3
    Level currentLevel = Level1;
    Ref<Label> zikkim;                   // the shared warning label "Canvas/Warning"
    Ref<Money> money;                    // the wallet on "GameManager/MoneyManager"
    Ref<SoundSource> hitSound;           // the tower's own sound source
    Ref<GameManager> gameManager;
    Ref<KuleHit> kuleHit;                // the tower's own firing component, whichever it has
    Ref<Electric> electric;
    Ref<MultipleTower> multipleTower;
    Ref<Renderer> rend;                  // the pad under the tower, "Place/" + the tower's name
    std::shared_ptr<const Material> mat0;  // the pad's plain look
    std::shared_ptr<const Material> mat1;  // the pad's selected look
    std::string temTowName;              // the selected tower's name at the last press
    Ref<ScreenRect> towRect;             // "Canvas/TowerProperties"

    // First-frame call: the tower's partners and its stored level.
    void on_first_frame() override;
    // Per-frame call: the sound switch and the bonus of a level newly reached.
    void on_frame() override;
    // Press call: the player pressed the tower through the camera.
    void on_press() override;
    bool answers_taps() const override { return true; }

    // One upgrade attempt: pays and moves one level up, or shows why not.
    void UpgradeLevel();
    // What the next upgrade costs this kind of tower; 0 at Level3 or for a kind without upgrades.
    int upgrade_price() const;
    // Slides the tower properties panel into view.
    void hideSeek();
    // Highlights the pad under the tower until the next press.
    void Change();

    static const TypeInfo& static_type();
    static void describe(Fields<HitPoint>& f);

private:
    Routine Text();
    Routine Rechange();
    bool IsPointerOverUIObject() const;
    void tint(vec4 colour);
    void store_level(int stored);
};

}  // namespace sg
