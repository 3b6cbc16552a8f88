#include "design/conical.h"

#include <cmath>

#include "core/arithmetic.h"
#include "dialogue/console.h"
#include "dialogue/program_flow.h"
#include "drawing/conical_drawings.h"
#include "drawing/saved_drawings.h"
#include "text/format_mask.h"

float whole_beamwidth_deg(float factor, float wavelength, float diameter) {
    return store(std::floor(safe_div(Real(factor) * wavelength, diameter) + constant(0.5f)));
}

// Optimum-gain conical horn (King): gain 20 log10(pi D / lambda) - 2.82 dB,
// solved for the mouth diameter D; slant length L = D^2 / (3 lambda);
// beamwidths 60 lambda / D (E plane) and 70 lambda / D (H plane) degrees.
// The flat sector that rolls into the cone has radius L and the angle
// theta = 360 D / (2 L) degrees, whose arc is the mouth's circumference.
void compute_optimum_conical(HornDesign& design) {
    const Real lambda = design.wavelength;
    const float product = store(lambda * safe_pow(10, (constant(2.82f) + design.gain_db) * constant(0.05f)));
    design.aperture_diameter = store(safe_div(product, pi));
    const Real d = design.aperture_diameter;
    design.cone_slant_length = store(safe_div(d * d, 3 * lambda));
    design.beam_e_deg = whole_beamwidth_deg(60, design.wavelength, design.aperture_diameter);
    design.beam_h_deg = whole_beamwidth_deg(70, design.wavelength, design.aperture_diameter);
    design.segment_angle_deg = store(safe_div(d * 360 / 2, design.cone_slant_length));
    design.summary_line = format_mask(
        "Optimum Gain Conical ###.## GHz    Gain ##.# dB    Beamwidths  E ~ ###.#" DEGREE_SIGN
        "   H ~ ###.#" DEGREE_SIGN,
        {Real(design.freq_mhz) / 1000, Real(design.gain_db), Real(design.beam_e_deg),
         Real(design.beam_h_deg)});
}

void design_optimum_conical(HornDesign& design, Console& console, DrawingSurface& surface) {
    compute_optimum_conical(design);

    end_line(console);
    print_line(console, "          OPTIMAL GAIN CONICAL HORN DESIGN");
    print_line(console, "          --------------------------------");
    end_line(console);
    print_line(console,
               format_mask("Aperture diameter  = ###.# mm", {Real(design.aperture_diameter) * 1000}));
    print_line(console,
               format_mask("Flare slant lengh  = ###.# mm", {Real(design.cone_slant_length) * 1000}));
    end_line(console);
    print_line(console, "Approximate 3dB beamwidths:");
    print_line(console, format_mask("   E - plane = ###" DEGREE_SIGN, {Real(design.beam_e_deg)}));
    print_line(console, format_mask("   H - plane = ###" DEGREE_SIGN, {Real(design.beam_h_deg)}));
    end_line(console);
    end_line(console);
    set_color(console, 3);
    print_line(console,
               format_mask("Cutting radius     ####.# mm", {Real(design.cone_slant_length) * 1000}));
    print_line(console, format_mask("Metal segment angle  ###.#" DEGREE_SIGN " (cutout ###.#" DEGREE_SIGN ") ",
                                    {Real(design.segment_angle_deg), 360 - Real(design.segment_angle_deg)}));
    set_color(console, 7);
    print_line(console, "------------------------------------");

    const WindowHandle view = draw_conical_3d_view(design, surface);
    const WindowHandle cutting = draw_conical_template(design, surface);
    save_run_drawings(design, surface, SavedTemplate::conical, {view, cutting});
    end_of_run(console);
}
