#include "test_support/horn_records.h"

#include <cmath>

#include "core/arithmetic.h"

HornInput horn_input(long double ghz, long double db) {
    HornInput input;
    apply_frequency_ghz(input, ghz);
    apply_gain_db(input, db);
    return input;
}

FeedWaveguide guide_in_inches(std::int16_t wg_number, float broad_in, float narrow_in) {
    return {wg_number, store(Real(broad_in) * constant(0.0254f)), store(Real(narrow_in) * constant(0.0254f))};
}

FeedWaveguide wg16() { return guide_in_inches(16, 0.9f, 0.4f); }

HornDesign rectangular_horn(float A_mm, float B_mm, float a_mm, float b_mm, float e_slant_mm, float h_slant_mm) {
    HornDesign design;
    design.aperture_a_m = store(Real(A_mm) / 1000);
    design.aperture_b_m = store(Real(B_mm) / 1000);
    design.guide.wg_a_m = store(Real(a_mm) / 1000);
    design.guide.wg_b_m = store(Real(b_mm) / 1000);
    design.e_flare_slant_m = store(Real(e_slant_mm) / 1000);
    design.h_flare_slant_m = store(Real(h_slant_mm) / 1000);
    return design;
}

HornDesign conical_horn(float gain_db) {
    HornDesign design;
    const float wavelength = store(constant(299.79f) / 10000);
    const float product = store(wavelength * std::pow(10.0L, (constant(2.82f) + gain_db) * constant(0.05f)));
    design.aperture_diameter_m = store(product / Real(pi));
    const Real D = design.aperture_diameter_m;
    design.cone_slant_length_m = store(D * D / (3 * Real(wavelength)));
    design.segment_angle_deg = store(D * 360 / 2 / design.cone_slant_length_m);
    return design;
}
