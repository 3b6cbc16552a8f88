#include "refinement/bounded_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace {

std::vector<double> clamped(std::vector<double> x, const SearchBox& box) {
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::clamp(x[i], box.low[i], box.high[i]);
    return x;
}

}  // namespace

SearchOutcome nelder_mead_maximum(const SearchFigure& figure, const std::vector<double>& start,
                                  const std::vector<double>& steps, const SearchBox& box, int max_evaluations,
                                  double figure_tolerance, double step_tolerance) {
    SearchOutcome out;
    const std::size_t n = start.size();
    out.best = clamped(start, box);
    out.best_figure = -std::numeric_limits<double>::infinity();
    std::map<std::vector<double>, double> seen;
    // The figure at a point, once; false when the search must end.
    auto at = [&](const std::vector<double>& raw, double& value) {
        const std::vector<double> x = clamped(raw, box);
        if (const auto known = seen.find(x); known != seen.end()) {
            value = known->second;
            return true;
        }
        if (out.evaluations >= max_evaluations) return false;
        const std::optional<double> f = figure(x);
        if (!f) {
            out.stopped = true;
            return false;
        }
        ++out.evaluations;
        value = std::isnan(*f) ? -std::numeric_limits<double>::infinity() : *f;
        seen[x] = value;
        if (value > out.best_figure) {
            out.best_figure = value;
            out.best = x;
        }
        return true;
    };
    struct Vertex {
        std::vector<double> x;
        double f = 0;
    };
    std::vector<Vertex> simplex(n + 1);
    simplex[0].x = out.best;
    if (!at(simplex[0].x, simplex[0].f)) return out;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<double> x = simplex[0].x;
        x[i] += steps[i];
        // A step that the box would cancel goes the other way.
        if (x[i] > box.high[i]) x[i] = simplex[0].x[i] - steps[i];
        simplex[i + 1].x = clamped(x, box);
        if (!at(simplex[i + 1].x, simplex[i + 1].f)) return out;
    }
    auto by_figure = [](const Vertex& a, const Vertex& b) { return a.f > b.f; };
    for (;;) {
        std::sort(simplex.begin(), simplex.end(), by_figure);
        // Converged: the figures close together and the simplex small.
        double size = 0;
        for (std::size_t k = 1; k <= n; ++k)
            for (std::size_t i = 0; i < n; ++i)
                size = std::max(size, std::fabs(simplex[k].x[i] - simplex[0].x[i]) / steps[i]);
        if (std::isfinite(simplex[n].f) && simplex[0].f - simplex[n].f < figure_tolerance && size < step_tolerance) break;
        std::vector<double> centroid(n, 0);
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t i = 0; i < n; ++i) centroid[i] += simplex[k].x[i] / static_cast<double>(n);
        auto along = [&](double t) {
            std::vector<double> x(n);
            for (std::size_t i = 0; i < n; ++i) x[i] = centroid[i] + t * (simplex[n].x[i] - centroid[i]);
            return clamped(x, box);
        };
        Vertex reflected{along(-1), 0};
        if (!at(reflected.x, reflected.f)) break;
        if (reflected.f > simplex[0].f) {
            Vertex expanded{along(-2), 0};
            if (!at(expanded.x, expanded.f)) break;
            simplex[n] = expanded.f > reflected.f ? expanded : reflected;
            continue;
        }
        if (reflected.f > simplex[n - 1].f) {
            simplex[n] = reflected;
            continue;
        }
        // A contraction, outside when the reflection beat the worst, inside otherwise.
        const bool outside = reflected.f > simplex[n].f;
        Vertex contracted{along(outside ? -0.5 : 0.5), 0};
        if (!at(contracted.x, contracted.f)) break;
        if (contracted.f > (outside ? reflected.f : simplex[n].f)) {
            simplex[n] = contracted;
            continue;
        }
        // Shrink towards the best vertex.
        bool more = true;
        for (std::size_t k = 1; k <= n && more; ++k) {
            for (std::size_t i = 0; i < n; ++i) simplex[k].x[i] = simplex[0].x[i] + 0.5 * (simplex[k].x[i] - simplex[0].x[i]);
            simplex[k].x = clamped(simplex[k].x, box);
            more = at(simplex[k].x, simplex[k].f);
        }
        if (!more) break;
    }
    return out;
}

RootOutcome secant_to_target(const std::function<std::optional<double>(double)>& figure, double target, double start,
                             double first_slope, double low, double high, int max_evaluations, double tolerance,
                             double step_tolerance) {
    RootOutcome out;
    out.best = std::clamp(start, low, high);
    double best_miss = std::numeric_limits<double>::infinity();
    auto at = [&](double x, double& value) {
        if (out.evaluations >= max_evaluations) return false;
        const std::optional<double> f = figure(x);
        if (!f) {
            out.stopped = true;
            return false;
        }
        ++out.evaluations;
        value = *f;
        if (std::isfinite(value) && std::fabs(value - target) < best_miss) {
            best_miss = std::fabs(value - target);
            out.best = x;
            out.best_figure = value;
        }
        return true;
    };
    double x0 = out.best, f0 = 0;
    if (!at(x0, f0)) return out;
    if (!std::isfinite(f0) || !(std::fabs(first_slope) > 0)) return out;
    if (std::fabs(f0 - target) <= tolerance) {
        out.reached = true;
        return out;
    }
    double x1 = std::clamp(x0 - (f0 - target) / first_slope, low, high), f1 = 0;
    if (x1 == x0 || !at(x1, f1) || !std::isfinite(f1)) return out;
    bool bracketed = (f0 - target) * (f1 - target) < 0;
    while (std::fabs(f1 - target) > tolerance) {
        const double slope = (f1 - f0) / (x1 - x0);
        if (!(std::fabs(slope) > 0) || !std::isfinite(slope)) break;
        double x2 = std::clamp(x1 - (f1 - target) / slope, low, high);
        if (std::fabs(x2 - x1) <= step_tolerance) break;
        double f2 = 0;
        if (!at(x2, f2) || !std::isfinite(f2)) break;
        if (bracketed) {
            // Keep the bracket [x0, x1] about the target: the new point
            // replaces the end on its own side.
            // The end kept has its miss halved (Illinois), so that it
            // moves too.
            if ((f2 - target) * (f1 - target) < 0) x0 = x1, f0 = f1;
            else f0 = target + (f0 - target) / 2;
            x1 = x2, f1 = f2;
        } else {
            bracketed = (f1 - target) * (f2 - target) < 0;
            x0 = x1, f0 = f1, x1 = x2, f1 = f2;
        }
    }
    out.reached = best_miss <= tolerance;
    return out;
}
