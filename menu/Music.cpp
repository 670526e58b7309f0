#include "menu/Music.h"

#include <cstddef>
#include <limits>

#include "battle/GameManager.h"
#include "platform/fields.h"

namespace sg {

namespace {

// Loud enough to be heard, quiet enough to leave the shots and coins on top.
constexpr float kMusicVolume = 0.2f;

}  // namespace

void Music::on_first_frame() {
    if (musicSources) musicSources->play();
    Object* manager = scene().find("GameManager");
    gManager = manager ? manager->get<GameManager>() : nullptr;
}

void Music::on_frame() {
    // without the battle controller there is no switch to follow: the scene's clip plays out at the
    // source's own volume and nothing follows it
    if (!gManager || !musicSources) return;
    if (gManager->stopBGmusic) {
        // the clip runs on silently to its end; nothing new starts while the music is off
        musicSources->set_volume(0);
        return;
    }
    musicSources->set_volume(kMusicVolume);
    if (musicSources->playing()) return;
    // odd or even, also for a counter the scene set negative
    const std::size_t theme = x % 2 != 0 ? 1 : 0;
    // a scene that gives fewer than two themes plays what it has and then stays silent, rather than
    // reach past the end of the list
    if (theme >= main.size()) return;
    musicSources->set_clip(main[theme]);
    musicSources->play();
    // the counter's parity is all that is read; wrapping from the largest odd count to 0 keeps it
    x = x == std::numeric_limits<int>::max() ? 0 : x + 1;
}

void Music::describe(Fields<Music>& f) {
    f.field("musicSources", &Music::musicSources);
    f.field("main", &Music::main);
    f.field("x", &Music::x);
    f.field("gManager", &Music::gManager);
}

SG_COMPONENT(Music)

}  // namespace sg
