#include "design/sectoral.h"

#include <cmath>
#include <string>

#include "core/arithmetic.h"
#include "design/fresnel.h"
#include "dialogue/console.h"
#include "dialogue/program_flow.h"
#include "dialogue/waveguide_choice.h"
#include "drawing/rectangular_drawings.h"
#include "drawing/saved_drawings.h"
#include "text/format_mask.h"
#include "text/number_text.h"

namespace {

const char closing_rule[] = "------------------------------------";

// Mouth dimension from the required gain: lambda^2 * 10^((G - 9.08) * 0.1)
// divided by the waveguide dimension that the flare leaves unchanged.
float flared_mouth(const HornDesign& design, float unflared) {
    Real lambda = design.wavelength;
    Real area = lambda * lambda * safe_pow(10, (Real(design.gain_db) - constant(9.08f)) * constant(0.1f));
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

// The calculated gain, dB, as printed: 10 log10 of the stored directivity.
Real directivity_db(const HornDesign& design) { return 10 * safe_log10(design.directivity); }

Real degrees_per_radian() { return safe_div(180, pi); }

// 300 / freq_mhz: the wavelength that the beamwidth estimates use.
Real beamwidth_wavelength(const HornDesign& design) { return safe_div(300, design.freq_mhz); }

}  // namespace

float arc_angle(float x) {
    Real value = x;
    Real sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
    Real quotient = safe_div(value, safe_sqrt(1 - value * value));
    return store((1 - sign) * constant(1.5708f) + std::atan(quotient));
}

float e_sectoral_fresnel_limit(const HornDesign& design) {
    Real root = safe_sqrt(Real(design.wavelength) * 2 * design.rho_e);
    return store(safe_div(design.aperture_b, root));
}

// t and k are kept in single precision like every named value of the design.
HSectoralFresnelLimits h_sectoral_fresnel_limits(const HornDesign& design) {
    const float t = store(safe_div(safe_sqrt(Real(design.rho_h) * design.wavelength), design.aperture_a));
    const float k = store(1 / std::sqrt(Real(2)));
    return {store(Real(k) * (safe_div(1, t) + t)), store(Real(k) * (Real(t) - safe_div(1, t)))};
}

bool sectoral_menu(HornDesign& design, Console& console, DrawingSurface& surface) {
    end_line(console);
    print_line(console, "        SECTORAL HORN DESIGN");
    print_line(console, "        --------------------");
    design.sectoral_choice = SectoralChoice::none;
    while (design.sectoral_choice == SectoralChoice::none) {
        print_line(console, "  Options are:");
        end_line(console);
        set_color(console, 14);
        print_text(console, "          E");
        set_color(console, 7);
        print_line(console, " - plane flare");
        set_color(console, 14);
        print_text(console, "          H");
        set_color(console, 7);
        print_text(console, " - plane flare           ");
        // The key is never echoed; any key but E or H shows the options again.
        await_key(console);
        end_line(console);
        std::string key = upper_case(read_key(console));
        if (key == "E") design.sectoral_choice = SectoralChoice::e_plane;
        if (key == "H") design.sectoral_choice = SectoralChoice::h_plane;
    }
    if (!select_waveguide(design, console)) return false;
    if (design.sectoral_choice == SectoralChoice::h_plane)
        design_h_sectoral(design, console, surface);
    else
        design_e_sectoral(design, console, surface);
    return true;
}

// E-plane sectoral horn: the broad dimension stays a, the narrow one flares
// from b to B. B from the gain (the constant 9.08 makes the calculated gain
// 0.03 dB above the required one), the apex at B^2 / (2 lambda) from the
// mouth. Directivity of an E-plane sectoral horn (Schelkunoff):
// D = 64 A rho_e (C(x)^2 + S(x)^2) / (pi lambda B) with x = B / sqrt(2 lambda rho_e),
// which is 1 here up to rounding.
void compute_e_sectoral(HornDesign& design) {
    const Real lambda = design.wavelength;
    const float a = design.wg_a;
    const float b = design.wg_b;

    design.aperture_a = a;
    design.aperture_b = flared_mouth(design, a);
    const float big_a = design.aperture_a;
    const float big_b = design.aperture_b;
    design.rho_e = store(safe_div(Real(big_b) * constant(0.5f) * big_b, lambda));

    design.axial_length = flare_axial_length(design.rho_e, big_b, b);
    design.e_flare_slant = flare_slant_length(design.rho_e, big_b, b);
    design.h_flare_slant = design.axial_length;

    const FresnelPair f = fresnel_integrals(e_sectoral_fresnel_limit(design));
    const Real squares = Real(f.c) * f.c + Real(f.s) * f.s;
    design.directivity =
        store(safe_div(Real(big_a) * 64 * design.rho_e * squares, lambda * pi * big_b));
    design.gain_calc_db = store(directivity_db(design));

    design.beam_e_deg = store(degrees_per_radian() * arc_angle(store(safe_div(lambda, big_b))));
    design.beam_h_deg = store(safe_div(70 * beamwidth_wavelength(design), big_a));

    // Each beamwidth stands after the letter of its own plane.
    design.summary_line = format_mask(
        "E-Plane Sectoral  ###.## GHz  WG##   Gain ##.# dB       Beamwidth E  ~ ##" DEGREE_SIGN
        "   H ~ ###" DEGREE_SIGN,
        {Real(design.freq_mhz) / 1000, Real(design.wg_number), directivity_db(design),
         Real(design.beam_e_deg), Real(design.beam_h_deg)});
}

// H-plane sectoral horn: the narrow dimension stays b, the broad one flares
// from a to A. A from the gain (the constant 9.08 makes the calculated gain
// 0.007 dB below the required one), the apex at A^2 / (3 lambda) from the
// mouth. Directivity of an H-plane sectoral horn (Schelkunoff):
// D = 4 pi B rho_h ((C(u) - C(v))^2 + (S(u) - S(v))^2) / (A lambda) with
// u, v = (1/sqrt 2) (sqrt(lambda rho_h) / A +- A / sqrt(lambda rho_h)).
void compute_h_sectoral(HornDesign& design) {
    const Real lambda = design.wavelength;
    const float a = design.wg_a;
    const float b = design.wg_b;

    design.aperture_a = flared_mouth(design, b);
    design.aperture_b = b;
    const float big_a = design.aperture_a;
    const float big_b = design.aperture_b;
    design.rho_h = store(safe_div(safe_div(Real(big_a) * big_a, lambda), 3));

    design.axial_length = flare_axial_length(design.rho_h, big_a, a);
    design.h_flare_slant = flare_slant_length(design.rho_h, big_a, a);
    design.e_flare_slant = design.axial_length;

    const HSectoralFresnelLimits limits = h_sectoral_fresnel_limits(design);
    const FresnelPair upper = fresnel_integrals(limits.u);
    const FresnelPair lower = fresnel_integrals(limits.v);
    const Real dc = Real(upper.c) - lower.c;
    const Real ds = Real(upper.s) - lower.s;
    const float numerator = store(4 * Real(pi) * big_b * design.rho_h * (dc * dc + ds * ds));
    design.directivity = store(safe_div(numerator, Real(big_a) * lambda));
    design.gain_calc_db = store(directivity_db(design));

    design.beam_h_deg = store(degrees_per_radian() * arc_angle(store(safe_div(lambda, big_a))));
    design.beam_e_deg = store(safe_div(51 * beamwidth_wavelength(design), big_b));

    // Each beamwidth stands after the letter of its own plane.
    design.summary_line = format_mask(
        "H-Plane Sectoral ###.## GHz  WG##   Gain ##.# dB   Beamwidth H ~ ##" DEGREE_SIGN
        "  E ~ ###" DEGREE_SIGN,
        {Real(design.freq_mhz) / 1000, Real(design.wg_number), directivity_db(design),
         Real(design.beam_h_deg), Real(design.beam_e_deg)});
}

void design_e_sectoral(HornDesign& design, Console& console, DrawingSurface& surface) {
    compute_e_sectoral(design);

    print_line(console, "       -----------------");
    set_color(console, 15);
    print_line(console, "       E- Plane Sectoral");
    set_color(console, 7);
    print_line(console, "Horn mouth dimensions:");
    end_line(console);
    print_line(console, format_mask("     A = ###.#", {Real(design.aperture_a) * 1000}));
    print_line(console, format_mask("     B = ###.#", {Real(design.aperture_b) * 1000}));
    end_line(console);
    print_line(console, format_mask("          Horn axial length = ###.# mm",
                                    {Real(design.axial_length) * 1000}));
    end_line(console);
    print_line(console, format_mask("          E plane flare slant length = ###.# mm",
                                    {Real(design.e_flare_slant) * 1000}));
    print_line(console, format_mask("          H plane length               ###.# mm",
                                    {Real(design.h_flare_slant) * 1000}));
    end_line(console);
    print_line(console,
               format_mask("          Calculated gain              ##.## dB", {directivity_db(design)}));
    print_line(console,
               format_mask("          Beamwidth ~ #.###" DEGREE_SIGN, {Real(design.beam_e_deg)}));

    const WindowHandle view = draw_rectangular_3d_view(design, RectangularKind::e_sectoral, surface);
    const WindowHandle cutting = draw_half_cutting_template(design, surface, console);
    save_run_drawings(design, surface, SavedTemplate::half_cutting, {view, cutting});

    print_line(console, closing_rule);
    print_line(console, "Any key to continue");
    end_of_run(console);
}

void design_h_sectoral(HornDesign& design, Console& console, DrawingSurface& surface) {
    compute_h_sectoral(design);

    print_line(console, "     -----------------");
    set_color(console, 15);
    print_line(console, "     H- Plane Sectoral");
    set_color(console, 7);
    print_line(console, "Horn mouth dimensions:");
    end_line(console);
    print_line(console, format_mask("     A = ###.# mm", {Real(design.aperture_a) * 1000}));
    print_line(console, format_mask("     B = ###.# mm", {Real(design.aperture_b) * 1000}));
    end_line(console);
    print_line(console, format_mask("Horn axial length = ###.# mm", {Real(design.axial_length) * 1000}));
    end_line(console);
    print_line(console, format_mask("          H plane flare slant length = ###.# mm",
                                    {Real(design.h_flare_slant) * 1000}));
    print_line(console, format_mask("          E plane length             = ###.# mm",
                                    {Real(design.e_flare_slant) * 1000}));
    print_line(console, format_mask("          Beamwidth ~ #.###" DEGREE_SIGN "    ###" DEGREE_SIGN,
                                    {Real(design.beam_h_deg), Real(design.beam_e_deg)}));
    end_line(console);
    print_line(console,
               format_mask("          Calculated gain               ##.# dB", {directivity_db(design)}));

    const WindowHandle view = draw_rectangular_3d_view(design, RectangularKind::h_sectoral, surface);
    const WindowHandle cutting = draw_half_cutting_template(design, surface, console);
    save_run_drawings(design, surface, SavedTemplate::half_cutting, {view, cutting});

    print_line(console, closing_rule);
    end_of_run(console);
}
