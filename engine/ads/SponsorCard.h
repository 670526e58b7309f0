#pragma once
// The full-screen card the stand-in ad service shows: the game's own "sponsor" screen, on for a
// few seconds of real time (the battle holds behind it), skippable once `skipAfter` has passed and
// closing by itself at `closeAfter`. Closing tells whoever showed it.
#include <functional>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class SponsorCard : public Component {
public:
    float skipAfter = 3;       // seconds before the skip button appears
    float closeAfter = 6;      // seconds after which the card closes by itself
    Ref<Label> countdown;      // "Skip in 3 s", then "Closes in 2 s"
    ObjectRef skipButton;      // hidden until the skip is offered

    // Called once, when the card closes (skipped or run out); not copied with the card.
    std::function<void()> on_closed;

    SponsorCard() = default;
    SponsorCard(const SponsorCard& other);
    SponsorCard& operator=(const SponsorCard&) = delete;

    void on_create() override;
    void on_frame() override;
    void Skip();

    float elapsed() const { return elapsed_; }

    static const TypeInfo& static_type();
    static void describe(Fields<SponsorCard>& f);

private:
    void close();
    void show_countdown();

    float elapsed_ = 0;
    float held_speed_ = 1;
    bool closed_ = false;
    int shown_seconds_ = -1;  // the countdown's last number, so the label is rebuilt only on a change
};

}  // namespace sg
