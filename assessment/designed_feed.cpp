#include "assessment/designed_feed.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "assessment/designed_horn.h"
#include "core/arithmetic.h"
#include "design/conical.h"
#include "design/pyramidal.h"

namespace {

// A length in a saved name: millimetres to six figures, so that dishes a
// fraction of a millimetre apart keep names of their own.
std::string millimetres(double metres) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", metres * 1000);
    return text;
}

// A horn's size in a saved name, to a tenth of a millimetre: the mouth and
// the length, which tell two feeds of one dish apart (the fast choice and
// the refined one, or a kept full-wave run's).
std::string horn_size(const HornDimensions& h) {
    char text[80];
    if (h.kind == HornKind::conical)
        std::snprintf(text, sizeof text, "D%.1fxL%.1fmm", h.mouth_diameter_m * 1000, h.axial_length_m * 1000);
    else
        std::snprintf(text, sizeof text, "%.1fx%.1fxL%.1fmm", h.mouth_a_m * 1000, h.mouth_b_m * 1000,
                      h.axial_length_m * 1000);
    return text;
}

}  // namespace

std::string dish_phrase(const DishGeometry& dish) {
    return dish.offset ? "an offset dish of " + millimetres(dish.rim_length_m) + " x " +
                             millimetres(dish.aperture_diameter_m) + " mm"
                       : "a prime-focus dish of " + millimetres(dish.aperture_diameter_m) + " mm";
}

double dish_f_over_d(const DishGeometry& dish) {
    return dish.offset ? equivalent_f_over_d(dish.edge_half_angle_rad) : dish.focal_length_m / dish.aperture_diameter_m;
}

std::string polarisation_phrase(bool conical, bool vertical) {
    if (conical) return vertical ? "the probe upright (E-plane top to bottom)" : "the probe level (E-plane across)";
    return vertical ? "the broad walls level (E-plane top to bottom)" : "the broad walls upright (E-plane across)";
}

const char offset_placement_note[] =
    ", the mouth at the stated distances from the top and the bottom of the rim (on its long axis) and the axis "
    "aimed at the stated point on the dish, below the middle of the long axis (the axis bisects the rim's angles at "
    "the focus). V is the horn's E-plane along the dish's long axis, vertical polarisation on a dish standing "
    "upright; H the horn turned a quarter turn. Each rim's taper is the feed's level there with the space loss of its "
    "own distance, against the point the axis meets.";

std::vector<std::string> offset_dish_measuring_lines(const DishGeometry& dish) {
    const OffsetDishMeasures m = offset_dish_measures(dish);
    char line[240];
    std::vector<std::string> out;
    out.push_back("");
    out.push_back("MEASURING THE DISH (the focal length, three ways)");
    out.push_back("  The rim: its length L from the top edge to the bottom edge, straight across");
    out.push_back("  the face (a tape pulled taut, not along the curve), and its width W across.");
    out.push_back("  1. The maker's focal length (--focal-length).");
    out.push_back("  2. A tape from the middle of the original LNB's mouth (about its phase");
    out.push_back("     centre, the focus) to the top and to the bottom of the rim, on its long");
    out.push_back("     axis (--to-top, --to-bottom); the top is always the farther, by");
    std::snprintf(line, sizeof line, "     sqrt(L^2 - W^2). This dish: %.1f and %.1f mm.", m.focus_to_top_m * 1000,
                  m.focus_to_bottom_m * 1000);
    out.push_back(line);
    out.push_back("  3. A straight edge laid across the rim from top to bottom; the depth from");
    out.push_back("     its middle down to the dish, square to the edge (--depth).");
    std::snprintf(line, sizeof line, "     This dish: %.1f mm.", m.depth_m * 1000);
    out.push_back(line);
    out.push_back("");
    out.push_back("           T  top of the rim");
    out.push_back("          /| .");
    out.push_back("         / |    .      MT, the mouth to the top");
    out.push_back("        (  |       .");
    out.push_back("        (  |          .");
    out.push_back("        (<-|- depth      M  the horn's mouth (the LNB's, to measure);");
    out.push_back("     P->(  |          .     its axis meets the dish at P");
    out.push_back("         \\ |       .");
    out.push_back("          \\|    .      MB, the mouth to the bottom");
    out.push_back("           B .");
    out.push_back("             bottom of the rim; T-B the straight edge laid across it");
    return out;
}

DesignedFeed design_feed(const FeedRequest& request) {
    DesignedFeed feed;
    FeedSearch search;
    search.frequency_hz = static_cast<double>(request.frequency_ghz) * 1e9;
    search.dish = request.dish;
    search.waveguide_a_m = request.guide.wg_a_m;
    search.waveguide_b_m = request.guide.wg_b_m;
    search.max_length_m = request.dish.focal_length_m;
    bool first = true;
    for (HornKind kind : {HornKind::conical, HornKind::pyramidal}) {
        if ((kind == HornKind::conical && request.kind == FeedKind::pyramidal) ||
            (kind == HornKind::pyramidal && request.kind == FeedKind::conical))
            continue;
        search.kind = kind;
        const FeedResult result = best_feed(search);
        const int evaluated = feed.result.evaluated + result.evaluated;
        if (first || result.best.efficiency.aperture > feed.result.best.efficiency.aperture) feed.result = result;
        feed.result.evaluated = evaluated;
        first = false;
    }
    return designed_feed_of(request, feed.result);
}

std::string dish_stem_prefix(const DishGeometry& dish) {
    return dish.offset ? "feed-offset-" + millimetres(dish.rim_length_m) + "x" + millimetres(dish.aperture_diameter_m) +
                             "mm-F" + millimetres(dish.focal_length_m) + "mm-"
                       : "feed-D" + millimetres(dish.aperture_diameter_m) + "mm-F" + millimetres(dish.focal_length_m) +
                             "mm-";
}

std::vector<std::string> dish_feed_lines(const FeedRequest& request, const FeedEvaluation& best, bool conical) {
    std::vector<std::string> lines;
    const DishGeometry& dish = request.dish;
    const double lambda = wavelength_m(best.horn);
    const double gain = dish_gain_db(dish, best.efficiency.aperture, lambda);
    char line[220];
    lines.push_back("");
    lines.push_back("DISH FEED");
    std::snprintf(line, sizeof line, "  For %s, focal length %s mm (f/D %.3f), at %.6g GHz.", dish_phrase(dish).c_str(),
                  millimetres(dish.focal_length_m).c_str(), dish_f_over_d(dish), static_cast<double>(request.frequency_ghz));
    lines.push_back(line);
    if (!dish.offset) {
        std::snprintf(line, sizeof line, "  The focus lies %.1f mm behind the mouth, on the horn's axis.",
                      best.focus_behind_mouth_m * 1000);
        lines.push_back(line);
        std::snprintf(line, sizeof line, "  Aperture efficiency %.2f, dish gain %.1f dBi.", best.efficiency.aperture, gain);
        lines.push_back(line);
    } else {
        const DishEfficiency& e = best.efficiency;
        const OffsetFeedPlacement p = offset_feed_placement(dish, best.focus_behind_mouth_m);
        if (!dish.focal_length_from.empty()) {
            std::snprintf(line, sizeof line, "  The focal length is found from %s.", dish.focal_length_from.c_str());
            lines.push_back(line);
        }
        std::snprintf(line, sizeof line, "  The focus lies %.1f mm behind the mouth, on the horn's axis.",
                      best.focus_behind_mouth_m * 1000);
        lines.push_back(line);
        lines.push_back("  Where the feed goes, the dish upright (its long axis vertical, the arm below):");
        std::snprintf(line, sizeof line, "    the mouth %.1f mm from the top of the rim and %.1f mm from its bottom;",
                      p.mouth_to_top_m * 1000, p.mouth_to_bottom_m * 1000);
        lines.push_back(line);
        std::snprintf(line, sizeof line, "    its axis aimed at P, %.0f mm from the top of the rim down the middle of",
                      p.aim_from_top_surface_m * 1000);
        lines.push_back(line);
        std::snprintf(line, sizeof line, "    the dish (a tape on the surface; %.0f mm straight), at %.1f deg to the",
                      p.aim_from_top_straight_m * 1000, p.axis_to_rim_line_rad * 180 / std::numbers::pi);
        lines.push_back(line);
        lines.push_back("    straight edge from B to T (90 would be square to the rim).");
        lines.push_back("    Vertical polarisation: " + polarisation_phrase(conical, true) + ";");
        lines.push_back("    horizontal: " + polarisation_phrase(conical, false) + ".");
        lines.push_back("  Edge taper, with the space loss of each rim's own distance:");
        std::snprintf(line, sizeof line, "    vertical polarisation: top %.1f, bottom %.1f, sides %.1f dB;", e.edge_taper_top_v_db,
                      e.edge_taper_bottom_v_db, e.edge_taper_sides_v_db);
        lines.push_back(line);
        std::snprintf(line, sizeof line, "    horizontal: top %.1f, bottom %.1f, sides %.1f dB.", e.edge_taper_top_h_db,
                      e.edge_taper_bottom_h_db, e.edge_taper_sides_h_db);
        lines.push_back(line);
        std::snprintf(line, sizeof line, "  Aperture efficiency %.2f (cross-polar %.1f %%), dish gain %.1f dBi.", e.aperture,
                      e.cross_polar_power * 100, gain);
        lines.push_back(line);
        for (const std::string& l : offset_dish_measuring_lines(dish)) lines.push_back(l);
    }
    return lines;
}

DesignedFeed designed_feed_of(const FeedRequest& request, const FeedResult& result) {
    DesignedFeed feed;
    feed.result = result;
    const FeedEvaluation& best = feed.result.best;
    feed.conical = best.horn.kind == HornKind::conical;
    feed.dimensions = best.horn;
    AnalysisOptions options;
    options.metal = request.metal;
    if (!feed.conical) {
        // The band of the guide's row; no gain was asked for.
        options.limits = designed_horn_limits(HornInput{}, request.guide);
        options.limits.required_gain_db.reset();
    }
    feed.analysis = analyse_horn(feed.dimensions, options);

    const DishGeometry& dish = request.dish;
    feed.build_sheet = dish_feed_lines(request, best, feed.conical);
    feed.stem_prefix = dish_stem_prefix(dish) + horn_size(feed.dimensions) + "-";

    HornDesign& record = feed.record;
    record.horn_family = HornFamily::optimum_gain;
    apply_frequency_ghz(record.input, request.frequency_ghz);
    apply_gain_db(record.input, std::round(feed.analysis.gain_db * 10) / 10);
    char summary[160];
    const HornDimensions& d = feed.dimensions;
    if (feed.conical) {
        const double l = d.cone_apex_to_mouth_m, radius = d.mouth_diameter_m / 2, slant = std::sqrt(l * l + radius * radius);
        ConicalHorn cone;
        cone.aperture_diameter_m = store(d.mouth_diameter_m);
        cone.cone_slant_length_m = store(slant);
        cone.segment_angle_deg = store(360.0 * radius / slant);
        std::snprintf(summary, sizeof summary, "Feed horn: D = %.1f mm, the focus %.1f mm behind the mouth",
                      d.mouth_diameter_m * 1000, best.focus_behind_mouth_m * 1000);
        cone.summary_line = summary;
        fill_record(record, cone);
    } else {
        record.guide = request.guide;
        const double a = request.guide.wg_a_m, b = request.guide.wg_b_m, A = d.mouth_a_m, B = d.mouth_b_m,
                     L = d.axial_length_m;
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
    return feed;
}
