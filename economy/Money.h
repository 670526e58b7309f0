#pragma once
// The player's wallet and tower shop on "GameManager/MoneyManager": the gold balance and its label,
// the four buy buttons, the building of a tower on the chosen build spot (also the rebuild of the
// saved ones when the battle loads) and the upgrade button.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class BuyTower;
class HitPoint;

// balance + amount, held at the int limits: a long battle of coins must not wrap the balance round
// into debt.
int add_gold(int balance, int amount);

class Money : public Component {
public:
    ObjectRef allTow;              // declared, not used
    bool alindi = false;           // no free spot is selected: the buy buttons do nothing
    Ref<Label> tx1;                // shows the balance
    Ref<Label> tx2;                // not used
    ObjectRef text;                // "the balance is too low", shown for 0.5 s
    int money = 0;                 // the gold balance
    ObjectRef go;                  // not used
    ObjectRef buyGo;               // not used
    bool normalTow = false;        // the tower being bought is a normal tower
    bool rangeTow = false;         // ... a range tower
    bool mulTow = false;           // ... a two-barrel tower
    bool teslaTow = false;         // ... a tesla tower
    vec3 tower{0};                 // where the next tower stands; (0, 0, 0): nowhere
    ObjectRef go1;                 // template of the normal tower
    ObjectRef go2;                 // template of the range tower
    ObjectRef go3;                 // template of the two-barrel tower
    ObjectRef go4;                 // template of the tesla tower
    std::string scriptName;        // the selected build spot; the tower built there takes its name
    std::string TowerName;         // the tower pressed last
    Ref<BuyTower> buyTower;        // the spot of the last buy
    ObjectRef startButton;         // "Canvas/StartBut": shown while no wave runs
    ObjectRef upgradePanel;        // not used
    Ref<HitPoint> towerHitPointScript;  // the selected tower's upgrade component

    // First-frame call: the stored balance, the start button; nothing is selected yet.
    void on_first_frame() override;
    // Per-frame call: saves the balance between waves and shows it.
    void on_frame() override;

    // The shop's buy buttons: normal, range, two-barrel and tesla tower.
    void ButtonClick();
    void ButtonClick1();
    void ButtonClick2();
    void TeslaButon();
    // Builds a tower of kind `towerType` (0 normal, 1 range, 2 two-barrel, 3 tesla) on the selected
    // spot, or with -1 the kind whose flag a buy button set.
    void Place(int towerType);
    void OpenUpgradeMenu();
    void UpgraButton();
    // Stores the balance now. Whatever is bought is stored at once, while the balance is otherwise
    // stored only between waves: a purchase stores the balance with it, so a battle loaded again
    // never keeps a tower or a level and gives back the gold it cost.
    void save_balance();

    // What a tower of this kind code (0 normal to 3 tesla) costs; 0 for any other code.
    static int price_of(int kind);

    static const TypeInfo& static_type();
    static void describe(Fields<Money>& f);

private:
    // One buy button's rule for the kind with that code.
    void sell(int code);
    void Buy();
    Routine Bakiye();
    // The upgrade component of the tower of that name, if it stands.
    HitPoint* tower_upgrade() const;
};

}  // namespace sg
