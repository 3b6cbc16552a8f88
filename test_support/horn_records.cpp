#include "test_support/horn_records.h"

#include <cmath>

#include "core/arithmetic.h"

HornDesign rectangular_horn(float A_mm, float B_mm, float a_mm, float b_mm, float e_slant_mm, float h_slant_mm) {
    HornDesign design;
    design.aperture_a = store(Real(A_mm) / 1000);
    design.aperture_b = store(Real(B_mm) / 1000);
    design.wg_a = store(Real(a_mm) / 1000);
    design.wg_b = store(Real(b_mm) / 1000);
    design.e_flare_slant = store(Real(e_slant_mm) / 1000);
    design.h_flare_slant = store(Real(h_slant_mm) / 1000);
    return design;
}

HornDesign conical_horn(float gain_db) {
    HornDesign design;
    const float wavelength = store(constant(299.79f) / 10000);
    const float product = store(wavelength * std::pow(10.0L, (constant(2.82f) + gain_db) * constant(0.05f)));
    design.aperture_diameter = store(product / Real(pi));
    const Real D = design.aperture_diameter;
    design.cone_slant_length = store(D * D / (3 * Real(wavelength)));
    design.segment_angle_deg = store(D * 360 / 2 / design.cone_slant_length);
    return design;
}
