#pragma once
// The item dropper on "GameManager": the drop chance of the current wave and the drop table.
#include <vector>

#include "platform/scene.h"
#include "platform/sound.h"

namespace sg {

class EnemyNumber;

class ItemCreator : public Component {
public:
    int prob = 0;                     // not used
    int y = 0;                        // set to 0 at every wave start; not otherwise used
    std::vector<ObjectRef> itemName;  // the drop table, entries 0 to 19
    ObjectRef clone;                  // the last item spawned
    ObjectRef target;                 // not used
    Ref<SoundSource> audioData;       // the drop sound, at "GameManager/Audio Source"
    int enemType = 0;                 // drop chance of the current wave in percent
    Ref<EnemyNumber> enemy;           // found at "GameManager/EnemyScript"

    void on_first_frame() override;
    void on_frame() override;
    void itemCreate(int h, vec3 position);

    // The drop chance in percent for a wave kind (waweNum mod 23).
    static int drop_chance(int kind);

    static const TypeInfo& static_type();
    static void describe(Fields<ItemCreator>& f);
};

}  // namespace sg
