#include "dishfeed/dish_geometry.h"

#include <cmath>
#include <cstdio>
#include <numbers>

DishGeometry prime_focus_dish(double diameter_m, double focal_length_m) {
    DishGeometry d;
    d.aperture_diameter_m = diameter_m;
    d.focal_length_m = focal_length_m;
    if (!(diameter_m > 0 && focal_length_m > 0)) {
        d.failure = "the dish needs a diameter and a focal length above zero";
        return d;
    }
    d.edge_half_angle_rad = 2 * std::atan(diameter_m / (4 * focal_length_m));
    const double ratio = focal_length_m / diameter_m;
    if (!(ratio >= min_f_over_d && ratio <= max_f_over_d)) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "its f/D, %.3g, is outside the 0.2 to 1.5 of real dishes (a rim half-angle of %.1f degrees): "
                      "the focal length is the distance from the dish's centre to its focus, as a length "
                      "(240 mm for a 600 mm dish of f/D 0.4)",
                      ratio, d.edge_half_angle_rad * 180 / std::numbers::pi);
        d.failure = text;
    }
    return d;
}

DishGeometry offset_dish(double rim_length_m, double rim_width_m, double focal_length_m) {
    DishGeometry d;
    d.offset = true;
    d.aperture_diameter_m = rim_width_m;
    d.focal_length_m = focal_length_m;
    d.rim_length_m = rim_length_m;
    if (!(rim_width_m > 0 && focal_length_m > 0)) {
        d.failure = "the dish needs a rim and a focal length above zero";
        return d;
    }
    if (!(rim_length_m > rim_width_m)) {
        d.failure = "an offset dish's rim is longer along the offset than across (a round rim is a prime-focus dish)";
        return d;
    }
    const double a = rim_width_m / 2, f = focal_length_m;
    d.offset_m = 2 * f * std::sqrt(rim_length_m * rim_length_m - rim_width_m * rim_width_m) / rim_width_m;
    if (d.offset_m - a < 0) {
        d.failure = "the rim's lower edge would cross the parent's axis: the dish is not an offset dish of this focal length";
        return d;
    }
    d.lower_edge_rad = 2 * std::atan((d.offset_m - a) / (2 * f));
    d.upper_edge_rad = 2 * std::atan((d.offset_m + a) / (2 * f));
    d.feed_tilt_rad = (d.upper_edge_rad + d.lower_edge_rad) / 2;
    d.edge_half_angle_rad = (d.upper_edge_rad - d.lower_edge_rad) / 2;
    const double ratio = equivalent_f_over_d(d.edge_half_angle_rad);
    if (!(ratio >= min_f_over_d && ratio <= max_f_over_d)) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "the rim is seen through %.2f degrees from the focus, as by a prime-focus dish of f/D %.3g, "
                      "outside the 0.2 to 1.5 of real dishes: the focal length is that of the parent paraboloid, as a "
                      "length (450 mm for a 600 x 550 mm TV dish)",
                      2 * d.edge_half_angle_rad * 180 / std::numbers::pi, ratio);
        d.failure = text;
    }
    return d;
}

std::string dish_size_failure(const DishGeometry& dish, double frequency_hz) {
    const double across = dish.aperture_diameter_m * frequency_hz / 299792458.0;
    if (across >= 2) return {};
    char text[200];
    std::snprintf(text, sizeof text, "a dish %.3g wavelengths across gathers next to nothing: a dish to feed is 2 or more "
                                     "(10 or more for its figures to hold)", across);
    return text;
}

double equivalent_f_over_d(double edge_half_angle_rad) { return 1 / (4 * std::tan(edge_half_angle_rad / 2)); }

double dish_gain_db(const DishGeometry& dish, double aperture_efficiency, double wavelength_m) {
    const double ratio = std::numbers::pi * dish.aperture_diameter_m / wavelength_m;
    return 10 * std::log10(aperture_efficiency * ratio * ratio);
}
