#pragma once

#include "tools/orvel-host/AudioBuffer.h"

namespace orvel::host {

// The demo's test signal: 6 s of stereo at 48 kHz, the same on every run. Steady tones from the
// low to the high band, a bed of noise, and a percussive burst every half second, alternating
// between the channels; it peaks below 0.9.
AudioBuffer MakeDemoSignal();

} // namespace orvel::host
