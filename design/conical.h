#pragma once
// The optimum-gain conical horn: a pure computation from the frequency and
// the required gain; it uses no waveguide.

#include <string>

#include "core/horn_design.h"

struct ConicalHorn {
    float aperture_diameter_m = 0;  // mouth diameter D
    float cone_slant_length_m = 0;  // apex to mouth rim L; the cutting radius
    float beam_e_deg = 0;           // approximate E-plane 3 dB beamwidth, whole degrees
    float beam_h_deg = 0;           // approximate H-plane 3 dB beamwidth, whole degrees
    float segment_angle_deg = 0;    // angle of the flat sector that rolls into the cone
    std::string summary_line;       // written into the 3D view, never on the console
};

// A beamwidth estimate factor * wavelength / diameter in whole degrees: the
// largest whole number not above the ratio + 0.5 (halves round up).
float whole_beamwidth_deg(float factor, float wavelength_m, float diameter_m);

// The horn for the input's frequency and gain: mouth diameter, slant
// length, beamwidths, segment angle and summary line. Any input is accepted.
ConicalHorn design_conical_horn(const HornInput& input);

// Keeps the horn's diameter, slant length, segment angle and summary in the
// record for the drawings.
void fill_record(HornDesign& record, const ConicalHorn& horn);
