#include "assessment/designed_feed.h"

#include <cmath>
#include <cstdio>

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
    const double lambda = wavelength_m(feed.dimensions);
    const double gain = dish_gain_db(dish, best.efficiency.aperture, lambda);
    char line[220];
    feed.build_sheet.push_back("");
    feed.build_sheet.push_back("DISH FEED");
    std::snprintf(line, sizeof line, "  For %s, focal length %s mm (f/D %.3f), at %.6g GHz.", dish_phrase(dish).c_str(),
                  millimetres(dish.focal_length_m).c_str(), dish_f_over_d(dish), static_cast<double>(request.frequency_ghz));
    feed.build_sheet.push_back(line);
    std::snprintf(line, sizeof line, "  The focus lies %.1f mm behind the mouth, on the horn's axis%s.",
                  best.focus_behind_mouth_m * 1000, dish.offset ? ", aimed at the middle of the rim" : "");
    feed.build_sheet.push_back(line);
    std::snprintf(line, sizeof line, "  Aperture efficiency %.2f, dish gain %.1f dBi.", best.efficiency.aperture, gain);
    feed.build_sheet.push_back(line);
    feed.stem_prefix = (dish.offset ? "feed-offset-" + millimetres(dish.rim_length_m) + "x" +
                                          millimetres(dish.aperture_diameter_m) + "mm-F" +
                                          millimetres(dish.focal_length_m) + "mm-"
                                    : "feed-D" + millimetres(dish.aperture_diameter_m) + "mm-F" +
                                          millimetres(dish.focal_length_m) + "mm-") +
                       horn_size(feed.dimensions) + "-";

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
