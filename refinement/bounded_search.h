#pragma once
// Searches of a few free dimensions on a budget of costly evaluations (a
// full-wave run each), plain functions over the figure's function.

#include <functional>
#include <optional>
#include <vector>

// A figure at a point; none ends the search at once (the user stopped it).
// A point that cannot be evaluated (a run that failed) is -infinity.
using SearchFigure = std::function<std::optional<double>(const std::vector<double>&)>;

struct SearchBox {
    std::vector<double> low, high;  // the bounds of each dimension
};

struct SearchOutcome {
    std::vector<double> best;    // the best point found (the start when nothing beats it)
    double best_figure = 0;
    int evaluations = 0;
    bool stopped = false;        // the figure's function ended it
};

// The largest figure by the simplex method of Nelder and Mead ("A simplex
// method for function minimization", Computer Journal 7, 1965), with the
// standard coefficients (reflection 1, expansion 2, contraction 1/2, shrink
// 1/2; Lagarias, Reeds, Wright and Wright, SIAM J. Optim. 9, 1998), every
// trial point held inside the box. It starts at `start` with a simplex of
// `steps` along each axis, evaluates the start first, and ends after at most
// `max_evaluations` figures, or once the simplex's figures differ by less
// than `figure_tolerance` and its sides are below `step_tolerance` of the
// first steps. A point already evaluated is not evaluated again.
SearchOutcome nelder_mead_maximum(const SearchFigure& figure, const std::vector<double>& start,
                                  const std::vector<double>& steps, const SearchBox& box, int max_evaluations,
                                  double figure_tolerance, double step_tolerance = 0.05);

// The parameter at which a figure that grows or falls with it reaches the
// target, by the secant method from `start`, the first step taken with the
// slope `first_slope` (the figure's rate with the parameter by a cheaper
// estimate), each step held inside [low, high] and the bracket of the
// target kept once it is found (regula falsi, Illinois form: Dowell and
// Jarratt, BIT 11, 1971). Ends after at most `max_evaluations` figures,
// when the figure is within `tolerance` of the target, or when a step
// would move the parameter by less than `step_tolerance` (a figure with
// noise, as a staircased mesh gives, has no closer answer); `best` is the
// point nearest the target.
struct RootOutcome {
    double best = 0;
    double best_figure = 0;
    int evaluations = 0;
    bool stopped = false;
    bool reached = false;  // within the tolerance
};
RootOutcome secant_to_target(const std::function<std::optional<double>(double)>& figure, double target, double start,
                             double first_slope, double low, double high, int max_evaluations, double tolerance,
                             double step_tolerance = 0);
