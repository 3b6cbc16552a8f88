#include "command_line/feed_command.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "command_line/horn_reports.h"
#include "core/arithmetic.h"
#include "drawing/run_drawings.h"
#include "surface/drawing_surface.h"

namespace {

constexpr double degrees = 180 / std::numbers::pi;

Figure length(std::string key, std::string label, std::optional<long double> metres, int decimals = 1) {
    return {std::move(key), std::move(label), Quantity::length, metres, decimals, {}};
}
Figure angle(std::string key, std::string label, long double value, int decimals = 1) {
    return {std::move(key), std::move(label), Quantity::angle_deg, value, decimals, {}};
}
Figure level(std::string key, std::string label, long double value, int decimals = 2) {
    return {std::move(key), std::move(label), Quantity::level_db, value, decimals, {}};
}
Figure ratio(std::string key, std::string label, long double value, int decimals = 3) {
    return {std::move(key), std::move(label), Quantity::ratio, value, decimals, {}};
}
Figure text(std::string key, std::string label, std::string value) {
    return {std::move(key), std::move(label), Quantity::text, std::nullopt, 0, std::move(value)};
}

std::string millimetres(double metres) {
    char text[40];
    std::snprintf(text, sizeof text, "%.0f", metres * 1000);
    return text;
}

MeasuredHorn measured(const FeedEvaluation& e, const FeedCommand& command) {
    MeasuredHorn horn;
    horn.kind = e.horn.kind;
    horn.guide = command.guide;
    horn.mouth_a_m = e.horn.mouth_a_m;
    horn.mouth_b_m = e.horn.mouth_b_m;
    horn.mouth_diameter_m = e.horn.mouth_diameter_m;
    horn.throat_diameter_m = e.horn.throat_diameter_m;
    horn.axial_length_m = e.horn.axial_length_m;
    return horn;
}

}  // namespace

FeedOutcome design_feed(const FeedCommand& command) {
    FeedOutcome outcome;
    FeedSearch search;
    search.frequency_hz = static_cast<double>(command.frequency_ghz) * 1e9;
    search.dish = command.dish;
    search.waveguide_a_m = command.guide.wg_a_m;
    search.waveguide_b_m = command.guide.wg_b_m;
    bool first = true;
    for (HornKind kind : {HornKind::conical, HornKind::pyramidal}) {
        if ((kind == HornKind::conical && command.kind == FeedKind::pyramidal) ||
            (kind == HornKind::pyramidal && command.kind == FeedKind::conical))
            continue;
        search.kind = kind;
        const FeedResult result = best_feed(search);
        if (first || result.best.efficiency.aperture > outcome.result.best.efficiency.aperture) {
            const int evaluated = outcome.result.evaluated;
            outcome.result = result;
            outcome.result.evaluated += evaluated;
        } else {
            outcome.result.evaluated += result.evaluated;
        }
        first = false;
    }
    const FeedEvaluation& best = outcome.result.best;
    outcome.conical = best.horn.kind == HornKind::conical;
    const MeasuredHorn horn = measured(best, command);
    const HornDimensions dimensions = measured_horn_dimensions(horn, command.frequency_ghz);
    const HornAnalysis analysis =
        analyse_measured_horn(dimensions, outcome.conical ? nullptr : &command.guide, command.metal);
    outcome.report = measured_horn_report(horn, dimensions, analysis, command.metal);
    const DishGeometry& dish = command.dish;
    const double lambda = wavelength_m(dimensions);
    char title[200];
    std::snprintf(title, sizeof title, "%s feed for a %s dish of %s mm, %.6g GHz",
                  outcome.conical ? "Conical" : "Pyramidal", dish.offset ? "offset" : "prime-focus",
                  dish.offset ? (millimetres(dish.rim_length_m) + " x " + millimetres(dish.aperture_diameter_m)).c_str()
                              : millimetres(dish.aperture_diameter_m).c_str(),
                  static_cast<double>(command.frequency_ghz));
    outcome.report.title = title;

    ReportSection dish_section{"Dish", {}};
    std::vector<Figure>& d = dish_section.figures;
    d.push_back(text("dish", "Dish", dish.offset ? "offset" : "prime-focus"));
    if (dish.offset) {
        d.push_back(length("rim_length", "Rim along the offset", dish.rim_length_m));
        d.push_back(length("rim_width", "Rim across (projected aperture)", dish.aperture_diameter_m));
    } else {
        d.push_back(length("dish_diameter", "Diameter", dish.aperture_diameter_m));
    }
    d.push_back(length("focal_length", "Focal length", dish.focal_length_m));
    d.push_back(ratio("f_over_d", dish.offset ? "Equivalent f/D" : "f/D",
                      dish.offset ? equivalent_f_over_d(dish.edge_half_angle_rad)
                                  : dish.focal_length_m / dish.aperture_diameter_m));
    d.push_back(angle("edge_half_angle", "Rim half-angle at the feed", dish.edge_half_angle_rad * degrees));
    if (dish.offset) {
        d.push_back(angle("feed_tilt", "Feed tilt from the parent axis", dish.feed_tilt_rad * degrees));
        d.push_back(angle("lower_edge_angle", "Lower rim from the parent axis", dish.lower_edge_rad * degrees));
        d.push_back(angle("upper_edge_angle", "Upper rim from the parent axis", dish.upper_edge_rad * degrees));
    }
    outcome.report.sections.push_back(dish_section);

    const DishEfficiency& e = best.efficiency;
    ReportSection feed{"Dish feed", {}};
    std::vector<Figure>& f = feed.figures;
    f.push_back(ratio("spillover_efficiency", "Spillover efficiency", e.spillover));
    f.push_back(ratio("illumination_efficiency", "Illumination (taper) efficiency", e.illumination));
    f.push_back(ratio("phase_efficiency", "Phase efficiency", e.phase));
    f.push_back(ratio("cross_polar_efficiency", "Cross-polar efficiency", e.polarisation));
    f.push_back(ratio("blockage_efficiency", "Blockage efficiency", e.blockage));
    f.push_back(ratio("aperture_efficiency_of_dish", "Aperture efficiency of the dish", e.aperture));
    f.push_back(level("dish_gain", "Dish gain", dish_gain_db(dish, e.aperture, lambda)));
    f.push_back(level("edge_taper_e", "Edge taper E (with space loss)", e.edge_taper_e_db, 1));
    f.push_back(level("edge_taper_h", "Edge taper H (with space loss)", e.edge_taper_h_db, 1));
    f.push_back(length("phase_centre_e_over_dish", "E phase centre over the rim", best.phase_centre_e_m));
    f.push_back(length("phase_centre_h_over_dish", "H phase centre over the rim", best.phase_centre_h_m));
    f.push_back(length("focus_behind_mouth", "Focus behind the mouth", best.focus_behind_mouth_m));
    outcome.report.sections.push_back(feed);
    outcome.report.notes.push_back(
        "The horn's mouth and length are chosen for the dish's aperture efficiency from its patterns by aperture "
        "theory; place the mouth so that the focus lies the stated distance behind it, on the horn's axis" +
        std::string(dish.offset ? ", the axis aimed at the rim's middle (the stated tilt)." : ".") +
        " Run vantorix verify on the horn (vantorix feed --format json gives its dimensions) for its full-wave figures.");

    // The build sheet's lines and the drawings' record.
    char line[200];
    outcome.build_sheet.push_back("");
    outcome.build_sheet.push_back("DISH FEED");
    std::snprintf(line, sizeof line, "  For %s dish of %s mm, focal length %s mm (f/D %.3f), at %.6g GHz.",
                  dish.offset ? "an offset" : "a prime-focus",
                  dish.offset ? (millimetres(dish.rim_length_m) + " x " + millimetres(dish.aperture_diameter_m)).c_str()
                              : millimetres(dish.aperture_diameter_m).c_str(),
                  millimetres(dish.focal_length_m).c_str(),
                  dish.offset ? equivalent_f_over_d(dish.edge_half_angle_rad)
                              : dish.focal_length_m / dish.aperture_diameter_m,
                  static_cast<double>(command.frequency_ghz));
    outcome.build_sheet.push_back(line);
    std::snprintf(line, sizeof line, "  The focus lies %.1f mm behind the mouth, on the horn's axis%s.",
                  best.focus_behind_mouth_m * 1000, dish.offset ? ", aimed at the middle of the rim" : "");
    outcome.build_sheet.push_back(line);
    std::snprintf(line, sizeof line, "  Aperture efficiency %.2f, dish gain %.1f dBi.", e.aperture,
                  dish_gain_db(dish, e.aperture, lambda));
    outcome.build_sheet.push_back(line);
    outcome.stem_prefix = dish.offset ? "feed-offset-" + millimetres(dish.rim_length_m) + "x" +
                                            millimetres(dish.aperture_diameter_m) + "mm-F" +
                                            millimetres(dish.focal_length_m) + "mm-"
                                      : "feed-D" + millimetres(dish.aperture_diameter_m) + "mm-F" +
                                            millimetres(dish.focal_length_m) + "mm-";

    HornDesign& record = outcome.record;
    record.horn_family = HornFamily::optimum_gain;
    apply_frequency_ghz(record.input, command.frequency_ghz);
    apply_gain_db(record.input, std::round(analysis.gain_db * 10) / 10);
    char summary[160];
    if (outcome.conical) {
        const double l = dimensions.cone_apex_to_mouth_m, radius = dimensions.mouth_diameter_m / 2;
        ConicalHorn cone;
        cone.aperture_diameter_m = store(dimensions.mouth_diameter_m);
        cone.cone_slant_length_m = store(std::sqrt(l * l + radius * radius));
        cone.segment_angle_deg = store(360.0 * radius / std::sqrt(l * l + radius * radius));
        std::snprintf(summary, sizeof summary, "Feed horn: D = %.1f mm, the focus %.1f mm behind the mouth",
                      dimensions.mouth_diameter_m * 1000, best.focus_behind_mouth_m * 1000);
        cone.summary_line = summary;
        fill_record(record, cone);
    } else {
        record.guide = command.guide;
        const double a = command.guide.wg_a_m, b = command.guide.wg_b_m, A = dimensions.mouth_a_m,
                     B = dimensions.mouth_b_m, L = dimensions.axial_length_m;
        PyramidalHorn pyramid;
        pyramid.aperture_a_m = store(A);
        pyramid.aperture_b_m = store(B);
        pyramid.axial_length_m = store(L);
        pyramid.e_flare_slant_m = store(std::sqrt(L * L + (B - b) * (B - b) / 4));
        pyramid.h_flare_slant_m = store(std::sqrt(L * L + (A - a) * (A - a) / 4));
        std::snprintf(summary, sizeof summary, "Feed horn: A = %.1f mm, B = %.1f mm, the focus %.1f mm behind the mouth",
                      A * 1000, B * 1000, best.focus_behind_mouth_m * 1000);
        pyramid.summary_line = summary;
        fill_record(record, pyramid);
    }
    return outcome;
}

int save_feed_drawings(const FeedOutcome& outcome, SaveRequest& request) {
    request.stem_prefix = outcome.stem_prefix;
    request.build_sheet_notes = outcome.build_sheet;
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::offscreen);
    if (outcome.conical) draw_and_save_conical_horn(outcome.record, surface, &request);
    else draw_and_save_rectangular_horn(outcome.record, RectangularKind::pyramidal, surface, &request);
    stop_drawing_surface(surface);
    std::fputs(saved_drawings_report(request).c_str(), stderr);
    return request.failures.empty() ? 0 : save_failure_status;
}
