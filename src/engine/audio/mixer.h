// The way to the loudspeaker. Without one, everything goes on in silence.
#pragma once

#include <memory>

#include "base/event.h"
#include "engine/audio/audio_clip.h"

namespace dotloom::Mixer {

// Off at first, so that tests and the driver make no noise. The device itself is opened by the first sound, since an
// open one costs processor time even when idle. Switch it off again before the program ends.
void UseDevice(bool use);

// Sounds overlap; when there are too many, the oldest gives way. The volume runs from 0 to 1.
void Play(const Owner& player, const std::shared_ptr<const AudioClip>& clip, float volume = 1);
void Stop(const Owner& player);
// How many of the player's sounds can be heard now.
int PlayingCount(const Owner& player);

// Raised for each sound that is asked for, heard or not.
Event<const AudioClip&>& Played();

}  // namespace dotloom::Mixer
