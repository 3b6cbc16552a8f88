#include "design/sectoral.h"

#include <cmath>

#include "design/fresnel.h"
#include "text/format_mask.h"

namespace {

// Mouth dimension from the required gain: lambda^2 * 10^((G - 9.08) * 0.1)
// divided by the waveguide dimension that the flare leaves unchanged.
float flared_mouth(const HornInput& input, float unflared) {
    Real lambda = input.wavelength_m;
    Real area = lambda * lambda * safe_pow(10, (Real(input.gain_db) - constant(9.08f)) * constant(0.1f));
    return store(safe_div(area, unflared));
}

// Axial length from the waveguide to the mouth: the apex-to-mouth distance
// sqrt(rho^2 - 0.25 mouth^2), less the part between the apex and the
// waveguide, which is not built.
float flare_axial_length(float rho, float mouth, float throat) {
    float length = store(safe_sqrt(Real(rho) * rho - constant(0.25f) * mouth * mouth));
    return store(Real(length) - safe_div(Real(throat) * length, mouth));
}

// Slant length of the flared walls from the waveguide to the mouth.
float flare_slant_length(float rho, float mouth, float throat) {
    return store(Real(rho) - safe_div(Real(throat) * rho, mouth));
}

Real degrees_per_radian() { return safe_div(180, pi); }

// 300 / freq_mhz: the wavelength that the beamwidth estimates use.
Real beamwidth_wavelength(const HornInput& input) { return safe_div(300, input.freq_mhz); }

}  // namespace

float arc_angle(float x) {
    Real value = x;
    Real sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
    Real quotient = safe_div(value, safe_sqrt(1 - value * value));
    return store((1 - sign) * constant(1.5708f) + std::atan(quotient));
}

Real sectoral_gain_db(const SectoralHorn& horn) { return 10 * safe_log10(horn.directivity); }

float e_sectoral_fresnel_limit(float wavelength_m, const SectoralHorn& horn) {
    Real root = safe_sqrt(Real(wavelength_m) * 2 * horn.rho_e_m);
    return store(safe_div(horn.aperture_b_m, root));
}

// t and k are kept in single precision like every named value of the design.
HSectoralFresnelLimits h_sectoral_fresnel_limits(float wavelength_m, const SectoralHorn& horn) {
    const float t = store(safe_div(safe_sqrt(Real(horn.rho_h_m) * wavelength_m), horn.aperture_a_m));
    const float k = store(1 / std::sqrt(Real(2)));
    return {store(Real(k) * (safe_div(1, t) + t)), store(Real(k) * (Real(t) - safe_div(1, t)))};
}

// E-plane sectoral horn: the broad dimension stays a, the narrow one flares
// from b to B. B from the gain (the constant 9.08 makes the calculated gain
// 0.03 dB above the required one), the apex at B^2 / (2 lambda) from the
// mouth. Directivity of an E-plane sectoral horn (Schelkunoff):
// D = 64 A rho_e (C(x)^2 + S(x)^2) / (pi lambda B) with x = B / sqrt(2 lambda rho_e),
// which is 1 here up to rounding.
SectoralHorn design_e_sectoral_horn(const HornInput& input, const FeedWaveguide& guide) {
    const Real lambda = input.wavelength_m;
    const float a = guide.wg_a_m;
    const float b = guide.wg_b_m;
    SectoralHorn horn;

    // 1. The mouth: the broad dimension stays a; B from the gain; the apex.
    horn.aperture_a_m = a;
    horn.aperture_b_m = flared_mouth(input, a);
    const float big_a = horn.aperture_a_m;
    const float big_b = horn.aperture_b_m;
    horn.rho_e_m = store(safe_div(Real(big_b) * constant(0.5f) * big_b, lambda));

    // 2. The lengths; the unflared walls run straight along the axis.
    horn.axial_length_m = flare_axial_length(horn.rho_e_m, big_b, b);
    horn.e_flare_slant_m = flare_slant_length(horn.rho_e_m, big_b, b);
    horn.h_flare_slant_m = horn.axial_length_m;

    // 3. Directivity and gain.
    const FresnelPair f = fresnel_integrals(e_sectoral_fresnel_limit(input.wavelength_m, horn));
    const Real squares = Real(f.c) * f.c + Real(f.s) * f.s;
    horn.directivity =
        store(safe_div(Real(big_a) * 64 * horn.rho_e_m * squares, lambda * pi * big_b));
    horn.gain_calc_db = store(sectoral_gain_db(horn));

    // 4. Beamwidths.
    horn.beam_e_deg = store(degrees_per_radian() * arc_angle(store(safe_div(lambda, big_b))));
    horn.beam_h_deg = store(safe_div(70 * beamwidth_wavelength(input), big_a));

    // 5. The summary; each beamwidth stands after the letter of its own plane.
    horn.summary_line = format_mask(
        "E-Plane Sectoral  ###.## GHz  WG##   Gain ##.# dB       Beamwidth E  ~ ##" DEGREE_SIGN
        "   H ~ ###" DEGREE_SIGN,
        {Real(input.freq_mhz) / 1000, Real(guide.wg_number), sectoral_gain_db(horn),
         Real(horn.beam_e_deg), Real(horn.beam_h_deg)});
    return horn;
}

// H-plane sectoral horn: the narrow dimension stays b, the broad one flares
// from a to A. A from the gain (the constant 9.08 makes the calculated gain
// 0.007 dB below the required one), the apex at A^2 / (3 lambda) from the
// mouth. Directivity of an H-plane sectoral horn (Schelkunoff):
// D = 4 pi B rho_h ((C(u) - C(v))^2 + (S(u) - S(v))^2) / (A lambda) with
// u, v = (1/sqrt 2) (sqrt(lambda rho_h) / A +- A / sqrt(lambda rho_h)).
SectoralHorn design_h_sectoral_horn(const HornInput& input, const FeedWaveguide& guide) {
    const Real lambda = input.wavelength_m;
    const float a = guide.wg_a_m;
    const float b = guide.wg_b_m;
    SectoralHorn horn;

    // 1. The mouth: A from the gain; the narrow dimension stays b; the apex.
    horn.aperture_a_m = flared_mouth(input, b);
    horn.aperture_b_m = b;
    const float big_a = horn.aperture_a_m;
    const float big_b = horn.aperture_b_m;
    horn.rho_h_m = store(safe_div(safe_div(Real(big_a) * big_a, lambda), 3));

    // 2. The lengths; the unflared walls run straight along the axis.
    horn.axial_length_m = flare_axial_length(horn.rho_h_m, big_a, a);
    horn.h_flare_slant_m = flare_slant_length(horn.rho_h_m, big_a, a);
    horn.e_flare_slant_m = horn.axial_length_m;

    // 3. Directivity and gain.
    const HSectoralFresnelLimits limits = h_sectoral_fresnel_limits(input.wavelength_m, horn);
    const FresnelPair upper = fresnel_integrals(limits.u);
    const FresnelPair lower = fresnel_integrals(limits.v);
    const Real dc = Real(upper.c) - lower.c;
    const Real ds = Real(upper.s) - lower.s;
    const float numerator = store(4 * Real(pi) * big_b * horn.rho_h_m * (dc * dc + ds * ds));
    horn.directivity = store(safe_div(numerator, Real(big_a) * lambda));
    horn.gain_calc_db = store(sectoral_gain_db(horn));

    // 4. Beamwidths.
    horn.beam_h_deg = store(degrees_per_radian() * arc_angle(store(safe_div(lambda, big_a))));
    horn.beam_e_deg = store(safe_div(51 * beamwidth_wavelength(input), big_b));

    // 5. The summary; each beamwidth stands after the letter of its own plane.
    horn.summary_line = format_mask(
        "H-Plane Sectoral ###.## GHz  WG##   Gain ##.# dB   Beamwidth H ~ ##" DEGREE_SIGN
        "  E ~ ###" DEGREE_SIGN,
        {Real(input.freq_mhz) / 1000, Real(guide.wg_number), sectoral_gain_db(horn),
         Real(horn.beam_h_deg), Real(horn.beam_e_deg)});
    return horn;
}

void fill_record(HornDesign& record, const SectoralHorn& horn) {
    record.aperture_a_m = horn.aperture_a_m;
    record.aperture_b_m = horn.aperture_b_m;
    record.e_flare_slant_m = horn.e_flare_slant_m;
    record.h_flare_slant_m = horn.h_flare_slant_m;
    record.summary_line = horn.summary_line;
}
