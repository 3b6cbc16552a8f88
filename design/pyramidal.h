#pragma once
// The optimum-gain pyramidal horn: a pure computation from the frequency,
// the required gain and the chosen waveguide.

#include <string>

#include "core/horn_design.h"

// What the root search solves: the residual's inputs.
struct PyramidalEquation {
    float wavelength_m = 0;  // free-space wavelength
    float gain_term = 0;     // T = (G / 15.7497)^2, G the required gain as a power ratio
    float wg_a_m = 0;        // waveguide broad dimension
    float wg_b_m = 0;        // waveguide narrow dimension
};

struct PyramidalHorn {
    float gain_ratio = 0;       // the required gain as a power ratio: 10^(gain_db * 0.1)
    float gain_term = 0;        // (gain_ratio / 15.7497)^2
    float rho_e_m = 0;          // E-plane slant radius, apex to mouth
    float rho_h_m = 0;          // H-plane slant radius, apex to mouth
    float aperture_a_m = 0;     // mouth broad dimension A (H-plane)
    float aperture_b_m = 0;     // mouth narrow dimension B (E-plane)
    float axial_length_m = 0;   // waveguide to mouth along the axis
    float e_flare_slant_m = 0;  // waveguide to mouth along a broad wall's centre line
    float h_flare_slant_m = 0;  // waveguide to mouth along a narrow wall's centre line
    float gain_calc_db = 0;     // calculated gain
    float beam_e_deg = 0;       // approximate E-plane 3 dB beamwidth
    float beam_h_deg = 0;       // approximate H-plane 3 dB beamwidth
    std::string summary_line;   // written into the 3D view, never on the console
};

// The equation of the input's horn on the guide: the gain term from the
// required gain, the wavelength and the guide's dimensions.
PyramidalEquation pyramidal_equation(const HornInput& input, const FeedWaveguide& guide);

// The residual of the design equation at a trial E-plane slant radius (m).
float pyramidal_residual(const PyramidalEquation& equation, float rho_e_m);

// The E-plane slant radius: the first sign change of the residual, refined
// by tenths (pyramidal.cpp states bracket, steps and limits).
float solve_rho_e(const PyramidalEquation& equation);

// The horn for the input's frequency and gain on the guide: rho_e, the
// mouth, the lengths, the gain, the beamwidths and the summary line, in that
// order. Any input is accepted; a degenerate one gives what the arithmetic
// rules give.
PyramidalHorn design_pyramidal_horn(const HornInput& input, const FeedWaveguide& guide);

// Keeps the horn's mouth, slant lengths and summary in the record for the
// drawings.
void fill_record(HornDesign& record, const PyramidalHorn& horn);
