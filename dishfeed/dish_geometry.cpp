#include "dishfeed/dish_geometry.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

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
        d.f_over_d_outside = true;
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
        d.f_over_d_outside = true;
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

namespace {

constexpr double degrees = 180 / std::numbers::pi;

std::string millimetres(double metres) {
    char text[40];
    std::snprintf(text, sizeof text, "%.1f", metres * 1000);
    return text;
}

// The offset dish of the solved focal length, or none: its own failure, or
// an equivalent f/D beyond what a horn feeds (the measurements, most
// likely, in another unit than the rest).
DishGeometry solved_offset_dish(double l, double w, double f, const std::string& from, const std::string& which) {
    DishGeometry d = offset_dish(l, w, f);
    d.focal_length_from = from;
    if (!d.failure.empty() && !d.f_over_d_outside) {
        d.failure = which + " a focal length of " + millimetres(f) + " mm: " + d.failure;
        return d;
    }
    // An f/D beyond what dishes have is the measurements' fault here.
    if (d.f_over_d_outside) {
        const double ratio = equivalent_f_over_d(d.edge_half_angle_rad);
        char text[300];
        std::snprintf(text, sizeof text,
                      "%s a focal length of %.0f mm, a rim half-angle at the feed of %.1f degrees (an equivalent "
                      "f/D of %.2f) beyond the 0.2 to 1.5 of real dishes: measure again, all in one unit",
                      which.c_str(), f * 1000, d.edge_half_angle_rad * degrees, ratio);
        d.failure = text;
    }
    return d;
}

bool rim_given(double l, double w) { return w > 0 && l > w; }

// No offset dish, and why.
DishGeometry refused_offset(std::string why) {
    DishGeometry d;
    d.offset = true;
    d.failure = std::move(why);
    return d;
}

}  // namespace

DishGeometry offset_dish_from_distances(double l, double w, double to_top, double to_bottom) {
    if (!rim_given(l, w) || !(to_top > 0 && to_bottom > 0)) {
        DishGeometry d = offset_dish(l, w, 1);
        if (d.failure.empty() || d.f_over_d_outside) {
            d.failure = "the distances to the rim need to be above zero";
            d.f_over_d_outside = false;
        }
        return d;
    }
    const double a = w / 2, rise = std::sqrt(l * l - w * w), difference = to_top - to_bottom, sum = to_top + to_bottom;
    char text[400];
    if (difference <= 0) {
        std::snprintf(text, sizeof text,
                      "the top of an offset dish's rim lies farther from the focus than its bottom (by %s mm for this "
                      "rim), not nearer: the two distances are swapped?",
                      millimetres(rise).c_str());
        return refused_offset(text);
    }
    if (std::fabs(difference - rise) > 0.04 * l) {
        std::snprintf(text, sizeof text,
                      "the distances differ by %s mm, but a rim of %.0f x %.0f mm puts its top %s mm farther from the "
                      "focus than its bottom (a paraboloid's points lie as far from its focus as from a plane): "
                      "measure the rim and the two distances again, from the middle of the LNB's mouth to the rim's "
                      "edge on its long axis",
                      millimetres(difference).c_str(), l * 1000, w * 1000, millimetres(rise).c_str());
        return refused_offset(text);
    }
    if (!(sum > l)) {
        return refused_offset("the two distances add up to no more than the rim's length: the focus cannot lie off the rim");
    }
    const double f = (sum + std::sqrt(sum * sum - l * l)) / (4 + rise * rise / (a * a));
    return solved_offset_dish(l, w, f, "the distances to the rim", "the distances to the rim give");
}

DishGeometry offset_dish_from_depth(double l, double w, double depth) {
    if (!rim_given(l, w) || !(depth > 0)) {
        DishGeometry d = offset_dish(l, w, 1);
        if (d.failure.empty() || d.f_over_d_outside) {
            d.failure = "the depth needs to be above zero";
            d.f_over_d_outside = false;
        }
        return d;
    }
    const double a = w / 2, s = std::sqrt(l * l - w * w) / w, c = w / l;
    // The deepest offset dish of the rim: its lower edge on the parent's axis, h = a.
    const double deepest = offset_dish_measures(offset_dish(l, w, a * a / (s * w))).depth_m;
    const double f = c * (a * a - s * s * c * c * depth * depth) / (4 * depth);
    if (depth > deepest || !(f > 0)) {
        char text[300];
        std::snprintf(text, sizeof text,
                      "a depth of %s mm is deeper than an offset dish of a %.0f x %.0f mm rim can be (%s mm, with the "
                      "parent's axis through the rim's bottom): measure perpendicular to a straight edge laid across "
                      "the rim from top to bottom, at its middle",
                      millimetres(depth).c_str(), l * 1000, w * 1000, millimetres(deepest).c_str());
        return refused_offset(text);
    }
    return solved_offset_dish(l, w, f, "the depth", "the depth gives");
}

OffsetDishMeasures offset_dish_measures(const DishGeometry& d) {
    OffsetDishMeasures m;
    const double f = d.focal_length_m, a = d.aperture_diameter_m / 2, h = d.offset_m;
    if (!(f > 0)) return m;
    m.focus_to_top_m = f + (h + a) * (h + a) / (4 * f);
    m.focus_to_bottom_m = f + (h - a) * (h - a) / (4 * f);
    const double s = h / (2 * f), c = 1 / std::sqrt(1 + s * s);
    m.depth_m = 2 * a * a / (4 * f / c + std::sqrt(16 * f * f / (c * c) + 4 * s * s * c * c * a * a));
    return m;
}

OffsetFeedPlacement offset_feed_placement(const DishGeometry& d, double behind) {
    OffsetFeedPlacement p;
    const double f = d.focal_length_m, a = d.aperture_diameter_m / 2, h = d.offset_m, tilt = d.feed_tilt_rad;
    if (!(f > 0)) return p;
    // The parent's vertex at the origin, its axis z, the focus at z = F,
    // the offset along +x; the horn looks from the focus down at the dish.
    const double top_x = h + a, top_z = top_x * top_x / (4 * f), bottom_x = h - a, bottom_z = bottom_x * bottom_x / (4 * f);
    const double mouth_x = behind * std::sin(tilt), mouth_z = f - behind * std::cos(tilt);
    p.mouth_to_top_m = std::hypot(top_x - mouth_x, top_z - mouth_z);
    p.mouth_to_bottom_m = std::hypot(bottom_x - mouth_x, bottom_z - mouth_z);
    // The axis meets the paraboloid at rho = 2 F tan(tilt / 2); the arc of
    // z = x^2 / 4F is F (v sqrt(1 + v^2) + asinh v), v = x / 2F.
    const double aim_x = 2 * f * std::tan(tilt / 2), aim_z = aim_x * aim_x / (4 * f);
    auto arc = [&](double x) {
        const double v = x / (2 * f);
        return f * (v * std::sqrt(1 + v * v) + std::asinh(v));
    };
    p.aim_from_top_surface_m = arc(top_x) - arc(aim_x);
    p.aim_from_top_straight_m = std::hypot(top_x - aim_x, top_z - aim_z);
    const double lx = top_x - bottom_x, lz = top_z - bottom_z, length = std::hypot(lx, lz);
    p.axis_to_rim_line_rad = std::acos((std::sin(tilt) * lx - std::cos(tilt) * lz) / length);
    return p;
}
