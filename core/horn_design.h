#pragma once
// The record of the run's one design: what the dialogue and the drawings
// share. The dialogue fills it from the answers and from the design's
// result; the drawings and the saved files read it. Created with every
// number 0 and every text empty; all numbers are single precision and are
// only ever stored rounded from an expression evaluated in long double (see
// arithmetic.h). Lengths are in metres, angles in degrees.

#include <cstdint>
#include <string>

enum class HornFamily { none = 0, optimum_gain = 1, sectoral = 2 };
enum class SectoralChoice { none = 0, e_plane = 1, h_plane = 2 };

// What every design starts from: the typed frequency and gain.
struct HornInput {
    float freq_mhz = 0;      // design frequency, MHz (typed GHz * 1000)
    float wavelength_m = 0;  // free-space wavelength: 299.79 / freq_mhz
    float gain_db = 0;       // required gain, as typed
};

// The waveguide a rectangular horn is fed from.
struct FeedWaveguide {
    std::int16_t wg_number = 0;  // WG size number
    float wg_a_m = 0;            // inner broad dimension a
    float wg_b_m = 0;            // inner narrow dimension b
};

struct HornDesign {
    HornFamily horn_family = HornFamily::none;              // the title menu's answer
    SectoralChoice sectoral_choice = SectoralChoice::none;  // the E/H answer
    HornInput input;
    FeedWaveguide guide;  // the chosen waveguide; none for the conical horn

    // The rectangular horn (pyramidal and sectoral) as it is drawn and cut.
    float aperture_a_m = 0;     // mouth broad dimension A (H-plane)
    float aperture_b_m = 0;     // mouth narrow dimension B (E-plane)
    float e_flare_slant_m = 0;  // waveguide to mouth along a broad wall's centre line
    float h_flare_slant_m = 0;  // waveguide to mouth along a narrow wall's centre line

    // The conical horn.
    float aperture_diameter_m = 0;  // mouth diameter D
    float cone_slant_length_m = 0;  // apex to mouth rim; the cutting radius
    float segment_angle_deg = 0;    // angle of the flat sector

    std::string summary_line;  // the design's one-line summary, Windows-1252 text
};

// Stores an accepted frequency typed in GHz: freq_mhz = ghz * 1000 (the
// typed value first rounded to single precision), wavelength_m = 299.79 / freq_mhz.
void apply_frequency_ghz(HornInput& input, long double typed_ghz);

// Stores an accepted required gain in dB.
void apply_gain_db(HornInput& input, long double typed_db);
