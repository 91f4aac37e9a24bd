// The browser's copy of the data folder; one copy runs at a time and a request made meanwhile
// starts another when it ends.
#include "Platform/Storage/PersistentFiles.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace Match3::Platform {

void PersistFiles() {
#if defined(__EMSCRIPTEN__)
    EM_ASM({
        const sync = Module.mendrelSync || (Module.mendrelSync = {running : false, again : false});
        const run = function() {
            sync.running = true;
            sync.again = false;
            FS.syncfs(false, function(error) {
                if (error) console.warn("[Storage] The data folder could not be saved: " + error);
                sync.running = false;
                if (sync.again) run();
            });
        };
        if (sync.running) {
            sync.again = true;
        } else {
            run();
        }
    });
#endif
}

}  // namespace Match3::Platform
