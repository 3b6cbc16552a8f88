#include "dialogue/reports.h"

#include "core/arithmetic.h"
#include "dialogue/console.h"
#include "text/format_mask.h"

namespace {

constexpr int color_text = 7;
constexpr int color_listing = 3;  // cyan
constexpr int color_heading = 15;

}  // namespace

void print_waveguide_recommendation(Console& console, const WaveguideRow& row) {
    end_line(console);
    print_line(console, format_mask("          Recommended waveguide WG##", {Real(row.wg_number)}));
    print_text(console, "          Frequency range ");
    print_number(console, row.f_low_ghz);
    print_text(console, " TO ");
    print_number(console, row.f_high_ghz);
    print_line(console, " GHz");
    print_line(console, format_mask("          Dimensions A = ###.# mm     B = ###.# mm",
                                    {inches_to_mm(row.broad_in), inches_to_mm(row.narrow_in)}));
}

void print_no_waveguide_for_frequency(Console& console) {
    end_line(console);
    end_line(console);
    print_line(console, "Wave guide data not available for");
    print_line(console, "this frequency");
}

void print_pyramidal_report(Console& console, const PyramidalHorn& horn) {
    set_color(console, color_text);
    end_line(console);
    print_line(console, "Horn mouth dimensions ");
    end_line(console);
    print_line(console, format_mask("           A = ###.# mm", {Real(horn.aperture_a_m) * 1000}));
    print_line(console, format_mask("           B = ###.# mm", {Real(horn.aperture_b_m) * 1000}));
    end_line(console);
    print_line(console, format_mask("Axial length = ####.# mm", {Real(horn.axial_length_m) * 1000}));
    end_line(console);
    print_line(console, format_mask("E-Plane flare slant length = ####.# mm", {Real(horn.e_flare_slant_m) * 1000}));
    print_line(console, format_mask("H-Plane flare slant length = ####.# mm", {Real(horn.h_flare_slant_m) * 1000}));
    end_line(console);
    print_line(console, format_mask("Calculated optimum gain ##.## dB", {Real(horn.gain_calc_db)}));
    print_line(console, "Approximate 3 dB beamwidths");
    print_line(console, format_mask("  E-PLANE = ###.#" DEGREE_SIGN, {Real(horn.beam_e_deg)}));
    print_line(console, format_mask("  H-PLANE = ###.#" DEGREE_SIGN, {Real(horn.beam_h_deg)}));
    end_line(console);
}

void print_e_sectoral_report(Console& console, const SectoralHorn& horn) {
    print_line(console, "       -----------------");
    set_color(console, color_heading);
    print_line(console, "       E- Plane Sectoral");
    set_color(console, color_text);
    print_line(console, "Horn mouth dimensions:");
    end_line(console);
    print_line(console, format_mask("     A = ###.#", {Real(horn.aperture_a_m) * 1000}));
    print_line(console, format_mask("     B = ###.#", {Real(horn.aperture_b_m) * 1000}));
    end_line(console);
    print_line(console, format_mask("          Horn axial length = ###.# mm", {Real(horn.axial_length_m) * 1000}));
    end_line(console);
    print_line(console, format_mask("          E plane flare slant length = ###.# mm",
                                    {Real(horn.e_flare_slant_m) * 1000}));
    print_line(console, format_mask("          H plane length               ###.# mm",
                                    {Real(horn.h_flare_slant_m) * 1000}));
    end_line(console);
    print_line(console, format_mask("          Calculated gain              ##.## dB", {sectoral_gain_db(horn)}));
    print_line(console, format_mask("          Beamwidth ~ #.###" DEGREE_SIGN, {Real(horn.beam_e_deg)}));
}

void print_h_sectoral_report(Console& console, const SectoralHorn& horn) {
    print_line(console, "     -----------------");
    set_color(console, color_heading);
    print_line(console, "     H- Plane Sectoral");
    set_color(console, color_text);
    print_line(console, "Horn mouth dimensions:");
    end_line(console);
    print_line(console, format_mask("     A = ###.# mm", {Real(horn.aperture_a_m) * 1000}));
    print_line(console, format_mask("     B = ###.# mm", {Real(horn.aperture_b_m) * 1000}));
    end_line(console);
    print_line(console, format_mask("Horn axial length = ###.# mm", {Real(horn.axial_length_m) * 1000}));
    end_line(console);
    print_line(console, format_mask("          H plane flare slant length = ###.# mm",
                                    {Real(horn.h_flare_slant_m) * 1000}));
    print_line(console, format_mask("          E plane length             = ###.# mm",
                                    {Real(horn.e_flare_slant_m) * 1000}));
    print_line(console, format_mask("          Beamwidth ~ #.###" DEGREE_SIGN "    ###" DEGREE_SIGN,
                                    {Real(horn.beam_h_deg), Real(horn.beam_e_deg)}));
    end_line(console);
    print_line(console, format_mask("          Calculated gain               ##.# dB", {sectoral_gain_db(horn)}));
}

void print_conical_report(Console& console, const ConicalHorn& horn) {
    end_line(console);
    print_line(console, "          OPTIMAL GAIN CONICAL HORN DESIGN");
    print_line(console, "          --------------------------------");
    end_line(console);
    print_line(console, format_mask("Aperture diameter  = ###.# mm", {Real(horn.aperture_diameter_m) * 1000}));
    print_line(console, format_mask("Flare slant lengh  = ###.# mm", {Real(horn.cone_slant_length_m) * 1000}));
    end_line(console);
    print_line(console, "Approximate 3dB beamwidths:");
    print_line(console, format_mask("   E - plane = ###" DEGREE_SIGN, {Real(horn.beam_e_deg)}));
    print_line(console, format_mask("   H - plane = ###" DEGREE_SIGN, {Real(horn.beam_h_deg)}));
    end_line(console);
    end_line(console);
    set_color(console, color_listing);
    print_line(console, format_mask("Cutting radius     ####.# mm", {Real(horn.cone_slant_length_m) * 1000}));
    print_line(console, format_mask("Metal segment angle  ###.#" DEGREE_SIGN " (cutout ###.#" DEGREE_SIGN ") ",
                                    {Real(horn.segment_angle_deg), 360 - Real(horn.segment_angle_deg)}));
    set_color(console, color_text);
    print_closing_rule(console);
}

void print_corner_listing(Console& console, const HalfTemplateGeometry& geometry) {
    const auto& p = geometry.corners;
    set_color(console, color_listing);
    print_line(console, "   Half - Cutting Coordinates");
    print_line(console, format_mask("   2nd side rotation  ###.#" DEGREE_SIGN, {180 * Real(geometry.side_rotation) / pi}));
    print_line(console, "     0.0 ,   0,0");
    for (int corner = 1; corner <= 5; ++corner)
        print_line(console, format_mask("   ###.# , ###.#", {1000 * Real(p[corner].x_m), 1000 * Real(p[corner].y_m)}));
    set_color(console, color_text);
}

void print_closing_rule(Console& console) { print_line(console, "------------------------------------"); }
