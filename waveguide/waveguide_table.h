#pragma once
// One row of the table of standard rectangular waveguides, read afresh from
// the built-in data list each time it is needed.

#include <cstdint>

#include "core/arithmetic.h"

struct WaveguideSpec {
    std::int16_t wg_number = 0;  // WG size number, 6 to 28
    float broad_in = 0;          // inner broad dimension A, inches
    float narrow_in = 0;         // inner narrow dimension B, inches
    float f_low_ghz = 0;         // lower limit of the band, GHz
    float f_high_ghz = 0;        // upper limit of the band, GHz
};

inline constexpr int waveguide_row_count = 12;

// Row i, 1 to 12: items 5(i-1)+1 to 5(i-1)+5 of the data list.
WaveguideSpec read_waveguide_row(int i);

// A dimension in inches as metres (x 0.0254) and as millimetres for display
// (x 25.4), each constant in single precision. The metre value is rounded to
// single precision where it is stored; the millimetre value goes to the
// mask unrounded.
inline Real inches_to_metres(float inches) { return Real(inches) * constant(0.0254f); }
inline Real inches_to_mm(float inches) { return Real(inches) * constant(25.4f); }
