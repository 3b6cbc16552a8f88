#pragma once
// The E-plane and H-plane sectoral horns: pure computations from the
// frequency, the required gain and the chosen waveguide.

#include <string>

#include "core/arithmetic.h"
#include "core/horn_design.h"

struct SectoralHorn {
    float rho_e_m = 0;          // E-plane slant radius (E-plane horn), apex to mouth
    float rho_h_m = 0;          // H-plane slant radius (H-plane horn), apex to mouth
    float aperture_a_m = 0;     // mouth broad dimension A
    float aperture_b_m = 0;     // mouth narrow dimension B
    float axial_length_m = 0;   // waveguide to mouth along the axis
    float e_flare_slant_m = 0;  // waveguide to mouth along a broad wall's centre line
    float h_flare_slant_m = 0;  // waveguide to mouth along a narrow wall's centre line
    float directivity = 0;      // as a power ratio
    float gain_calc_db = 0;     // 10 log10 of the directivity, stored
    float beam_e_deg = 0;       // approximate E-plane 3 dB beamwidth
    float beam_h_deg = 0;       // approximate H-plane 3 dB beamwidth
    std::string summary_line;   // written into the 3D view, never on the console
};

// (1 - sgn x) * 1.5708 + atan(x / sqrt(1 - x^2)), radians: arcsin x for
// 0 < x < 1, 1.5708 for 0, pi/2 for 1; any x is accepted (above 1 the
// negative radicand passes through and the angle comes out negative).
float arc_angle(float x);

// The horns for the input's frequency and gain on the guide: the mouth, the
// lengths, the directivity and gain, the beamwidths and the summary line.
// Any input is accepted.
SectoralHorn design_e_sectoral_horn(const HornInput& input, const FeedWaveguide& guide);
SectoralHorn design_h_sectoral_horn(const HornInput& input, const FeedWaveguide& guide);

// The calculated gain as the report and the summary show it: 10 log10 of
// the stored directivity, not rounded to single precision.
Real sectoral_gain_db(const SectoralHorn& horn);

// The upper limit of the E-plane horn's Fresnel integrals,
// B / sqrt(2 lambda rho_e): 1 up to rounding.
float e_sectoral_fresnel_limit(float wavelength_m, const SectoralHorn& horn);

// The two limits of the H-plane horn's Fresnel integrals: u = k (1/t + t)
// and v = k (t - 1/t), t = sqrt(rho_h lambda) / A, k = 1 / sqrt 2; about
// 1.633 and -0.8165 for every design.
struct HSectoralFresnelLimits {
    float u = 0;
    float v = 0;
};
HSectoralFresnelLimits h_sectoral_fresnel_limits(float wavelength_m, const SectoralHorn& horn);

// Keeps the horn's mouth, slant lengths and summary in the record for the
// drawings.
void fill_record(HornDesign& record, const SectoralHorn& horn);
