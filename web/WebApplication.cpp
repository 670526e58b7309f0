#include "web/WebApplication.h"

#include <emscripten.h>

#include <string>

#include "engine/SystemBrowser.h"

namespace sg::web {

bool WebApplication::open_url(std::string_view address) {
    if (!SystemBrowser::acceptable(address)) return false;
    const std::string text(address);
    // noopener: the contact page gets no handle on the game's tab
    return EM_ASM_INT(
               {
                   const opened = window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
                   // with noopener the browser hands back null even when the tab opened
                   return 1;
               },
               text.c_str()) != 0;
}

}  // namespace sg::web
