#include "dishfeed/feed_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "analysis/beam_figures.h"
#include "analysis/far_field_cut.h"
#include "analysis/horn_analysis.h"
#include "analysis/horn_checks.h"
#include "dishfeed/revolved_feed.h"
#include "workshop/conical_throat.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double step_deg = 1.0;

std::vector<std::complex<double>> complex_cut(const FarFieldCut& cut) {
    std::vector<std::complex<double>> out;
    for (std::size_t i = 0; i < cut.level_db.size(); ++i)
        out.push_back(std::polar(std::pow(10.0, cut.level_db[i] / 20), cut.phase_rad[i]));
    return out;
}

// The most of f over [low, high] by golden sections (f unimodal enough over
// a wavelength or two of focus positions).
double golden_maximum(double low, double high, const std::function<double(double)>& f) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = low, b = high, x1 = b - g * (b - a), x2 = a + g * (b - a), f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40; ++i) {
        if (f1 < f2) {
            a = x1, x1 = x2, f1 = f2, x2 = a + g * (b - a), f2 = f(x2);
        } else {
            b = x2, x2 = x1, f2 = f1, x1 = b - g * (b - a), f1 = f(x1);
        }
    }
    return (a + b) / 2;
}

HornDimensions pyramid(const FeedSearch& s, double a_m, double b_m, double length_m) {
    return horn_from_measurement(
        RectangularMeasurement{HornKind::pyramidal, s.frequency_hz, s.waveguide_a_m, s.waveguide_b_m, a_m, b_m, length_m});
}

HornDimensions cone(const FeedSearch& s, double diameter_m, double length_m) {
    const double throat = static_cast<double>(circular_throat(s.frequency_hz / 1e9).diameter_mm) / 1000;
    return horn_from_measurement(ConicalMeasurement{s.frequency_hz, diameter_m, throat, length_m});
}

}  // namespace

FeedEvaluation evaluate_feed(const HornDimensions& horn, const DishGeometry& dish, const OffsetDishModel* model) {
    if (!horn_exists(horn)) {
        FeedEvaluation e;
        e.horn = horn;
        return e;
    }
    CutOptions options;
    options.step_deg = step_deg;
    options.max_angle_deg = 180;
    return evaluate_feed_cuts(horn, far_field_cuts(horn, options), dish, model);
}

FeedEvaluation evaluate_feed_cuts(const HornDimensions& horn, const FarFieldCuts& cuts, const DishGeometry& dish,
                                  const OffsetDishModel* model) {
    FeedEvaluation e;
    e.horn = horn;
    if (!horn_exists(horn) || cuts.e_plane.level_db.size() < 2 || cuts.h_plane.level_db.size() != cuts.e_plane.level_db.size())
        return e;
    const double lambda = wavelength_m(horn);
    e.pattern.step_rad = cuts.e_plane.step_deg * pi / 180;
    e.pattern.e_plane = complex_cut(cuts.e_plane);
    e.pattern.h_plane = complex_cut(cuts.h_plane);
    const double edge_deg = dish.edge_half_angle_rad * 180 / pi;
    e.phase_centre_e_m = phase_centre_behind_mouth_m(cuts.e_plane, lambda, edge_deg).value_or(0);
    e.phase_centre_h_m = phase_centre_behind_mouth_m(cuts.h_plane, lambda, edge_deg).value_or(0);
    // The feed's mouth blocks a prime-focus dish: the disc of the mouth's area.
    if (!dish.offset) {
        const double area = horn.kind == HornKind::conical ? pi * horn.mouth_diameter_m * horn.mouth_diameter_m / 4
                                                           : horn.mouth_a_m * horn.mouth_b_m;
        e.blocked_half_angle_rad = 2 * std::atan(std::sqrt(area / pi) / (2 * dish.focal_length_m));
    }
    const double low = std::min(e.phase_centre_e_m, e.phase_centre_h_m) - lambda / 2;
    const double high = std::max(e.phase_centre_e_m, e.phase_centre_h_m) + lambda / 2;
    if (dish.offset) {
        // The offset dish by its own integral, its weights found once for
        // the dish where the caller gives them.
        OffsetDishModel own;
        if (!model || model->step_rad != e.pattern.step_rad || model->samples != e.pattern.e_plane.size()) {
            own = offset_dish_model(dish, e.pattern.step_rad, e.pattern.e_plane.size());
            model = &own;
        }
        e.focus_behind_mouth_m = golden_maximum(
            low, high, [&](double d) { return offset_aperture_efficiency(e.pattern, *model, -d, lambda); });
        e.efficiency = offset_dish_efficiency(shifted(e.pattern, -e.focus_behind_mouth_m, lambda), *model);
        return e;
    }
    auto at_focus = [&](double behind) {
        return dish_efficiency(shifted(e.pattern, -behind, lambda), dish.edge_half_angle_rad, e.blocked_half_angle_rad);
    };
    e.focus_behind_mouth_m = golden_maximum(low, high, [&](double d) { return at_focus(d).aperture; });
    e.efficiency = at_focus(e.focus_behind_mouth_m);
    return e;
}

HornDimensions feed_search_horn(const FeedSearch& search, const std::vector<double>& x) {
    if (search.revolved != RevolvedFeed::none) return revolved_feed_horn(search.revolved, search.frequency_hz, x);
    return search.kind == HornKind::conical ? cone(search, x.at(0), x.at(1)) : pyramid(search, x.at(0), x.at(1), x.at(2));
}

FeedSearchRange feed_search_range(const FeedSearch& s) {
    const double lambda = 299792458.0 / s.frequency_hz;
    const double longest = s.max_length_m > 0 ? std::clamp(s.max_length_m / lambda, 0.2, 8.0) : 8.0;
    if (s.revolved != RevolvedFeed::none) {
        const RevolvedFeedRange r = revolved_feed_range(s.revolved);
        return {r.low, r.high};
    }
    if (s.kind == HornKind::conical) {
        const double throat = static_cast<double>(circular_throat(s.frequency_hz / 1e9).diameter_mm) / 1000 / lambda;
        return {{throat * 1.02, 0.1}, {5.0, longest}};
    }
    return {{s.waveguide_a_m / lambda * 1.02, s.waveguide_b_m / lambda * 1.02, 0.1}, {5.0, 5.0, longest}};
}

std::vector<double> feed_search_dimensions(const HornDimensions& horn) {
    if (horn.revolved != RevolvedFeed::none) return revolved_feed_dimensions(horn);
    if (horn.kind == HornKind::conical) return {horn.mouth_diameter_m, horn.axial_length_m};
    return {horn.mouth_a_m, horn.mouth_b_m, horn.axial_length_m};
}

FeedResult best_feed(const FeedSearch& s) {
    FeedResult result;
    const double lambda = 299792458.0 / s.frequency_hz;
    const bool conical = s.kind == HornKind::conical;
    // The free dimensions in wavelengths, with their ranges.
    std::vector<std::array<double, 2>> range;
    const FeedSearchRange box = feed_search_range(s);
    for (std::size_t i = 0; i < box.low.size(); ++i) range.push_back({{box.low[i], box.high[i]}});
    auto horn_at = [&](const std::vector<double>& x) {
        return conical ? cone(s, x[0] * lambda, x[1] * lambda) : pyramid(s, x[0] * lambda, x[1] * lambda, x[2] * lambda);
    };
    // The offset dish's weights, once for the search.
    const OffsetDishModel model =
        s.dish.offset ? offset_dish_model(s.dish, step_deg * pi / 180, static_cast<std::size_t>(180 / step_deg) + 1) : OffsetDishModel{};
    const OffsetDishModel* weights = s.dish.offset ? &model : nullptr;
    std::vector<double> best_x;
    double best = -1;
    auto try_at = [&](const std::vector<double>& x) {
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i] < range[i][0] || x[i] > range[i][1]) return -1.0;
        // Only horns whose figures the reference library vouches for: past
        // its span a flare that opens almost flat has aperture-theory
        // patterns of no physical meaning (a beam that peaks off the axis,
        // an efficiency no horn gives), and the search would find them.
        const HornDimensions horn = horn_at(x);
        if (!within_reference_library(horn)) return -1.0;
        ++result.evaluated;
        const FeedEvaluation e = evaluate_feed(horn, s.dish, weights);
        if (e.efficiency.aperture > best) {
            best = e.efficiency.aperture;
            best_x = x;
            result.best = e;
        }
        return e.efficiency.aperture;
    };
    // 1. The coarse grid.
    const int per_axis = conical ? 12 : 7;
    std::vector<double> x(range.size());
    std::function<void(std::size_t)> grid = [&](std::size_t axis) {
        if (axis == range.size()) {
            try_at(x);
            return;
        }
        for (int i = 0; i < per_axis; ++i) {
            x[axis] = range[axis][0] + (range[axis][1] - range[axis][0]) * (i + 0.5) / per_axis;
            grid(axis + 1);
        }
    };
    grid(0);
    if (best_x.empty()) return result;
    // 2. The pattern search: a step along each axis either way while it
    //    gains, the steps halved when none does.
    std::vector<double> steps;
    for (const auto& r : range) steps.push_back((r[1] - r[0]) / per_axis / 2);
    while (*std::max_element(steps.begin(), steps.end()) > 1e-3) {
        bool moved = false;
        for (std::size_t axis = 0; axis < range.size(); ++axis)
            for (double sign : {1.0, -1.0}) {
                std::vector<double> trial = best_x;
                trial[axis] += sign * steps[axis];
                const double before = best;
                try_at(trial);
                if (best > before) moved = true;
            }
        if (!moved)
            for (double& step : steps) step /= 2;
    }
    // 3. The shortest horn that gives within 0.01 dB of the best: past a
    //    few wavelengths a flare that has almost stopped opening gains
    //    nothing but length.
    const std::size_t length_axis = range.size() - 1;
    const double target = best * std::pow(10.0, -0.01 / 10);
    std::vector<double> shorter = best_x;
    FeedEvaluation kept = result.best;
    for (double l = best_x[length_axis] - 0.05; l >= range[length_axis][0]; l -= 0.05) {
        shorter[length_axis] = l;
        const HornDimensions horn = horn_at(shorter);
        if (!within_reference_library(horn)) break;
        ++result.evaluated;
        const FeedEvaluation e = evaluate_feed(horn, s.dish, weights);
        if (e.efficiency.aperture < target) break;
        kept = e;
    }
    result.best = kept;
    // The limit binds when the search's best (before it was shortened) lies on it.
    result.length_limited = range[length_axis][1] < 8.0 && best_x[length_axis] >= 0.99 * range[length_axis][1];
    return result;
}
