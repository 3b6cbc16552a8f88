#include "dishfeed/dish_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

template <typename... Values>
std::string sentence(const char* pattern, Values... values) {
    char text[400];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

}  // namespace

// The distance from the focus to the paraboloid at theta off its axis:
// 2F / (1 + cos theta) (Balanis, Antenna Theory, section 15.4).
double nearest_rim_m(const DishGeometry& dish) {
    const double f = dish.focal_length_m;
    const double theta = dish.offset ? dish.lower_edge_rad : dish.edge_half_angle_rad;
    return 2 * f / (1 + std::cos(theta));
}

std::vector<HornCheck> dish_checks(const DishGeometry& dish, const FeedEvaluation& feed) {
    std::vector<HornCheck> checks;
    const HornDimensions& h = feed.horn;
    const double lambda = wavelength_m(h), f = dish.focal_length_m, mm = 1000;
    if (!dish.offset) {
        const double depth = dish.aperture_diameter_m * dish.aperture_diameter_m / (16 * f);
        if (f < depth)
            checks.push_back({"focus_inside_dish",
                              sentence("The focal length, %.0f mm, is shorter than the dish's depth, %.0f mm: the rim lies "
                                       "%.0f degrees off the feed's axis, more than a horn illuminates evenly.",
                                       f * mm, depth * mm, dish.edge_half_angle_rad * 180 / std::numbers::pi)});
    }
    const double across = dish.aperture_diameter_m / lambda;
    if (across < 10)
        checks.push_back({"dish_too_small",
                          sentence("The dish is %.1f wavelengths across, under the 10 or so that its efficiency by "
                                   "geometrical optics needs: expect less than it says.",
                                   across)});
    if (h.axial_length_m > f)
        checks.push_back({"horn_longer_than_focus",
                          sentence("The horn, %.0f mm long, is longer than the dish's focal length, %.0f mm.",
                                   h.axial_length_m * mm, f * mm)});
    const double side = h.kind == HornKind::conical ? h.mouth_diameter_m : std::max(h.mouth_a_m, h.mouth_b_m);
    const double far = 2 * side * side / lambda, rim = nearest_rim_m(dish);
    if (rim < far)
        checks.push_back({"rim_in_near_field",
                          sentence("The rim, %.0f mm from the focus, lies inside the horn's far-field distance "
                                   "2D^2/lambda, %.0f mm: the efficiency, %.3f, from its far field is optimistic.",
                                   rim * mm, far * mm, feed.efficiency.aperture)});
    if (!(feed.efficiency.aperture >= 0.4))
        checks.push_back({"dish_efficiency_low",
                          sentence("The dish's aperture efficiency, %.3f, is under 0.4, where a matched feed gives 0.55 "
                                   "to 0.75.",
                                   feed.efficiency.aperture)});
    return checks;
}
