#include "items/ItemCraft.h"

#include "items/Inventory.h"
#include "items/ItemCodes.h"
#include "platform/fields.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace sg {

namespace {

constexpr float kWarningSeconds = 1.0f;
constexpr int kBlinks = 3;
constexpr float kBlinkSeconds = 0.5f;  // shown this long, then hidden as long

constexpr const char* kCannotCraft = "Cannot be Crafted";
constexpr const char* kItemGone = "Item is Gone";
constexpr const char* kBarFull = "Inventory is Full";

bool shows(const Ref<Picture>& picture) { return picture && picture->shows_picture(); }

}  // namespace

void ItemCraft::on_first_frame() {
    if (Object* manager = scene().find("GameManager")) inventory = manager->get<Inventory>();
    tutorial = scene().find("TutorialManager") != nullptr;
}

void ItemCraft::Craft() {
    if (!shows(item0) || !shows(item1)) {
        refuse();
        return;
    }
    const std::optional<items::Recipe> recipe = items::recipe_for(item0->picture_name(), item1->picture_name());
    if (!recipe) {
        refuse();
        return;
    }
    // the result would have nowhere to go: nothing is crafted, and both inputs wait in the panel
    // for a slot to be freed, as they do when the panel is closed
    if (!inventory || items::first_free_slot(*inventory.get()) < 0) {
        if (warningText) warningText->text = kBarFull;
        start_routine(Warning());
        return;
    }
    // the inputs are used up whatever the roll gives
    item0->texture = nullptr;
    item1->texture = nullptr;

    if (tutorial && recipe->result == "ad+crit") chance = 1;
    else chance = scene().random().range(0, recipe->odds);
    if (chance != 1) {
        if (warningText) warningText->text = kItemGone;
        start_routine(Warning());
        return;
    }
    if (craftedItem) {
        std::string path(items::kPicturePrefix);
        path += recipe->result;
        craftedItem->texture = scene().resources().load<Texture>(path);
    }
    PlaceCraftedItem();
}

void ItemCraft::PlaceCraftedItem() {
    if (!shows(craftedItem)) return;
    craftedItemname = craftedItem->picture_name();
    const int free = inventory ? items::first_free_slot(*inventory.get()) : -1;
    if (Object* slot = items::slot_object(scene(), free)) {
        if (Object* placed = items::put_in_slot(scene(), craftedItemname, *slot)) {
            if (showCrafted) showCrafted->set_position(placed->position());
            start_routine(Show());
        }
    }
    // Craft leaves a slot free for it; a result placed by other means with every slot full is lost
    craftedItem->texture = nullptr;
}

Routine ItemCraft::Warning() {
    if (warning) warning->set_active(true);
    co_await wait_seconds(kWarningSeconds);
    if (warning) warning->set_active(false);
}

Routine ItemCraft::Show() {
    for (int blink = 0; blink < kBlinks; ++blink) {
        if (showCrafted) showCrafted->set_active(true);
        co_await wait_seconds(kBlinkSeconds);
        if (showCrafted) showCrafted->set_active(false);
        co_await wait_seconds(kBlinkSeconds);
    }
}

// No recipe: the message, and both inputs go back to the inventory, the first one first; one with
// no free slot stays in the panel.
void ItemCraft::refuse() {
    if (warningText) warningText->text = kCannotCraft;
    start_routine(Warning());
    if (shows(item0)) give_back(*item0.get(), item0name, true);
    if (shows(item1)) give_back(*item1.get(), item1name, false);
}

void ItemCraft::give_back(Picture& input, const std::string& code, bool mark_slot_full) {
    if (!inventory) return;
    const int placed = items::put_in_first_free_slot(scene(), *inventory.get(), code);
    // with no free slot the input stays in the panel rather than being lost
    if (placed < 0) return;
    input.texture = nullptr;
    // a placed first input marks its slot at once, so that the second input of the same press goes
    // to another slot
    if (mark_slot_full) inventory->isFull[static_cast<std::size_t>(placed)] = true;
}

void ItemCraft::describe(Fields<ItemCraft>& f) {
    f.field("item0", &ItemCraft::item0);
    f.field("item1", &ItemCraft::item1);
    f.field("craftedItem", &ItemCraft::craftedItem);
    f.field("warning", &ItemCraft::warning);
    f.field("warningText", &ItemCraft::warningText);
    f.field("item0name", &ItemCraft::item0name);
    f.field("item1name", &ItemCraft::item1name);
    f.field("inventory", &ItemCraft::inventory);
    f.field("craftedItemname", &ItemCraft::craftedItemname);
    f.field("showCrafted", &ItemCraft::showCrafted);
    f.field("chance", &ItemCraft::chance);
    f.field("tutorial", &ItemCraft::tutorial);
    f.operation("Craft", &ItemCraft::Craft);
    f.operation("PlaceCraftedItem", &ItemCraft::PlaceCraftedItem);
}

SG_COMPONENT(ItemCraft)

}  // namespace sg
