#pragma once
// Recommends the waveguide whose band holds the design frequency and lets
// the user accept it or name another.

#include <optional>

#include "core/horn_design.h"

struct Console;

// The chosen waveguide in metres; none when no waveguide covers freq_mhz,
// after the message.
std::optional<FeedWaveguide> choose_waveguide(Console& console, float freq_mhz);
