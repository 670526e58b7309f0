/*
 * Registers a component that exposes no fields and no operations.
 */
#include "menu/AudioManager.h"

#include "platform/fields.h"

namespace sg {

void AudioManager::describe(Fields<AudioManager>&) {}

SG_COMPONENT(AudioManager)

}  // namespace sg
