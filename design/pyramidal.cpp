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
#include "dialogue/console.h"
#include "dialogue/program_flow.h"
#include "dialogue/waveguide_choice.h"
#include "drawing/rectangular_drawings.h"
#include "drawing/saved_drawings.h"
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
PassEnd scan_pass(const HornDesign& design, float start, float step, int first_k, int last_k,
                  float& reference) {
    float rho_e = start;
    for (int k = first_k; k <= last_k; ++k) {
        rho_e = store(Real(k) * step + start);
        float residual = pyramidal_residual(design, rho_e);
        if (Real(residual) * reference < 0) return {rho_e, true};
        reference = residual;
    }
    return {rho_e, false};
}

}  // namespace

// r(rho_e) = (sqrt(rho_e 2 / l) - b / l)^2 (rho_e 2 / l - 1)
//          - (sqrt(T 3 l / rho_e) - a / l)^2 (T 4 l / (rho_e 3) - 1),
// l the wavelength, T the gain term, a and b the waveguide (m): the E-plane
// flare's term minus the H-plane flare's, whose slant radius is l^2 T / rho_e.
// Zero where both flares reach the waveguide at the same axial length.
float pyramidal_residual(const HornDesign& design, float rho_e) {
    const Real lambda = design.wavelength;
    const Real term = design.gain_term;
    const Real a = design.wg_a;
    const Real b = design.wg_b;
    const Real rho = rho_e;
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
float solve_rho_e(const HornDesign& design) {
    const float first_residual = pyramidal_residual(design, 0.001f);
    float reference = first_residual;
    float step = 0.1f;
    float start = 0;
    PassEnd end = scan_pass(design, start, step, 1, first_pass_plain_steps, reference);
    if (!end.sign_change) {
        PassEnd extended =
            scan_pass(design, start, step, first_pass_plain_steps + 1, first_pass_extended_steps, reference);
        if (extended.sign_change) end = extended;
    }
    float rho_e = end.rho_e;
    while (!(step < 0.000001f)) {
        rho_e = store(Real(rho_e) - step);
        step = store(Real(step) * constant(0.1f));
        start = rho_e;
        reference = first_residual;
        rho_e = scan_pass(design, start, step, 1, first_pass_plain_steps, reference).rho_e;
    }
    return rho_e;
}

void compute_optimum_pyramidal(HornDesign& design) {
    const Real lambda = design.wavelength;
    const Real a = design.wg_a;
    const Real b = design.wg_b;

    // 1. The E-plane slant radius, then the H-plane one and the mouth.
    design.rho_e = solve_rho_e(design);
    design.rho_h = store(safe_div(lambda * design.gain_term * lambda, design.rho_e));
    design.aperture_a = store(safe_sqrt(Real(design.rho_h) * 3 * lambda));
    design.aperture_b = store(safe_sqrt(Real(design.rho_e) * 2 * lambda));
    const Real mouth_a = design.aperture_a;
    const Real mouth_b = design.aperture_b;

    // 2. The lengths: t is the H-plane flare's apex-to-mouth distance along
    // the axis; the waveguide end lies a / A of the way from the apex. t is
    // part of the one expression and is not rounded on its own.
    const Real t = safe_sqrt(safe_pow(design.rho_h, 2) - constant(0.25f) * safe_pow(mouth_a, 2));
    design.axial_length = store(t - safe_div(a * t, mouth_a));
    design.e_flare_slant = store(Real(design.rho_e) - safe_div(b * design.rho_e, mouth_b));
    design.h_flare_slant = store(Real(design.rho_h) - safe_div(a * design.rho_h, mouth_a));

    // 3. Gain and beamwidths.
    design.gain_calc_db =
        store(safe_div(10 * safe_ln(safe_div(mouth_b * mouth_a, lambda * lambda)), safe_ln(10)) + constant(8.08f));
    design.beam_e_deg = store(safe_div(lambda * 54, mouth_b));
    design.beam_h_deg = store(safe_div(lambda * 79, mouth_a));

    // 4. Summary, written into the 3D view, never on the console.
    design.summary_line = format_mask(
        "Optimum Gain Pyramidal ###.## GHz  WG##  Gain ##.# dB    Beamwidths  E ~ ###.#" DEGREE_SIGN
        "   H ~ ###.#" DEGREE_SIGN,
        {Real(design.freq_mhz) / 1000, Real(design.wg_number), Real(design.gain_calc_db), Real(design.beam_e_deg),
         Real(design.beam_h_deg)});
}

void print_pyramidal_report(const HornDesign& design, Console& console) {
    set_color(console, 7);
    end_line(console);
    print_line(console, "Horn mouth dimensions ");
    end_line(console);
    print_line(console, format_mask("           A = ###.# mm", {Real(design.aperture_a) * 1000}));
    print_line(console, format_mask("           B = ###.# mm", {Real(design.aperture_b) * 1000}));
    end_line(console);
    print_line(console, format_mask("Axial length = ####.# mm", {Real(design.axial_length) * 1000}));
    end_line(console);
    print_line(console, format_mask("E-Plane flare slant length = ####.# mm", {Real(design.e_flare_slant) * 1000}));
    print_line(console, format_mask("H-Plane flare slant length = ####.# mm", {Real(design.h_flare_slant) * 1000}));
    end_line(console);
    print_line(console, format_mask("Calculated optimum gain ##.## dB", {Real(design.gain_calc_db)}));
    print_line(console, "Approximate 3 dB beamwidths");
    print_line(console, format_mask("  E-PLANE = ###.#" DEGREE_SIGN, {Real(design.beam_e_deg)}));
    print_line(console, format_mask("  H-PLANE = ###.#" DEGREE_SIGN, {Real(design.beam_h_deg)}));
    end_line(console);
}

bool design_optimum_pyramidal(HornDesign& design, Console& console, DrawingSurface& surface) {
    if (!select_waveguide(design, console)) return false;
    compute_optimum_pyramidal(design);
    print_pyramidal_report(design, console);
    // The template also lists its corners on the console.
    const WindowHandle view = draw_rectangular_3d_view(design, RectangularKind::pyramidal, surface);
    const WindowHandle cutting = draw_half_cutting_template(design, surface, console);
    save_run_drawings(design, surface, SavedTemplate::half_cutting, {view, cutting});
    print_line(console, "------------------------------------");
    end_of_run(console);
    return true;
}
