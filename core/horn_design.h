#pragma once
// The record of the run's one design: every number the dialogue, the
// designs and the drawings share. Created with every number 0 and every text
// empty; all numbers are single precision and are only ever stored rounded
// from an expression evaluated in long double (see arithmetic.h).

#include <cstdint>
#include <string>

enum class HornFamily { none = 0, optimum_gain = 1, sectoral = 2 };
enum class SectoralChoice { none = 0, e_plane = 1, h_plane = 2 };

struct HornDesign {
    // Inputs.
    HornFamily horn_family = HornFamily::none;              // title menu
    SectoralChoice sectoral_choice = SectoralChoice::none;  // E/H question
    float freq_mhz = 0;             // design frequency, MHz (typed GHz * 1000)
    float wavelength = 0;           // free-space wavelength, m: 299.79 / freq_mhz
    float gain_db = 0;              // required gain, dB, as typed
    float gain_ratio = 0;           // 10^(gain_db * 0.1)
    float gain_term = 0;            // (gain_ratio / 15.7497)^2, the pyramidal input

    // The chosen waveguide.
    std::int16_t wg_number = 0;     // WG size number
    float wg_a = 0;                 // inner broad dimension a, m
    float wg_b = 0;                 // inner narrow dimension b, m

    // The rectangular horn (pyramidal and sectoral), lengths in m, angles in degrees.
    float aperture_a = 0;           // mouth broad dimension A (H-plane)
    float aperture_b = 0;           // mouth narrow dimension B (E-plane)
    float rho_e = 0;                // E-plane slant radius, apex to mouth
    float rho_h = 0;                // H-plane slant radius, apex to mouth
    float axial_length = 0;         // waveguide to mouth along the axis
    float e_flare_slant = 0;        // waveguide to mouth along a broad wall's centre line
    float h_flare_slant = 0;        // waveguide to mouth along a narrow wall's centre line
    float directivity = 0;          // sectoral horns: directivity as a power ratio
    float gain_calc_db = 0;         // calculated gain, dB
    float beam_e_deg = 0;           // approximate E-plane 3 dB beamwidth
    float beam_h_deg = 0;           // approximate H-plane 3 dB beamwidth

    // The conical horn.
    float aperture_diameter = 0;    // mouth diameter D, m
    float cone_slant_length = 0;    // apex to mouth rim, m; the cutting radius
    float segment_angle_deg = 0;    // angle of the flat sector, degrees

    std::string summary_line;       // one-line summary, Windows-1252 text
};

// Stores an accepted frequency typed in GHz: freq_mhz = ghz * 1000 (the
// typed value first rounded to single precision), wavelength = 299.79 / freq_mhz.
void apply_frequency_ghz(HornDesign& design, long double typed_ghz);

// Stores an accepted required gain in dB.
void apply_gain_db(HornDesign& design, long double typed_db);

// Derives gain_ratio = 10^(gain_db * 0.1) and gain_term = (gain_ratio / 15.7497)^2.
void apply_optimum_gain_terms(HornDesign& design);
