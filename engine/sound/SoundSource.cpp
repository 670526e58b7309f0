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
    voice_volume_ = effective_volume();
    voice_ = scene().audio().play(*clip, voice_volume_, loop);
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
    give_voice_its_volume();
}

void SoundSource::set_mute(bool m) {
    mute = m;
    give_voice_its_volume();
}

void SoundSource::give_voice_its_volume() {
    // a tower sets its sound's mute every frame: the voice hears of it only when that changes
    // what it plays at (volume or mute as fields may also have been written directly)
    if (voice_ == 0 || effective_volume() == voice_volume_) return;
    voice_volume_ = effective_volume();
    scene().audio().set_volume(voice_, voice_volume_);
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
