// The optimum-gain pyramidal horn: for the required gain term and the chosen
// waveguide, the E-plane slant radius at which the E-plane and H-plane
// flares reach the waveguide with the same axial length, and from it the
// mouth, the lengths, the gain and the beamwidths.
//
// The design equation is the optimum-gain pyramidal horn's of C. A. Balanis,
// Antenna Theory (chapter "Horn antennas"), written with chi = rho_e / lambda
// and the gain term T = (G / (2 pi)^1.5)^2 = (G / 15.7497)^2. The gain is
// 8.08 dB + 10 log10(A B / lambda^2) (an aperture efficiency of about 0.51);
// the beamwidths are the approximations 54 lambda / B (E-plane) and
// 79 lambda / A (H-plane), in degrees. Lengths in metres.
#include "design/pyramidal.h"

#include "core/arithmetic.h"
#include "text/format_mask.h"

namespace {

// The first pass of the root search scans from 0.1 m in steps of 0.1 m. Up
// to 5 m (50 steps) it is the plain scan; when it finds no sign change there
// it goes on with the same step up to this many steps (100 km), which holds
// the root for every frequency of the waveguide table at gains up to 60 dB.
constexpr int first_pass_plain_steps = 50;
constexpr int first_pass_extended_steps = 1'000'000;

struct PassEnd {
    float rho_e;       // the scan point where the pass ended
    bool sign_change;  // whether it ended at a strict sign change
};

// One pass of the scan: rho_e = k * step + start for k = first_k .. last_k,
// ending at the first residual whose product with the reference is below
// zero. A residual that is not a sign change (an exact zero included)
// becomes the reference.
PassEnd scan_pass(const PyramidalEquation& equation, float start, float step, int first_k, int last_k,
                  float& reference) {
    float rho_e = start;
    for (int k = first_k; k <= last_k; ++k) {
        rho_e = store(Real(k) * step + start);
        float residual = pyramidal_residual(equation, rho_e);
        if (Real(residual) * reference < 0) return {rho_e, true};
        reference = residual;
    }
    return {rho_e, false};
}

// The required gain as a power ratio, 10^(gain_db * 0.1).
float required_gain_ratio(const HornInput& input) {
    return store(safe_pow(10, Real(input.gain_db) * constant(0.1f)));
}

}  // namespace

// r(rho_e) = (sqrt(rho_e 2 / l) - b / l)^2 (rho_e 2 / l - 1)
//          - (sqrt(T 3 l / rho_e) - a / l)^2 (T 4 l / (rho_e 3) - 1),
// l the wavelength, T the gain term, a and b the waveguide (m): the E-plane
// flare's term minus the H-plane flare's, whose slant radius is l^2 T / rho_e.
// Zero where both flares reach the waveguide at the same axial length.
float pyramidal_residual(const PyramidalEquation& equation, float rho_e_m) {
    const Real lambda = equation.wavelength_m;
    const Real term = equation.gain_term;
    const Real a = equation.wg_a_m;
    const Real b = equation.wg_b_m;
    const Real rho = rho_e_m;
    const Real e_ratio = safe_div(rho * 2, lambda);
    const Real e_side = safe_pow(safe_sqrt(e_ratio) - safe_div(b, lambda), 2) * (e_ratio - 1);
    const Real h_side = safe_pow(safe_sqrt(safe_div(term * 3 * lambda, rho)) - safe_div(a, lambda), 2) *
                        (safe_div(term * 4 * lambda, rho * 3) - 1);
    return store(e_side - h_side);
}

// The first sign change of the residual, refined by tenths.
//  1. The reference is the residual at 0.001 m; the first pass scans
//     0.1 m .. 5 m in steps of 0.1 m, and, without a sign change there, on
//     up to 100 km with the same step.
//  2. Each later pass steps back one step from where the previous pass
//     ended, takes a tenth of the step (0.01, 0.001, 0.0001, 0.00001,
//     0.0000010000001, 0.0000001 in single precision) and scans at most 50
//     points from there, the reference again being the residual at 0.001 m.
//  3. After the pass with a step below 0.000001 the search ends: seven
//     passes, the result at most 0.0000001 m above the root (one float step
//     where that is coarser, above about 1 m).
// With no sign change even within 100 km the passes start from 5 m and
// creep on to 5.444444 m, where the search ends. At most 1 000 301 residual
// evaluations (about 30 ms), and 351 whenever the root lies below 5 m, whose
// result is the same as without the extended scan.
float solve_rho_e(const PyramidalEquation& equation) {
    const float first_residual = pyramidal_residual(equation, 0.001f);
    float reference = first_residual;
    float step = 0.1f;
    float start = 0;
    PassEnd end = scan_pass(equation, start, step, 1, first_pass_plain_steps, reference);
    if (!end.sign_change) {
        PassEnd extended =
            scan_pass(equation, start, step, first_pass_plain_steps + 1, first_pass_extended_steps, reference);
        if (extended.sign_change) end = extended;
    }
    float rho_e = end.rho_e;
    while (!(step < 0.000001f)) {
        rho_e = store(Real(rho_e) - step);
        step = store(Real(step) * constant(0.1f));
        start = rho_e;
        reference = first_residual;
        rho_e = scan_pass(equation, start, step, 1, first_pass_plain_steps, reference).rho_e;
    }
    return rho_e;
}

PyramidalEquation pyramidal_equation(const HornInput& input, const FeedWaveguide& guide) {
    const float gain_term = store(safe_pow(safe_div(required_gain_ratio(input), constant(15.7497f)), 2));
    return {input.wavelength_m, gain_term, guide.wg_a_m, guide.wg_b_m};
}

PyramidalHorn design_pyramidal_horn(const HornInput& input, const FeedWaveguide& guide) {
    const PyramidalEquation equation = pyramidal_equation(input, guide);
    const Real lambda = input.wavelength_m;
    const Real a = guide.wg_a_m;
    const Real b = guide.wg_b_m;
    PyramidalHorn horn;
    horn.gain_ratio = required_gain_ratio(input);
    horn.gain_term = equation.gain_term;

    // 1. The E-plane slant radius, then the H-plane one and the mouth.
    horn.rho_e_m = solve_rho_e(equation);
    horn.rho_h_m = store(safe_div(lambda * horn.gain_term * lambda, horn.rho_e_m));
    horn.aperture_a_m = store(safe_sqrt(Real(horn.rho_h_m) * 3 * lambda));
    horn.aperture_b_m = store(safe_sqrt(Real(horn.rho_e_m) * 2 * lambda));
    const Real mouth_a = horn.aperture_a_m;
    const Real mouth_b = horn.aperture_b_m;

    // 2. The lengths: t is the H-plane flare's apex-to-mouth distance along
    // the axis; the waveguide end lies a / A of the way from the apex. t is
    // part of the one expression and is not rounded on its own.
    const Real t = safe_sqrt(safe_pow(horn.rho_h_m, 2) - constant(0.25f) * safe_pow(mouth_a, 2));
    horn.axial_length_m = store(t - safe_div(a * t, mouth_a));
    horn.e_flare_slant_m = store(Real(horn.rho_e_m) - safe_div(b * horn.rho_e_m, mouth_b));
    horn.h_flare_slant_m = store(Real(horn.rho_h_m) - safe_div(a * horn.rho_h_m, mouth_a));

    // 3. Gain and beamwidths.
    horn.gain_calc_db =
        store(safe_div(10 * safe_ln(safe_div(mouth_b * mouth_a, lambda * lambda)), safe_ln(10)) + constant(8.08f));
    horn.beam_e_deg = store(safe_div(lambda * 54, mouth_b));
    horn.beam_h_deg = store(safe_div(lambda * 79, mouth_a));

    // 4. The summary line.
    horn.summary_line = format_mask(
        "Optimum Gain Pyramidal ###.## GHz  WG##  Gain ##.# dB    Beamwidths  E ~ ###.#" DEGREE_SIGN
        "   H ~ ###.#" DEGREE_SIGN,
        {Real(input.freq_mhz) / 1000, Real(guide.wg_number), Real(horn.gain_calc_db), Real(horn.beam_e_deg),
         Real(horn.beam_h_deg)});
    return horn;
}

void fill_record(HornDesign& record, const PyramidalHorn& horn) {
    record.aperture_a_m = horn.aperture_a_m;
    record.aperture_b_m = horn.aperture_b_m;
    record.e_flare_slant_m = horn.e_flare_slant_m;
    record.h_flare_slant_m = horn.h_flare_slant_m;
    record.summary_line = horn.summary_line;
}
