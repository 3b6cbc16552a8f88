// The dish efficiencies of feed's fast figures for given horns, from
// aperture theory's cuts as feed integrates them and from the same cuts with
// each cut's angles scaled by the calibrated -10 dB width's correction c of
// its plane (the level at theta taken from aperture theory's at theta
// exp(-c)): for testing that scaling on full-wave far fields held out of
// the fit (scripts/feed_cut_scale runs it beside feed --far-field).
//
// Reads lines "KIND GHZ GUIDE_A GUIDE_B MOUTH_A MOUTH_B LENGTH C_E C_H" (mm;
// a cone's MOUTH_A the diameter, GUIDE_A the throat) and prints for each
// line and f/D the aperture efficiency unscaled and scaled.
//
// Usage: feed_cut_scale F/D... < horns

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/far_field_cut.h"
#include "analysis/horn_dimensions.h"
#include "dishfeed/dish_geometry.h"
#include "dishfeed/feed_search.h"

namespace {

// The cut widened by exp(log_ratio): its sample at theta is the cut's at
// theta exp(-log_ratio), level and phase linear between samples, the last
// sample's past the end.
FarFieldCut angle_scaled_cut(const FarFieldCut& cut, double log_ratio) {
    FarFieldCut out = cut;
    const std::size_t n = std::min(cut.level_db.size(), cut.phase_rad.size());
    if (n == 0 || !std::isfinite(log_ratio)) return out;
    const double shrink = std::exp(-log_ratio);
    for (std::size_t i = 0; i < n; ++i) {
        const double at = std::min(static_cast<double>(i) * shrink, static_cast<double>(n - 1));
        const std::size_t j = static_cast<std::size_t>(at), k = std::min(j + 1, n - 1);
        const double w = at - static_cast<double>(j);
        out.level_db[i] = (1 - w) * cut.level_db[j] + w * cut.level_db[k];
        out.phase_rad[i] = (1 - w) * cut.phase_rad[j] + w * cut.phase_rad[k];
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> ratios;
    for (int i = 1; i < argc; ++i) ratios.push_back(std::atof(argv[i]));
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string kind;
        double ghz, ga, gb, ma, mb, length, ce, ch;
        if (!(in >> kind >> ghz >> ga >> gb >> ma >> mb >> length >> ce >> ch)) continue;
        HornDimensions horn =
            kind == "conical"
                ? horn_from_measurement(ConicalMeasurement{ghz * 1e9, ma / 1000, ga / 1000, length / 1000})
                : horn_from_measurement(RectangularMeasurement{HornKind::pyramidal, ghz * 1e9, ga / 1000, gb / 1000,
                                                               ma / 1000, mb / 1000, length / 1000});
        CutOptions options;
        options.step_deg = 1.0;
        options.max_angle_deg = 180;
        const FarFieldCuts cuts = far_field_cuts(horn, options);
        const FarFieldCuts corrected{angle_scaled_cut(cuts.e_plane, ce), angle_scaled_cut(cuts.h_plane, ch)};
        const double lambda = 299.792458 / ghz / 1000;
        for (double r : ratios) {
            const DishGeometry dish = prime_focus_dish(20 * lambda, 20 * lambda * r);
            const FeedEvaluation plain = evaluate_feed_cuts(horn, cuts, dish);
            const FeedEvaluation fixed = evaluate_feed_cuts(horn, corrected, dish);
            std::printf("%g %.5f %.5f\n", r, plain.efficiency.aperture, fixed.efficiency.aperture);
        }
    }
    return 0;
}
