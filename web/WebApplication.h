#pragma once
// The application around the game in a browser tab: the contact pages open in a new tab (plain
// http and https addresses only, as on a desktop), and quitting ends the game's loop and says so on
// the page, since a script may not close the tab the player opened.
#include "platform/application.h"

namespace sg::web {

class WebApplication final : public Application {
public:
    void quit() override { quit_asked_ = true; }
    bool open_url(std::string_view address) override;
    bool quit_asked() const { return quit_asked_; }

private:
    bool quit_asked_ = false;
};

}  // namespace sg::web
