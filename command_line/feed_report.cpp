#include "command_line/feed_report.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "command_line/full_wave_verify.h"
#include "command_line/horn_reports.h"
#include "dishfeed/dish_checks.h"
#include "dishfeed/revolved_feed.h"
#include "text/printed_text.h"
#include "drawing/run_drawings.h"
#include "surface/drawing_surface.h"

namespace {

constexpr double degrees = 180 / std::numbers::pi;



MeasuredHorn measured(const DesignedFeed& feed, const FeedRequest& request) {
    MeasuredHorn horn;
    horn.kind = feed.dimensions.kind;
    horn.guide = request.guide;
    horn.mouth_a_m = feed.dimensions.mouth_a_m;
    horn.mouth_b_m = feed.dimensions.mouth_b_m;
    horn.mouth_diameter_m = feed.dimensions.mouth_diameter_m;
    horn.throat_diameter_m = feed.dimensions.throat_diameter_m;
    horn.axial_length_m = feed.dimensions.axial_length_m;
    return horn;
}

// The dish and the feed's figures for it: the same sections for every kind.
void push_dish_sections(FigureReport& report, const FeedRequest& request, const FeedEvaluation& best, double lambda) {
    const DishGeometry& dish = request.dish;
    ReportSection dish_section{"Dish", {}};
    std::vector<Figure>& d = dish_section.figures;
    d.push_back(text_figure("dish", "Dish", dish.offset ? "offset" : "prime-focus"));
    if (dish.offset) {
        d.push_back(length_figure("rim_length", "Rim along the offset", dish.rim_length_m));
        d.push_back(length_figure("rim_width", "Rim across (projected aperture)", dish.aperture_diameter_m));
    } else {
        d.push_back(length_figure("dish_diameter", "Diameter", dish.aperture_diameter_m));
    }
    d.push_back(length_figure("focal_length", "Focal length", dish.focal_length_m));
    if (!dish.focal_length_from.empty()) d.push_back(text_figure("focal_length_from", "  found from", dish.focal_length_from));
    d.push_back(ratio_figure("f_over_d", dish.offset ? "Equivalent f/D" : "f/D", dish_f_over_d(dish)));
    d.push_back(angle_figure("edge_half_angle", "Rim half-angle at the feed", dish.edge_half_angle_rad * degrees));
    if (dish.offset) {
        d.push_back(angle_figure("feed_tilt", "Feed tilt from the parent axis", dish.feed_tilt_rad * degrees));
        d.push_back(angle_figure("lower_edge_angle", "Lower rim from the parent axis", dish.lower_edge_rad * degrees));
        d.push_back(angle_figure("upper_edge_angle", "Upper rim from the parent axis", dish.upper_edge_rad * degrees));
        // What the other ways of finding the focal length measure on it.
        const OffsetDishMeasures m = offset_dish_measures(dish);
        d.push_back(length_figure("focus_to_top_of_rim", "Focus to the top of the rim", m.focus_to_top_m));
        d.push_back(length_figure("focus_to_bottom_of_rim", "Focus to the bottom of the rim", m.focus_to_bottom_m));
        d.push_back(length_figure("depth_at_middle", "Depth at the long axis's middle", m.depth_m));
    }
    report.sections.push_back(dish_section);

    const DishEfficiency& e = best.efficiency;
    ReportSection feed{"Dish feed", {}};
    std::vector<Figure>& f = feed.figures;
    f.push_back(ratio_figure("spillover_efficiency", "Spillover efficiency", e.spillover));
    f.push_back(ratio_figure("illumination_efficiency", "Illumination (taper) efficiency", e.illumination));
    f.push_back(ratio_figure("phase_efficiency", "Phase efficiency", e.phase));
    f.push_back(ratio_figure("cross_polar_efficiency", "Cross-polar efficiency", e.polarisation));
    if (dish.offset) f.push_back(ratio_figure("cross_polar_power", "  cross-polar share of the offset", e.cross_polar_power, 4));
    f.push_back(ratio_figure("blockage_efficiency", "Blockage efficiency", e.blockage));
    f.push_back(ratio_figure("aperture_efficiency_of_dish", "Aperture efficiency of the dish", e.aperture));
    f.push_back(level_figure("dish_gain", "Dish gain, the feed's efficiency only", dish_gain_db(dish, e.aperture, lambda)));
    if (dish.offset) {
        // Each rim apart: the feed's level there and the space loss of its
        // own distance, against the point the horn's axis meets.
        f.push_back(level_figure("edge_taper_top_v", "Edge taper, top rim (V)", e.edge_taper_top_v_db, 1));
        f.push_back(level_figure("edge_taper_bottom_v", "Edge taper, bottom rim (V)", e.edge_taper_bottom_v_db, 1));
        f.push_back(level_figure("edge_taper_sides_v", "Edge taper, side rims (V)", e.edge_taper_sides_v_db, 1));
        f.push_back(level_figure("edge_taper_top_h", "Edge taper, top rim (H)", e.edge_taper_top_h_db, 1));
        f.push_back(level_figure("edge_taper_bottom_h", "Edge taper, bottom rim (H)", e.edge_taper_bottom_h_db, 1));
        f.push_back(level_figure("edge_taper_sides_h", "Edge taper, side rims (H)", e.edge_taper_sides_h_db, 1));
    } else {
        f.push_back(level_figure("edge_taper_e", "Edge taper E (with space loss)", e.edge_taper_e_db, 1));
        f.push_back(level_figure("edge_taper_h", "Edge taper H (with space loss)", e.edge_taper_h_db, 1));
    }
    f.push_back(length_figure("phase_centre_over_dish_e", "E phase centre over the rim", best.phase_centre_e_m));
    f.push_back(length_figure("phase_centre_over_dish_h", "H phase centre over the rim", best.phase_centre_h_m));
    f.push_back(length_figure("focus_behind_mouth", "Focus behind the mouth", best.focus_behind_mouth_m));
    report.sections.push_back(feed);
    if (dish.offset) {
        const OffsetFeedPlacement p = offset_feed_placement(dish, best.focus_behind_mouth_m);
        ReportSection place{"Where the feed goes (the dish upright, its long axis vertical)", {}};
        std::vector<Figure>& g = place.figures;
        g.push_back(length_figure("mouth_to_top_of_rim", "Mouth to the top of the rim", p.mouth_to_top_m));
        g.push_back(length_figure("mouth_to_bottom_of_rim", "Mouth to the bottom of the rim", p.mouth_to_bottom_m));
        g.push_back(length_figure("aim_from_top_of_rim", "Axis meets the dish, from the top", p.aim_from_top_surface_m));
        g.push_back(length_figure("aim_from_top_of_rim_straight", "  the same, straight", p.aim_from_top_straight_m));
        g.push_back(angle_figure("axis_to_rim_line", "Axis to the rim's bottom-top line", p.axis_to_rim_line_rad * degrees));
        g.push_back(text_figure("vertical_polarisation", "V polarisation", polarisation_phrase(best.horn.kind == HornKind::conical, true)));
        g.push_back(text_figure("horizontal_polarisation", "H polarisation", polarisation_phrase(best.horn.kind == HornKind::conical, false)));
        report.sections.push_back(place);
    }
}

}  // namespace

FigureReport feed_report(const FeedRequest& request, const DesignedFeed& outcome) {
    const FeedEvaluation& best = outcome.result.best;
    const MeasuredHorn horn = measured(outcome, request);
    const HornDimensions& dimensions = outcome.dimensions;
    FigureReport report = measured_horn_report(horn, dimensions, outcome.analysis, request.metal);
    const DishGeometry& dish = request.dish;
    const double lambda = wavelength_m(dimensions);
    char title[200];
    std::snprintf(title, sizeof title, "%s feed for %s, %.6g GHz", outcome.conical ? "Conical" : "Pyramidal",
                  dish_phrase(dish).c_str(), static_cast<double>(request.frequency_ghz));
    report.title = title;
    push_dish_sections(report, request, best, lambda);
    report.notes.push_back(
        "The horn's mouth and length are chosen for the dish's aperture efficiency from its patterns by aperture "
        "theory; place the mouth so that the focus lies the stated distance behind it, on the horn's axis" +
        std::string(dish.offset ? offset_placement_note : ".") +
        " Run vantorix verify on the horn (vantorix feed --format json gives its dimensions) for its full-wave figures.");
    if (outcome.result.length_limited)
        report.notes.push_back(printed("The horn's length is held to the dish's focal length, %.0f mm, and the best horn "
                                       "found lies at that limit: a longer one would illuminate the dish better.",
                                       dish.focal_length_m * 1000));
    for (const HornCheck& check : dish_checks(dish, best)) report.checks.push_back(check);
    return report;
}

namespace {

std::optional<long double> known(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The horn's free dimensions as figures, their keys after the prefix.
void horn_figures(std::vector<Figure>& f, const std::string& prefix, const HornDimensions& h) {
    if (h.kind == HornKind::conical) {
        f.push_back(length_figure(prefix + "mouth_diameter", "Mouth diameter", h.mouth_diameter_m));
    } else {
        f.push_back(length_figure(prefix + "mouth_a", "Mouth A (H-plane)", h.mouth_a_m));
        f.push_back(length_figure(prefix + "mouth_b", "Mouth B (E-plane)", h.mouth_b_m));
    }
    f.push_back(length_figure(prefix + "axial_length", "Axial length", h.axial_length_m));
}

}  // namespace

FigureReport refined_feed_report(const FeedRequest& request, const DesignedFeed& fast, const DesignedFeed& refined,
                                 const FeedRefinement& refinement, int fast_run) {
    FigureReport report = feed_report(request, refined);
    const RefinementRun& best = refinement.runs.at(static_cast<std::size_t>(refinement.best));
    for (ReportSection& section : report.sections)
        if (section.heading == "Dish feed") section.heading = "Dish feed (from the refined horn's full-wave run)";

    report.sections.push_back(searched_horn_section("Full-wave (openEMS, normal mesh), the refined horn", best.figures));

    ReportSection choice{"The fast choice (aperture theory) and what the search gained", {}};
    std::vector<Figure>& c = choice.figures;
    const FeedEvaluation& fast_best = fast.result.best;
    c.push_back(text_figure("fast_kind", "Fast choice", fast.conical ? "conical" : "pyramidal"));
    horn_figures(c, "fast_", fast.dimensions);
    c.push_back(ratio_figure("fast_aperture_efficiency_of_dish", "Its efficiency by aperture theory",
                             known(fast_best.efficiency.aperture)));
    const double fast_full_wave =
        fast_run >= 0 ? refinement.runs.at(static_cast<std::size_t>(fast_run)).figure : std::nan("");
    c.push_back(ratio_figure("fast_full_wave_aperture_efficiency_of_dish", "Its efficiency from its full-wave run",
                             known(fast_full_wave)));
    c.push_back(ratio_figure("full_wave_aperture_efficiency_of_dish", "The refined horn's, full-wave", known(best.figure)));
    c.push_back(level_figure("full_wave_gain_over_fast", "Dish gain won over the fast choice",
                             known(fast_full_wave > 0 ? 10 * std::log10(best.figure / fast_full_wave) : std::nan(""))));
    double seconds = 0;
    for (const RefinementRun& r : refinement.runs) seconds += r.seconds;
    c.push_back(ratio_figure("full_wave_run_count", "Full-wave runs", static_cast<long double>(refinement.runs.size()), 0));
    c.push_back(ratio_figure("full_wave_seconds", "Their time (s)", seconds, 0));
    report.sections.push_back(choice);

    ReportTable table{"full_wave_runs", "Full-wave runs", {}};
    for (std::size_t i = 0; i < refinement.runs.size(); ++i) {
        const RefinementRun& r = refinement.runs[i];
        std::vector<Figure> row;
        row.push_back(ratio_figure("run", "run", static_cast<long double>(i + 1), 0));
        row.push_back(text_figure("kind", "", r.horn.kind == HornKind::conical ? "conical" : "pyramidal"));
        row.push_back(text_figure("mesh", "mesh", mesh_level_name(r.mesh)));
        if (r.horn.kind == HornKind::conical) {
            row.push_back(length_figure("mouth_diameter", "D", r.horn.mouth_diameter_m));
        } else {
            row.push_back(length_figure("mouth_a", "A", r.horn.mouth_a_m));
            row.push_back(length_figure("mouth_b", "B", r.horn.mouth_b_m));
        }
        row.push_back(length_figure("axial_length", "L", r.horn.axial_length_m));
        row.push_back(ratio_figure("aperture_efficiency_of_dish", "efficiency", known(r.figure)));
        row.push_back(ratio_figure("run_seconds", "time (s)", r.seconds, 0));
        if (!r.failure.empty()) row.push_back(text_figure("failure", "no figure:", r.failure));
        table.rows.push_back(row);
    }
    report.tables.push_back(table);

    // The aperture-theory note gives way to the search's.
    for (std::string& note : report.notes)
        if (note.starts_with("The horn's mouth and length are chosen"))
            note = "The horn's mouth and length are refined on openEMS runs, each scored by the dish's aperture "
                   "efficiency from that run's far field, from the fast choice by aperture theory (a short cone's search on "
                   "the coarse mesh, its best points run again at the normal mesh); the horn given is the best normal "
                   "run; place the "
                   "mouth so that the focus lies the stated distance behind it, on the horn's axis" +
                   std::string(request.dish.offset ? offset_placement_note : ".");
    if (refinement.stop_signal)
        report.notes.push_back("The search was stopped after " + std::to_string(refinement.runs.size()) +
                               " runs: the best horn so far is given.");
    return report;
}

RevolvedFeedShape revolved_feed_shape(const HornDimensions& h) {
    RevolvedFeedShape f;
    f.choke = h.revolved == RevolvedFeed::choke;
    f.frequency_ghz = static_cast<long double>(h.frequency_hz) / 1e9L;
    f.throat_mm = 1000.0L * h.throat_diameter_m;
    f.mouth_mm = 1000.0L * h.mouth_diameter_m;
    f.step_mm = 1000.0L * h.step_length_m;
    f.phasing_mm = 1000.0L * h.phasing_length_m;
    f.depth_mm = 1000.0L * h.choke_depth_m;
    f.width_mm = 1000.0L * h.choke_width_m;
    f.setback_mm = 1000.0L * h.choke_setback_m;
    // The ring's outside is the guide's, two walls and the cavity across.
    if (f.choke) f.wall_mm = (f.mouth_mm - f.throat_mm - 2 * f.width_mm) / 4;
    return f;
}

FeedEvaluation reference_evaluation(const ReferenceFeed& ref) {
    FeedEvaluation e;
    e.horn = ref.horn;
    e.efficiency = ref.efficiency;
    e.focus_behind_mouth_m = ref.focus_behind_mouth_m;
    e.phase_centre_e_m = ref.phase_centre_e_m;
    e.phase_centre_h_m = ref.phase_centre_h_m;
    e.blocked_half_angle_rad = ref.blocked_half_angle_rad;
    return e;
}

int save_revolved_feed(const FeedRequest& command, const RefinedRevolvedFeed& feed, SaveRequest& request) {
    return save_revolved_feed(command, feed.refinement.runs.at(static_cast<std::size_t>(feed.refinement.best)).horn,
                              feed.best, request);
}

int save_revolved_feed(const FeedRequest& command, const HornDimensions& best, const FeedEvaluation& figures,
                       SaveRequest& request) {
    request.stem_prefix = dish_stem_prefix(command.dish);
    request.build_sheet_notes = dish_feed_lines(command, figures, true);
    // The choke's mouth is its guide's (the runs' phase centres are referred to it).
    if (best.revolved == RevolvedFeed::choke)
        for (std::string& line : request.build_sheet_notes)
            if (const std::size_t at = line.find("behind the mouth"); at != std::string::npos)
                line.replace(at, 16, "behind the guide's mouth");
    save_revolved_drawings(revolved_feed_shape(best), request);
    std::fputs(saved_drawings_report(request).c_str(), stderr);
    return request.failures.empty() ? 0 : save_failure_status;
}

int save_feed_drawings(const DesignedFeed& outcome, SaveRequest& request) {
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

namespace {

// The free dimensions of a dual-mode or choke feed as figures.
void revolved_figures(std::vector<Figure>& f, const std::string& prefix, const HornDimensions& h) {
    if (h.revolved == RevolvedFeed::dual_mode) {
        f.push_back(length_figure(prefix + "throat_diameter", "Input guide (throat) diameter", h.throat_diameter_m));
        f.push_back(length_figure(prefix + "mouth_diameter", "Main guide (mouth) diameter", h.mouth_diameter_m));
        f.push_back(length_figure(prefix + "step_length", "Step (taper) length", h.step_length_m));
        f.push_back(length_figure(prefix + "phasing_length", "Phasing length", h.phasing_length_m));
    } else {
        f.push_back(length_figure(prefix + "guide_diameter", "Guide inside diameter", h.throat_diameter_m));
        f.push_back(length_figure(prefix + "choke_depth", "Choke depth", h.choke_depth_m));
        f.push_back(length_figure(prefix + "choke_width", "Choke width (inside)", h.choke_width_m));
        f.push_back(length_figure(prefix + "choke_setback", "Choke face behind the guide's mouth", h.choke_setback_m));
        f.push_back(length_figure(prefix + "choke_outside_diameter", "Ring's outside diameter", h.mouth_diameter_m));
    }
    f.push_back(length_figure(prefix + "axial_length", h.revolved == RevolvedFeed::choke ? "Guide beyond the choke's floor" : "Axial length",
                              h.axial_length_m));
}

std::string revolved_title(RevolvedFeed kind) {
    return kind == RevolvedFeed::dual_mode ? "Dual-mode (Potter) feed" : "Choke-ring feed";
}

}  // namespace

FigureReport revolved_horn_report(const std::string& title, const HornDimensions& horn) {
    FigureReport report;
    report.title = title;
    ReportSection section{"Horn", {}};
    section.figures.push_back(text_figure("kind", "Kind", revolved_feed_name(horn.revolved)));
    revolved_figures(section.figures, "", horn);
    const double lambda = wavelength_m(horn);
    section.figures.push_back(length_figure("wavelength", "Wavelength", lambda));
    report.sections.push_back(section);
    return report;
}

FigureReport revolved_feed_report(const FeedRequest& request, const RefinedRevolvedFeed& feed) {
    const RefinementRun& best = feed.refinement.runs.at(static_cast<std::size_t>(feed.refinement.best));
    const DishGeometry& dish = request.dish;
    char title[200];
    std::snprintf(title, sizeof title, "%s for %s, %.6g GHz", revolved_title(best.horn.revolved).c_str(),
                  dish_phrase(dish).c_str(), static_cast<double>(request.frequency_ghz));
    FigureReport report = revolved_horn_report(title, best.horn);
    push_dish_sections(report, request, feed.best, wavelength_m(best.horn));
    for (ReportSection& section : report.sections)
        if (section.heading == "Dish feed") section.heading = "Dish feed (from the horn's full-wave run)";
    report.sections.push_back(searched_horn_section("Full-wave (openEMS, normal mesh), the horn", best.figures));

    if (!feed.band.points.empty()) {
        const EfficiencyBand& b = feed.band;
        ReportSection band{"Band: the dish's efficiency within 0.5 dB of its highest", {}};
        std::vector<Figure>& f = band.figures;
        f.push_back(ratio_figure("efficiency_band_peak", "Highest efficiency of the points", known(b.peak_efficiency)));
        f.push_back(frequency_figure("efficiency_band_low", b.low_open ? "From (at most; the lowest point run)" : "From",
                                     known(b.low_hz / 1e9)));
        f.push_back(frequency_figure("efficiency_band_high", b.high_open ? "To (at least; the highest point run)" : "To",
                                     known(b.high_hz / 1e9)));
        f.push_back(ratio_figure("efficiency_band_percent", "Width (% of the frequency)",
                                 known(100 * (b.high_hz - b.low_hz) / (static_cast<double>(request.frequency_ghz) * 1e9)), 1));
        report.sections.push_back(band);
        ReportTable points{"band_points", "The band's runs (the horn as cut)", {}};
        for (const EfficiencyPoint& p : b.points) {
            std::vector<Figure> row;
            row.push_back(frequency_figure("frequency", "f", p.frequency_hz / 1e9));
            row.push_back(ratio_figure("aperture_efficiency_of_dish", "efficiency", known(p.efficiency)));
            row.push_back(level_figure("below_highest", "below the highest",
                                       known(10 * std::log10(b.peak_efficiency / p.efficiency)), 2));
            row.push_back(ratio_figure("run_seconds", "time (s)", p.seconds, 0));
            if (!p.failure.empty()) row.push_back(text_figure("failure", "no figure:", p.failure));
            points.rows.push_back(row);
        }
        report.tables.push_back(points);
    }

    ReportSection choice{feed.from_reference ? "The reference's start and what the search gained"
                                             : "The published start and what the search gained", {}};
    std::vector<Figure>& c = choice.figures;
    revolved_figures(c, "start_", feed.start);
    const double start_figure = feed.refinement.runs.front().figure;
    c.push_back(ratio_figure("start_full_wave_aperture_efficiency_of_dish", "Its efficiency from its full-wave run",
                             known(start_figure)));
    c.push_back(ratio_figure("full_wave_aperture_efficiency_of_dish", "The best horn's, full-wave", known(best.figure)));
    c.push_back(level_figure("full_wave_gain_over_start", "Dish gain won over the start",
                             known(start_figure > 0 ? 10 * std::log10(best.figure / start_figure) : std::nan(""))));
    double seconds = 0;
    for (const RefinementRun& r : feed.refinement.runs) seconds += r.seconds;
    c.push_back(ratio_figure("full_wave_run_count", "Full-wave runs", static_cast<long double>(feed.refinement.runs.size()), 0));
    c.push_back(ratio_figure("full_wave_seconds", "Their time (s)", seconds, 0));
    report.sections.push_back(choice);

    ReportTable table{"full_wave_runs", "Full-wave runs", {}};
    for (std::size_t i = 0; i < feed.refinement.runs.size(); ++i) {
        const RefinementRun& r = feed.refinement.runs[i];
        std::vector<Figure> row;
        row.push_back(ratio_figure("run", "run", static_cast<long double>(i + 1), 0));
        revolved_figures(row, "", r.horn);
        row.pop_back();  // the axial length follows from the others
        if (r.horn.revolved == RevolvedFeed::choke) row.pop_back();
        row.push_back(ratio_figure("aperture_efficiency_of_dish", "efficiency", known(r.figure)));
        row.push_back(ratio_figure("run_seconds", "time (s)", r.seconds, 0));
        if (!r.failure.empty()) row.push_back(text_figure("failure", "no figure:", r.failure));
        table.rows.push_back(row);
    }
    report.tables.push_back(table);

    const bool searched = feed.refinement.runs.size() > 1;
    if (feed.from_reference)
        report.notes.push_back(
            std::string("The feed starts from the stored reference's optimum for this f/D (its dimensions in "
                        "wavelengths, interpolated between the reference's full-wave searches)") +
            (searched ? " and its four dimensions are refined on openEMS runs at the normal mesh, each scored by the "
                        "dish's aperture efficiency from that run's far field"
                      : ", run once on openEMS at the normal mesh") +
            "; place the guide's mouth so that the focus lies the stated distance behind it, on the feed's axis.");
    else report.notes.push_back(
        std::string(best.horn.revolved == RevolvedFeed::dual_mode
                        ? "The horn starts from the W2IMU dual-mode proportions (Potter's step exciting TM11 beside "
                          "TE11, the phasing length bringing them to the mouth in phase)"
                        : "The feed starts from the choke-ring proportions of Kumar's and the VE4MA feed (a ring cavity "
                          "about a quarter-wave deep round an open circular guide)") +
        (searched ? " and its four dimensions are refined on openEMS runs at the normal mesh, each scored by the dish's "
                    "aperture efficiency from that run's far field"
                  : ", run once on openEMS at the normal mesh and scored by the dish's aperture efficiency from that "
                    "run's far field (--full-wave searches its four dimensions)") +
        "; place the guide's mouth so that the focus lies the stated distance behind it, on the feed's axis.");
    if (feed.refinement.stop_signal)
        report.notes.push_back("The search was stopped after " + std::to_string(feed.refinement.runs.size()) +
                               " runs: the best horn so far is given.");
    for (const HornCheck& check : dish_checks(dish, feed.best)) report.checks.push_back(check);
    return report;
}

void add_auto_choice(FigureReport& report, const AutoFeedChoice& choice) {
    ReportSection section{"Auto's choice: the dish's efficiency with each kind", {}};
    std::vector<Figure>& f = section.figures;
    for (const KindFigure& k : choice.kinds) {
        const std::string key = k.kind == FeedKind::dual_mode ? "dual_mode" : feed_kind_name(k.kind);
        const char* label = k.kind == FeedKind::pyramidal ? "Pyramidal horn (the analysis)"
                            : k.kind == FeedKind::conical ? "Conical horn (the analysis)"
                            : k.kind == FeedKind::dual_mode ? "Dual-mode feed (the reference)"
                                                            : "Choke-ring feed (the reference)";
        f.push_back(ratio_figure(key + "_aperture_efficiency_of_dish", label,
                                 k.offered ? std::optional<long double>(k.efficiency) : std::nullopt));
        f.push_back(level_figure(key + "_uncertainty", "  its uncertainty (+/-)",
                                 k.offered ? std::optional<long double>(k.uncertainty_db) : std::nullopt));
    }
    f.push_back(text_figure("auto_choice", "Chosen", feed_kind_name(choice.best)));
    std::string close;
    for (FeedKind k : choice.close)
        if (k != choice.best) close += std::string(close.empty() ? "" : ", ") + feed_kind_name(k);
    f.push_back(text_figure("auto_close", "Within the uncertainty of it", close.empty() ? "none" : close));
    report.sections.push_back(section);
    const std::optional<ReferenceSpan> dual = revolved_reference_span(RevolvedFeed::dual_mode),
                                       choke = revolved_reference_span(RevolvedFeed::choke);
    report.notes.push_back(printed(
        "Auto compares the four kinds: the pyramid and the cone by the analysis (its uncertainty the dish gain's, from "
        "the directivity's against held-out runs), the dual-mode and choke feeds by the stored reference of their "
        "full-wave optima (prime-focus dishes, f/D %.2f to %.2f and %.2f to %.2f; its uncertainty the reference's own "
        "scatter, each point held out and interpolated from the rest); --full-wave refines on runs every kind within "
        "the uncertainty of the best and keeps the best run.",
        dual ? dual->low : 0.0, dual ? dual->high : 0.0, choke ? choke->low : 0.0, choke ? choke->high : 0.0));
}

FigureReport reference_feed_report(const FeedRequest& request, const ReferenceFeed& ref, const AutoFeedChoice* choice) {
    const DishGeometry& dish = request.dish;
    char title[200];
    std::snprintf(title, sizeof title, "%s for %s, %.6g GHz", revolved_title(ref.horn.revolved).c_str(),
                  dish_phrase(dish).c_str(), static_cast<double>(request.frequency_ghz));
    FigureReport report = revolved_horn_report(title, ref.horn);
    const FeedEvaluation e = reference_evaluation(ref);
    push_dish_sections(report, request, e, wavelength_m(ref.horn));
    for (ReportSection& section : report.sections)
        if (section.heading == "Dish feed") {
            section.heading = "Dish feed (from the stored reference of full-wave optima)";
            for (std::size_t i = 0; i < section.figures.size(); ++i)
                if (section.figures[i].key == "dish_gain") {
                    section.figures.insert(section.figures.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                           level_figure("dish_gain_uncertainty", "Its uncertainty (+/-)", ref.uncertainty_db));
                    break;
                }
        }
    if (choice) add_auto_choice(report, *choice);
    report.notes.insert(
        report.notes.begin(),
        printed("The feed's dimensions are the stored reference's full-wave optimum for this f/D (dishfeed/reference/"
                "revolved_feeds.jsonl: searches on openEMS runs for a %.0f mm dish at %.6g GHz), in wavelengths, "
                "interpolated between its points and made at this frequency; the dish's figures are the reference's "
                "(its blockage found for this dish), not a run of this horn: --full-wave runs it and refines it, and "
                "gives its band. Place the guide's mouth so that the focus lies the stated distance behind it, on the "
                "feed's axis.",
                revolved_reference_points[0].dish_diameter_mm, revolved_reference_points[0].frequency_ghz));
    for (const HornCheck& check : dish_checks(dish, e)) report.checks.push_back(check);
    return report;
}
