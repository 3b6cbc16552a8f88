#include "design/conical.h"

#include <cmath>

#include "core/arithmetic.h"
#include "text/format_mask.h"

float whole_beamwidth_deg(float factor, float wavelength_m, float diameter_m) {
    return store(std::floor(safe_div(Real(factor) * wavelength_m, diameter_m) + constant(0.5f)));
}

// Optimum-gain conical horn (King): gain 20 log10(pi D / lambda) - 2.82 dB,
// solved for the mouth diameter D; slant length L = D^2 / (3 lambda);
// beamwidths 60 lambda / D (E plane) and 70 lambda / D (H plane) degrees.
// The flat sector that rolls into the cone has radius L and the angle
// theta = 360 D / (2 L) degrees, whose arc is the mouth's circumference.
ConicalHorn design_conical_horn(const HornInput& input) {
    const Real lambda = input.wavelength_m;
    ConicalHorn horn;
    const float product = store(lambda * safe_pow(10, (constant(2.82f) + input.gain_db) * constant(0.05f)));
    horn.aperture_diameter_m = store(safe_div(product, pi));
    const Real d = horn.aperture_diameter_m;
    horn.cone_slant_length_m = store(safe_div(d * d, 3 * lambda));
    horn.beam_e_deg = whole_beamwidth_deg(60, input.wavelength_m, horn.aperture_diameter_m);
    horn.beam_h_deg = whole_beamwidth_deg(70, input.wavelength_m, horn.aperture_diameter_m);
    horn.segment_angle_deg = store(safe_div(d * 360 / 2, horn.cone_slant_length_m));
    horn.summary_line = format_mask(
        "Optimum Gain Conical ###.## GHz    Gain ##.# dB    Beamwidths  E ~ ###.#" DEGREE_SIGN
        "   H ~ ###.#" DEGREE_SIGN,
        {Real(input.freq_mhz) / 1000, Real(input.gain_db), Real(horn.beam_e_deg), Real(horn.beam_h_deg)});
    return horn;
}

void fill_record(HornDesign& record, const ConicalHorn& horn) {
    record.aperture_diameter_m = horn.aperture_diameter_m;
    record.cone_slant_length_m = horn.cone_slant_length_m;
    record.segment_angle_deg = horn.segment_angle_deg;
    record.summary_line = horn.summary_line;
}
