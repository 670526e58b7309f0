#pragma once
// The application around the game: quitting and the system browser.
#include <string_view>

namespace sg {

class Application {
public:
    virtual ~Application() = default;
    // Ends the run at the end of this frame, as closing the window does.
    virtual void quit() = 0;
    // Opens an http or https address in the system browser; refuses anything else. Returns whether
    // the browser was asked.
    virtual bool open_url(std::string_view address) = 0;
};

}  // namespace sg
