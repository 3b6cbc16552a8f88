#include "dialogue/feed_dialogue.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "assessment/designed_feed.h"
#include "dialogue/console.h"
#include "dialogue/program_flow.h"
#include "dialogue/questions.h"
#include "dialogue/reports.h"
#include "dishfeed/dish_checks.h"
#include "dishfeed/revolved_feed.h"
#include "dishfeed/revolved_reference.h"
#include "documents/saved_drawings.h"
#include "drawing/radiation_pattern.h"
#include "drawing/run_drawings.h"
#include "refinement/feed_refinement.h"
#include "text/printed_text.h"
#include "waveguide/waveguide_table.h"

namespace {

constexpr int color_text = 7;
constexpr int color_figures = 3;  // the report's figures, cyan as the template's listing
constexpr double degrees = 180 / std::numbers::pi;

// A warning in red, in the report's width.
void warn(Console& console, const std::string& text) {
    set_color(console, warning_color);
    for (const std::string& line : wrapped_lines(text, report_width, "Warning: ", "         ")) print_line(console, line);
    set_color(console, color_text);
}

// The dish, asked until its figures describe one.
DishGeometry ask_dish(Console& console) {
    for (;;) {
        const char kind = ask_choice(console, "         Dish: P - prime focus    O - offset      P/O   ", "PO");
        DishGeometry dish;
        if (kind == 'P') {
            const long double diameter = ask_length_mm(console, "         Dish diameter (mm)          ");
            // The focus as the user knows it: the focal length, the f/D, or
            // the depth c at the centre (F = D^2 / 16c for a paraboloid).
            const char by = ask_choice(console, "         Focus: F - focal length   R - f/D   C - depth   F/R/C   ", "FRC");
            long double focal = 0;
            if (by == 'F') focal = ask_length_mm(console, "         Focal length (mm)           ");
            else if (by == 'R') focal = diameter * ask_positive_number(console, "         f/D                         ", "");
            else focal = diameter * diameter / (16 * ask_length_mm(console, "         Depth at the centre (mm)    "));
            dish = prime_focus_dish(static_cast<double>(diameter) / 1000, static_cast<double>(focal) / 1000);
        } else {
            print_line(console, "         The rim straight across the face, top edge to bottom, and across:");
            const double length = static_cast<double>(ask_length_mm(console, "         Rim along the offset (mm)   ")) / 1000;
            const double width = static_cast<double>(ask_length_mm(console, "         Rim across (mm)             ")) / 1000;
            const char way = ask_choice(
                console, "         Focal length: M - the maker's   T - LNB to rim   S - depth   M/T/S   ", "MTS");
            if (way == 'M') {
                const long double focal = ask_length_mm(console, "         Focal length (mm)           ");
                dish = offset_dish(length, width, static_cast<double>(focal) / 1000);
            } else if (way == 'T') {
                print_line(console, "         From the middle of the LNB's mouth to the rim, on its long axis:");
                const long double top = ask_length_mm(console, "         To the top of the rim (mm)  ");
                const long double bottom = ask_length_mm(console, "         To the bottom (mm)          ");
                dish = offset_dish_from_distances(length, width, static_cast<double>(top) / 1000,
                                                  static_cast<double>(bottom) / 1000);
            } else {
                print_line(console, "         A straight edge across the rim, top to bottom; square to it, at its");
                print_line(console, "         middle, the depth down to the dish:");
                const long double depth = ask_length_mm(console, "         Depth (mm)                  ");
                dish = offset_dish_from_depth(length, width, static_cast<double>(depth) / 1000);
            }
        }
        if (dish.failure.empty()) return dish;
        warn(console, "No dish: " + dish.failure + ".");
    }
}

void print_feed(Console& console, const FeedRequest& request, const DesignedFeed& feed) {
    const FeedEvaluation& best = feed.result.best;
    const DishEfficiency& e = best.efficiency;
    const HornDimensions& h = feed.dimensions;
    const double lambda = wavelength_m(h);
    end_line(console);
    print_line(console, feed.conical ? "       -----------------" : "       ------------------");
    print_line(console, feed.conical ? "       Conical dish feed" : "       Pyramidal dish feed");
    end_line(console);
    set_color(console, color_figures);
    if (feed.conical) {
        print_line(console, printed("     Mouth diameter      %7.1f mm", h.mouth_diameter_m * 1000));
        print_line(console, printed("     Throat diameter     %7.1f mm", h.throat_diameter_m * 1000));
    } else {
        print_line(console, printed("     Mouth A x B         %7.1f x %.1f mm", h.mouth_a_m * 1000, h.mouth_b_m * 1000));
        print_line(console, printed("     Waveguide           %s, %.2f x %.2f mm",
                                    request.guide.wg_number > 0 ? ("WG" + std::to_string(request.guide.wg_number)).c_str()
                                                                : "custom",
                                    request.guide.wg_a_m * 1000, request.guide.wg_b_m * 1000));
    }
    print_line(console, printed("     Axial length        %7.1f mm", h.axial_length_m * 1000));
    print_line(console, printed("     Rim half-angle      %7.1f deg   (f/D %.3f)", request.dish.edge_half_angle_rad * degrees,
                                dish_f_over_d(request.dish)));
    if (request.dish.offset && !request.dish.focal_length_from.empty())
        print_line(console, printed("     Focal length        %7.1f mm   (from %s)", request.dish.focal_length_m * 1000,
                                    request.dish.focal_length_from.c_str()));
    print_line(console, printed("     Efficiency          %7.3f     spillover %.3f   taper %.3f", e.aperture, e.spillover,
                                e.illumination));
    print_line(console, printed("                     phase %.3f   cross-polar %.3f   blockage %.3f", e.phase,
                                e.polarisation, e.blockage));
    print_line(console, printed("     Dish gain           %7.1f dBi", dish_gain_db(request.dish, e.aperture, lambda)));
    if (request.dish.offset) {
        print_line(console, printed("     Edge taper, V       top %.1f   bottom %.1f   sides %.1f dB", e.edge_taper_top_v_db,
                                    e.edge_taper_bottom_v_db, e.edge_taper_sides_v_db));
        print_line(console, printed("     Edge taper, H       top %.1f   bottom %.1f   sides %.1f dB", e.edge_taper_top_h_db,
                                    e.edge_taper_bottom_h_db, e.edge_taper_sides_h_db));
        print_line(console, printed("     Cross-polar         %7.2f %%   of the power on the dish", e.cross_polar_power * 100));
    } else {
        print_line(console, printed("     Edge taper          E %.1f dB   H %.1f dB", e.edge_taper_e_db, e.edge_taper_h_db));
    }
    print_line(console, printed("     Focus               %7.1f mm behind the mouth  (E %.1f, H %.1f)",
                                best.focus_behind_mouth_m * 1000, best.phase_centre_e_m * 1000,
                                best.phase_centre_h_m * 1000));
    if (request.dish.offset) {
        // Where the feed goes, in what a tape measures on the dish.
        const OffsetFeedPlacement p = offset_feed_placement(request.dish, best.focus_behind_mouth_m);
        print_line(console, printed("     Mouth to the rim    %7.1f mm to the top, %.1f mm to the bottom",
                                    p.mouth_to_top_m * 1000, p.mouth_to_bottom_m * 1000));
        print_line(console, printed("     Axis meets dish     %7.1f mm from the top, over the surface,",
                                    p.aim_from_top_surface_m * 1000));
        print_line(console, printed("                         at %.1f deg to the rim's bottom-top line",
                                    p.axis_to_rim_line_rad * degrees));
        print_line(console, "     V polarisation      " + polarisation_phrase(feed.conical, true));
        print_line(console, "     H polarisation      " + polarisation_phrase(feed.conical, false));
    }
    set_color(console, color_text);
    std::vector<HornCheck> checks = feed.analysis.checks;
    for (const HornCheck& check : dish_checks(request.dish, best)) checks.push_back(check);
    if (feed.result.length_limited)
        checks.push_back({"feed_length_limited", printed("The horn's length is held to the dish's focal length, %.0f mm: "
                                                         "the best horn found lies at that limit.",
                                                         request.dish.focal_length_m * 1000)});
    if (!checks.empty()) print_horn_warnings(console, checks, WarningSpacing::blank_before);
}

void draw_feed(const FeedRequest& request, const DesignedFeed& feed, const RunOutputs& outputs) {
    if (!outputs.surface) return;
    if (outputs.drawings_reached) *outputs.drawings_reached = true;
    if (outputs.save_request) {
        outputs.save_request->stem_prefix = feed.stem_prefix;
        outputs.save_request->build_sheet_notes = feed.build_sheet;
    }
    if (feed.conical) draw_and_save_conical_horn(feed.record, *outputs.surface, outputs.save_request);
    else draw_and_save_rectangular_horn(feed.record, RectangularKind::pyramidal, *outputs.surface, outputs.save_request);
    // The pattern window with the rim marked where the feed sees it.
    if (!feed.analysis.cuts_integrated) return;
    char heading[120];
    std::snprintf(heading, sizeof heading, "%s feed, %.6g GHz: far field by aperture theory",
                  feed.conical ? "Conical" : "Pyramidal", static_cast<double>(request.frequency_ghz));
    const PatternCuts cuts{feed.analysis.cuts.e_plane.step_deg, feed.analysis.cuts.e_plane.level_db,
                           feed.analysis.cuts.h_plane.level_db};
    PatternPicture picture = radiation_pattern_picture(cuts, heading);
    char rim[40];
    std::snprintf(rim, sizeof rim, "rim %.1f\xb0", request.dish.edge_half_angle_rad * degrees);
    mark_pattern_angle(picture, request.dish.edge_half_angle_rad * degrees, rim);
    const WindowHandle window = draw_radiation_pattern(*outputs.surface, picture);
    // With --save, the pattern window's picture beside the horn's files,
    // and the feed's lines for the dish as its text.
    if (outputs.save_request)
        save_radiation_pattern(feed.stem_prefix + saved_stem(feed.record, feed.conical ? SavedTemplate::conical
                                                                                      : SavedTemplate::half_cutting),
                               *outputs.surface, window, picture, feed.build_sheet, *outputs.save_request);
}

// Settings whose runs are each said in the console as they end.
RefinementSettings console_settings(Console& console) {
    RefinementSettings settings;
    // Each run's line, without the program's name, indented in the report's width.
    settings.say = [&console](const std::string& line) {
        std::string shown = line;
        while (!shown.empty() && shown.back() == '\n') shown.pop_back();
        if (const std::size_t colon = shown.find(": "); colon != std::string::npos) shown.erase(0, colon + 2);
        for (const std::string& part : wrapped_lines(shown, report_width, "  ", "      ")) print_line(console, part);
    };
    return settings;
}

// The feed refined on openEMS runs, each said as it ends; the fast feed,
// with the reason, when no run gives a figure.
DesignedFeed refined_in_console(Console& console, const FeedRequest& request, const DesignedFeed& fast) {
    print_line(console, "  Refining on full-wave runs ...");
    const RefinementSettings settings = console_settings(console);
    const RefinedFeed refined = refine_designed_feed(request, fast, settings);
    if (!refined.failure.empty()) {
        set_color(console, warning_color);
        std::string why = refined.failure;
        if (const std::size_t colon = why.find(": "); colon != std::string::npos) why.erase(0, colon + 2);
        for (const std::string& line : wrapped_lines("Not refined: " + why + "; the fast choice follows.", report_width,
                                                     "Warning: ", "         "))
            print_line(console, line);
        set_color(console, color_text);
        return fast;
    }
    const double fast_figure = refined.fast_run >= 0 ? refined.refinement.runs[static_cast<std::size_t>(refined.fast_run)].figure : 0;
    print_line(console, printed("  Refined on %zu full-wave runs: efficiency %.3f by its run, the fast choice's %.3f;",
                                refined.refinement.runs.size(),
                                refined.refinement.runs[static_cast<std::size_t>(refined.refinement.best)].figure, fast_figure));
    print_line(console, "  the feed's figures below are its run's.");
    if (refined.refinement.stop_signal) print_line(console, "  (The search was stopped: the best horn so far.)");
    return refined.feed;
}

// A dual-mode or choke feed as the command line's --kind gives it: where
// the stored reference covers the dish, its optimum with no run (or, to
// refine, the search from it); else one run of the published start, or the
// search from it. Its dimensions and its figures for the dish; no drawings
// are made of it yet.
void revolved_in_console(Console& console, const FeedRequest& request, bool refine) {
    const RevolvedFeed kind = revolved_feed_of(request.kind);
    const double f = static_cast<double>(request.frequency_ghz) * 1e9;
    const std::optional<ReferenceFeed> reference = revolved_reference_feed(kind, f, request.dish);
    HornDimensions horn;
    FeedEvaluation best;
    std::string source;
    if (reference && !refine) {
        horn = reference->horn;
        best.horn = horn;
        best.efficiency = reference->efficiency;
        best.focus_behind_mouth_m = reference->focus_behind_mouth_m;
        best.phase_centre_e_m = reference->phase_centre_e_m;
        best.phase_centre_h_m = reference->phase_centre_h_m;
        source = printed("  From the stored reference of full-wave optima (+/- %.2f dB), no run.", reference->uncertainty_db);
    } else {
        print_line(console, refine ? "  Searching on full-wave runs ..."
                                   : "  No stored reference for this dish: one run of the published start ...");
        RefinementSettings settings = console_settings(console);
        if (!refine) settings.max_runs = 1;
        const RefinedRevolvedFeed refined = refine_revolved_feed(request, settings, {}, reference ? &reference->horn : nullptr);
        if (!refined.failure.empty()) {
            std::string why = refined.failure;
            if (const std::size_t colon = why.find(": "); colon != std::string::npos) why.erase(0, colon + 2);
            warn(console, "No feed: " + why + ".");
            return;
        }
        const RefinementRun& run = refined.refinement.runs[static_cast<std::size_t>(refined.refinement.best)];
        horn = run.horn;
        best = run.evaluation;
        source = printed("  From its full-wave run (the best of %zu).", refined.refinement.runs.size());
    }
    const DishEfficiency& e = best.efficiency;
    const double lambda = wavelength_m(horn);
    const char* title = kind == RevolvedFeed::dual_mode ? "Dual-mode (Potter) dish feed" : "Choke-ring dish feed";
    end_line(console);
    print_line(console, "       " + std::string(std::string(title).size(), '-'));
    print_line(console, std::string("       ") + title);
    end_line(console);
    set_color(console, color_figures);
    if (kind == RevolvedFeed::dual_mode) {
        print_line(console, printed("     Input guide         %7.1f mm", horn.throat_diameter_m * 1000));
        print_line(console, printed("     Main guide (mouth)  %7.1f mm", horn.mouth_diameter_m * 1000));
        print_line(console, printed("     Step length         %7.1f mm", horn.step_length_m * 1000));
        print_line(console, printed("     Phasing length      %7.1f mm", horn.phasing_length_m * 1000));
    } else {
        print_line(console, printed("     Guide diameter      %7.1f mm", horn.throat_diameter_m * 1000));
        print_line(console, printed("     Choke depth         %7.1f mm", horn.choke_depth_m * 1000));
        print_line(console, printed("     Choke width         %7.1f mm", horn.choke_width_m * 1000));
        print_line(console, printed("     Choke face          %7.1f mm behind the guide's mouth", horn.choke_setback_m * 1000));
        print_line(console, printed("     Ring outside        %7.1f mm", horn.mouth_diameter_m * 1000));
    }
    print_line(console, printed("     Rim half-angle      %7.1f deg   (f/D %.3f)", request.dish.edge_half_angle_rad * degrees,
                                dish_f_over_d(request.dish)));
    print_line(console, printed("     Efficiency          %7.3f     spillover %.3f   taper %.3f", e.aperture, e.spillover,
                                e.illumination));
    print_line(console, printed("                     phase %.3f   cross-polar %.3f   blockage %.3f", e.phase,
                                e.polarisation, e.blockage));
    print_line(console, printed("     Dish gain           %7.1f dBi", dish_gain_db(request.dish, e.aperture, lambda)));
    if (!request.dish.offset)
        print_line(console, printed("     Edge taper          E %.1f dB   H %.1f dB", e.edge_taper_e_db, e.edge_taper_h_db));
    print_line(console, printed("     Focus               %7.1f mm behind the mouth  (E %.1f, H %.1f)",
                                best.focus_behind_mouth_m * 1000, best.phase_centre_e_m * 1000,
                                best.phase_centre_h_m * 1000));
    set_color(console, color_text);
    print_line(console, source);
    // The console draws and saves the plain horns; the command line saves these.
    print_line(console, "  Its pieces to cut: vantorix feed --kind " +
                            std::string(kind == RevolvedFeed::dual_mode ? "dual-mode" : "choke") +
                            " --save DIR, the same dish.");
    const std::vector<HornCheck> checks = dish_checks(request.dish, best);
    if (!checks.empty()) print_horn_warnings(console, checks, WarningSpacing::blank_before);
}

}  // namespace

int run_feed_dialogue(Console& console, const RunOutputs& outputs) {
    end_line(console);
    print_line(console, "             VANTORIX");
    print_line(console, "             ---------------------------");
    end_line(console);
    print_line(console, "        DISH FEED");
    print_line(console, "        ---------");
    end_line(console);
    FeedRequest request;
    // The frequencies and dishes the command line takes, asked again with the reason.
    for (;;) {
        request.frequency_ghz = ask_frequency_ghz(console);
        if (request.frequency_ghz >= min_feed_ghz && request.frequency_ghz <= max_feed_ghz) break;
        warn(console, "No feed: a feed is designed from 0.3 to 300 GHz.");
    }
    for (;;) {
        request.dish = ask_dish(console);
        const std::string small = dish_size_failure(request.dish, static_cast<double>(request.frequency_ghz) * 1e9);
        if (small.empty()) break;
        warn(console, "No dish: " + small + ".");
    }
    HornInput input;
    apply_frequency_ghz(input, request.frequency_ghz);
    const std::optional<WaveguideRow> row = find_waveguide_for_frequency(input.freq_mhz);
    if (row) {
        // The dual-mode and choke feeds beside the plain horns (A the better
        // of those two: the horn whose templates the dialogue draws).
        print_line(console, "         Horn: C - conical   P - pyramidal   D - dual-mode   K - choke ring");
        const char kind = ask_choice(console, "               A - the better of C and P   C/P/D/K/A   ", "CPDKA");
        request.kind = kind == 'C'   ? FeedKind::conical
                       : kind == 'P' ? FeedKind::pyramidal
                       : kind == 'D' ? FeedKind::dual_mode
                       : kind == 'K' ? FeedKind::choke
                                     : FeedKind::automatic;
        request.guide = feed_waveguide(*row);
    } else {
        print_line(console, "  No waveguide of the table has the frequency: a conical feed.");
        request.kind = FeedKind::conical;
    }
    const char refine = ask_choice(console, "         Refine full-wave: Y - on openEMS runs (minutes)   N - no   Y/N   ", "YN");
    if (revolved_feed_of(request.kind) != RevolvedFeed::none) {
        revolved_in_console(console, request, refine == 'Y');
        end_of_run(console);
        return 0;
    }
    print_line(console, "  Searching ...");
    DesignedFeed feed = design_feed(request);
    if (refine == 'Y') feed = refined_in_console(console, request, feed);
    print_feed(console, request, feed);
    draw_feed(request, feed, outputs);
    end_of_run(console);
    return 0;
}
