#pragma once
// The application around the game on a desktop: quitting ends the window's loop, web addresses go
// to the system browser.
#include "engine/SystemBrowser.h"
#include "platform/application.h"

namespace sg::desktop {

class DesktopApplication final : public Application {
public:
    void quit() override { quit_asked_ = true; }
    bool open_url(std::string_view address) override { return SystemBrowser::open(address); }
    bool quit_asked() const { return quit_asked_; }

private:
    bool quit_asked_ = false;
};

}  // namespace sg::desktop
