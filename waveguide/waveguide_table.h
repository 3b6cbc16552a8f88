#pragma once
// The standard rectangular waveguides WG6 to WG28: a constant table of plain
// rows in ascending order of frequency, looked up by frequency and by number.
//
// Adding a waveguide: insert its row where its band falls, so that the
// bands stay in ascending order and contiguous (each upper limit is the
// next row's lower limit; checked when compiling). Write each value as its
// published decimal with an f suffix: the single-precision value the
// selection's edges are decided on. Nothing else counts the rows.

#include <array>
#include <cstdint>
#include <optional>

#include "core/arithmetic.h"
#include "core/horn_design.h"

struct WaveguideRow {
    std::int16_t wg_number = 0;  // WG size number
    float broad_in = 0;          // inner broad dimension a, inches
    float narrow_in = 0;         // inner narrow dimension b, inches
    float f_low_ghz = 0;         // lower limit of the band, GHz
    float f_high_ghz = 0;        // upper limit of the band, GHz
};

inline constexpr std::array<WaveguideRow, 12> waveguide_rows{{
    // WG   a (in)   b (in)  f low   f high (GHz)
    {6, 6.5f, 3.25f, 1.12f, 1.7f},
    {8, 4.3f, 2.15f, 1.7f, 2.6f},
    {10, 2.84f, 1.34f, 2.6f, 3.95f},
    {12, 1.872f, 0.872f, 3.95f, 5.85f},
    {14, 1.372f, 0.622f, 5.85f, 8.2f},
    {16, 0.9f, 0.4f, 8.2f, 12.4f},
    {18, 0.622f, 0.311f, 12.4f, 18.0f},
    {20, 0.42f, 0.17f, 18.0f, 26.5f},
    {22, 0.28f, 0.14f, 26.5f, 40.0f},
    {24, 0.188f, 0.094f, 40.0f, 60.0f},
    {26, 0.122f, 0.061f, 60.0f, 90.0f},
    {28, 0.08f, 0.04f, 90.0f, 140.0f},
}};

// Ascending bands without gaps and ascending WG numbers, as the lookups
// and the recommendation rely on them.
constexpr bool bands_ascend_without_gaps(const std::array<WaveguideRow, waveguide_rows.size()>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!(rows[i].f_low_ghz < rows[i].f_high_ghz)) return false;
        if (i + 1 < rows.size() &&
            (rows[i].f_high_ghz != rows[i + 1].f_low_ghz || rows[i].wg_number >= rows[i + 1].wg_number))
            return false;
    }
    return true;
}
static_assert(bands_ascend_without_gaps(waveguide_rows));

// The first row, in table order, whose band holds the frequency (MHz), both
// edges included; none for a frequency outside every band.
std::optional<WaveguideRow> find_waveguide_for_frequency(float freq_mhz);

// The row of the WG number; none for a number the table does not hold.
std::optional<WaveguideRow> find_waveguide_by_number(std::int16_t wg_number);

// A dimension in inches as metres (x 0.0254) and as millimetres for display
// (x 25.4), each constant in single precision. The metre value is rounded to
// single precision where it is stored; the millimetre value goes to the
// mask unrounded.
inline Real inches_to_metres(float inches) { return Real(inches) * constant(0.0254f); }
inline Real inches_to_mm(float inches) { return Real(inches) * constant(25.4f); }

// The row as the designs take it: its number and its inner dimensions in metres.
FeedWaveguide feed_waveguide(const WaveguideRow& row);
