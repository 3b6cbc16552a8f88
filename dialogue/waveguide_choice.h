#pragma once
// Recommends the waveguide whose band holds the design frequency, asks the
// user to accept it or to name another, and stores the choice.

#include "core/horn_design.h"

struct Console;

// True with wg_number, wg_a and wg_b set; false (and nothing changed) when
// no waveguide covers freq_mhz, after the message.
bool select_waveguide(HornDesign& design, Console& console);
