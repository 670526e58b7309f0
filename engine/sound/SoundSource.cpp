#include "platform/fields.h"
#include "platform/sound.h"

namespace sg {

// A voice exists only after play(), which needs the object; so a copy that never reached an object
// (a template's, or a clone being built) has no voice and never asks for the scene.

SoundSource::SoundSource(const SoundSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      mute(other.mute),
      loop(other.loop),
      play_on_awake(other.play_on_awake),
      keep_channel(other.keep_channel) {}

SoundSource::~SoundSource() { stop(); }

void SoundSource::play() {
    stop();
    if (!clip) return;
    voice_ = scene().audio().play(*clip, effective_volume(), loop);
    if (keep_channel && voice_ != 0) scene().audio().keep_channel(voice_);
}

void SoundSource::stop() {
    if (voice_ == 0) return;
    scene().audio().stop(voice_);
    voice_ = 0;
}

bool SoundSource::playing() const { return voice_ != 0 && scene().audio().playing(voice_); }

void SoundSource::set_volume(float v) {
    volume = v;
    if (voice_ != 0) scene().audio().set_volume(voice_, effective_volume());
}

void SoundSource::set_mute(bool m) {
    mute = m;
    if (voice_ != 0) scene().audio().set_volume(voice_, effective_volume());
}

void SoundSource::describe(Fields<SoundSource>& f) {
    f.field("clip", &SoundSource::clip);
    f.field("volume", &SoundSource::volume);
    f.field("mute", &SoundSource::mute);
    f.field("loop", &SoundSource::loop);
    f.field("play_on_awake", &SoundSource::play_on_awake);
    f.field("keep_channel", &SoundSource::keep_channel);
}

SG_COMPONENT(SoundSource)

}  // namespace sg
