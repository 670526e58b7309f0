#pragma once
// The battle's background music: the scene's own clip first, then the two themes taking turns for as
// long as the scene lives, at a fixed low volume, silent while the player has the music switched off.
#include <memory>
#include <vector>

#include "platform/scene.h"
#include "platform/sound.h"

namespace sg {

class GameManager;

class Music : public Component {
public:
    Ref<SoundSource> musicSources;                        // the one source that plays the music
    std::vector<std::shared_ptr<const AudioClip>> main;  // the two themes, element 0 and element 1
    int x = 0;                                           // clips this component has started so far
    Ref<GameManager> gManager;                           // found on the first frame on "GameManager"

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<Music>& f);
};

}  // namespace sg
