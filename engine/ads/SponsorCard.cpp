#include "engine/ads/SponsorCard.h"

#include <cmath>

#include "platform/fields.h"
#include "platform/time.h"

namespace sg {

SponsorCard::SponsorCard(const SponsorCard& other)
    : Component(other),
      skipAfter(other.skipAfter),
      closeAfter(other.closeAfter),
      countdown(other.countdown),
      skipButton(other.skipButton) {}

void SponsorCard::on_create() {
    // the battle holds while the card is up, as it does behind a network's ad; the card itself
    // counts real time, so it also runs out over a paused game (the game-over panel)
    held_speed_ = scene().time().speed();
    scene().time().set_speed(0);
    if (skipButton) skipButton->set_active(false);
    show_countdown();
}

void SponsorCard::on_frame() {
    if (closed_) return;
    elapsed_ += scene().time().real_delta();
    if (elapsed_ >= closeAfter) {
        close();
        return;
    }
    if (skipButton && elapsed_ >= skipAfter && !skipButton->active_self()) skipButton->set_active(true);
    show_countdown();
}

void SponsorCard::Skip() {
    if (elapsed_ >= skipAfter) close();
}

void SponsorCard::close() {
    if (closed_) return;
    closed_ = true;
    // the speed first: a reward that sets its own speed then has the last word
    scene().time().set_speed(held_speed_);
    scene().destroy(object());
    if (on_closed) {
        std::function<void()> done = std::move(on_closed);
        on_closed = nullptr;
        done();
    }
}

void SponsorCard::show_countdown() {
    if (!countdown) return;
    const bool skippable = elapsed_ >= skipAfter;
    const float left = (skippable ? closeAfter : skipAfter) - elapsed_;
    const int seconds = static_cast<int>(std::ceil(left > 0 ? left : 0));
    const int key = skippable ? -2 - seconds : seconds;  // the same number in the other phase is a change
    if (key == shown_seconds_) return;
    shown_seconds_ = key;
    countdown->text = (skippable ? "Closes in " : "Skip in ") + std::to_string(seconds) + " s";
}

void SponsorCard::describe(Fields<SponsorCard>& f) {
    f.field("skipAfter", &SponsorCard::skipAfter);
    f.field("closeAfter", &SponsorCard::closeAfter);
    f.field("countdown", &SponsorCard::countdown);
    f.field("skipButton", &SponsorCard::skipButton);
    f.operation("Skip", &SponsorCard::Skip);
}

SG_COMPONENT(SponsorCard)

}  // namespace sg
