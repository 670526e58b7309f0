// The browser build's entry: the save folder comes from the browser's storage first, then the game
// starts and runs on the page's animation frames.
#include <emscripten.h>

#include "web/WebRun.h"

int main() {
    // IndexedDB behind /save; reading it is asynchronous, so the game starts in the callback. The
    // page says whether this tab holds the save (another tab of the game may have it).
    EM_ASM({
        FS.mkdir('/save');
        FS.mount(IDBFS, {}, '/save');
        FS.syncfs(true, function(error) {
            if (error) console.warn('spireguard: the saved progress cannot be read from the browser storage (' + error + ')');
            const owner = Module['spireguardSaveOwner'] === undefined ? 1 : (Module['spireguardSaveOwner'] ? 1 : 0);
            Module['ccall']('spireguard_start', null, ['number'], [owner]);
        });
    });
    return 0;  // the runtime stays; the game's loop is set up in spireguard_start
}

extern "C" EMSCRIPTEN_KEEPALIVE void spireguard_start(int save_owner) { sg::web::start_game(save_owner != 0); }
