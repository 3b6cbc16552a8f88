#include "dialogue/reports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "analysis/analysis_uncertainty.h"
#include "core/arithmetic.h"
#include "dialogue/console.h"
#include "text/format_mask.h"
#include "text/user_lengths.h"

namespace {

constexpr int color_text = 7;
constexpr int color_listing = 3;  // cyan
constexpr int color_heading = 15;

// printf into a string; the texts here are short.
template <typename... Values>
std::string printed(const char* pattern, Values... values) {
    char text[200];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// "15.2" DEGREE_SIGN, or "none" when the cut does not fall so far.
std::string degrees_or_none(const std::optional<double>& degrees) {
    return degrees ? printed("%.1f" DEGREE_SIGN, *degrees) : std::string("none");
}

std::string side_lobe_text(const std::optional<double>& below_peak_db) {
    return below_peak_db ? printed("%.1f dB", -*below_peak_db) : std::string("none");
}

std::string millimetres_or_none(const std::optional<double>& metres, bool inches) {
    return length_or_none(metres, inches ? LengthUnit::inch : LengthUnit::mm);
}

// One line of the block: a 26-character label, the E-plane figure in a
// 12-character column, then the H-plane figure.
std::string plane_line(const char* label, const std::string& e_plane, const std::string& h_plane) {
    return printed("  %-24sE %-11s H %s", label, e_plane.c_str(), h_plane.c_str());
}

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
}

void print_conical_cutting_data(Console& console, const ConicalHorn& horn) {
    end_line(console);
    end_line(console);
    set_color(console, color_listing);
    print_line(console, format_mask("Cutting radius     ####.# mm", {Real(horn.cone_slant_length_m) * 1000}));
    print_line(console, format_mask("Metal segment angle  ###.#" DEGREE_SIGN " (cutout ###.#" DEGREE_SIGN ") ",
                                    {Real(horn.segment_angle_deg), 360 - Real(horn.segment_angle_deg)}));
    set_color(console, color_text);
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

namespace {

// True when `rest` (from a blank on) goes on with a unit that belongs to the
// number before it: " dB", " mm", " GHz" and " dB;" stay on its line.
bool unit_follows(std::string_view rest) {
    for (const std::string_view unit : {" dB", " dBi", " mm", " GHz", " degrees", " %"}) {
        if (rest.substr(0, unit.size()) != unit) continue;
        const std::string_view after = rest.substr(unit.size());
        if (after.empty() || after[0] == ' ' || after[0] == ',' || after[0] == ';' || after[0] == '.' ||
            after[0] == ')')
            return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> wrapped_lines(std::string_view text, std::size_t width, std::string_view first_prefix,
                                       std::string_view next_prefix) {
    std::vector<std::string> lines;
    std::string line(first_prefix);
    bool line_has_word = false;
    std::size_t at = 0;
    while (at < text.size()) {
        // 1. The next word, without the blanks around it.
        while (at < text.size() && text[at] == ' ') ++at;
        if (at == text.size()) break;
        std::size_t end = std::min(text.find(' ', at), text.size());
        while (end < text.size() && unit_follows(text.substr(end))) end = std::min(text.find(' ', end + 1), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end;
        // 2. On this line when it fits, else on a new one.
        if (line_has_word && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line = next_prefix;
            line_has_word = false;
        }
        if (line_has_word) line += ' ';
        line += word;
        line_has_word = true;
    }
    if (line_has_word || lines.empty()) lines.push_back(line);
    return lines;
}

void print_horn_warnings(Console& console, const std::vector<HornCheck>& checks, WarningSpacing spacing) {
    if (checks.empty()) return;
    if (spacing != WarningSpacing::blank_after) end_line(console);
    set_color(console, warning_color);
    for (const HornCheck& check : checks)
        for (const std::string& line : wrapped_lines(check.message, report_width, "Warning: ", "         "))
            print_line(console, line);
    set_color(console, color_text);
    if (spacing != WarningSpacing::blank_before) end_line(console);
}

std::vector<std::string> aperture_theory_lines(const HornAnalysis& analysis, int guide_number, bool inches) {
    std::vector<std::string> lines;
    lines.push_back(analysis.calibrated ? "Aperture theory, calibrated to full-wave runs" : "Aperture theory");
    if (!analysis.horn_exists) {
        lines.push_back("  No horn to analyse: its dimensions describe no horn that can be built.");
        return lines;
    }
    lines.push_back(printed("  %-24s%.2f dBi   (aperture efficiency %.0f %%)", "Directivity", analysis.directivity_db,
                            100 * analysis.aperture_efficiency));
    lines.push_back(printed("  %-24s%.2f dBi   (wall loss %.3f dB)", "Gain with copper walls", analysis.gain_db,
                            analysis.loss.conductor_db));
    if (analysis.calibrated && !analysis.within_library)
        lines.push_back(printed("  %-24s\xb1%.1f dB, beyond the library: run vantorix verify", "Uncertainty",
                                analysis.directivity_uncertainty_db));
    else
        lines.push_back(printed("  %-24s\xb1%.1f dB against full-wave runs%s", "Uncertainty", analysis.directivity_uncertainty_db,
                                analysis.directivity_uncertainty_db > validated_directivity_db ? "; run vantorix verify" : ""));
    lines.push_back(plane_line("-3 dB beamwidth", degrees_or_none(analysis.e_plane.beamwidth_3db_deg),
                               degrees_or_none(analysis.h_plane.beamwidth_3db_deg)));
    lines.push_back(plane_line("-10 dB beamwidth", degrees_or_none(analysis.e_plane.beamwidth_10db_deg),
                               degrees_or_none(analysis.h_plane.beamwidth_10db_deg)));
    lines.push_back(plane_line("First side lobe", side_lobe_text(analysis.e_plane.first_side_lobe_db),
                               side_lobe_text(analysis.h_plane.first_side_lobe_db)));
    lines.push_back(plane_line("Phase centre", millimetres_or_none(analysis.e_plane.phase_centre_behind_mouth_m, inches),
                               millimetres_or_none(analysis.h_plane.phase_centre_behind_mouth_m, inches) +
                                   " behind the mouth"));
    if (analysis.feed) {
        const GuidePropagation& feed = *analysis.feed;
        lines.push_back(printed("  %-24sTE10 cut-off %.2f GHz, guide wavelength %s",
                                printed("Waveguide WG%d", guide_number).c_str(), feed.te10_cutoff_hz / 1e9,
                                feed.guide_wavelength_m ? millimetres_or_none(feed.guide_wavelength_m, inches).c_str()
                                                        : "none (below cut-off)"));
    }
    return lines;
}

void print_aperture_theory(Console& console, const std::vector<std::string>& lines) {
    set_color(console, color_text);
    end_line(console);
    for (const std::string& line : lines) print_line(console, line);
}
