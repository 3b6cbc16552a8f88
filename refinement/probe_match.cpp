#include "refinement/probe_match.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "refinement/bounded_search.h"

ProbeSearchBox probe_search_box(double wavelength_mm, double guide_wavelength_mm, double guide_height_mm) {
    ProbeSearchBox box;
    box.pin_low_mm = 0.1 * wavelength_mm;
    box.pin_high_mm = std::max(box.pin_low_mm, std::min(0.4 * wavelength_mm, guide_height_mm - 0.5));
    box.short_low_mm = 0.1 * guide_wavelength_mm;
    box.short_high_mm = 0.5 * guide_wavelength_mm;
    return box;
}

ProbeMatch match_probe(double rule_pin_mm, double rule_short_mm, const ProbeSearchBox& box, const ProbeRunner& run,
                       int max_runs) {
    ProbeMatch match;
    const double lowest = -std::numeric_limits<double>::infinity();
    const SearchFigure figure = [&](const std::vector<double>& x) -> std::optional<double> {
        const std::optional<ProbeTrial> trial = run(x[0], x[1]);
        if (!trial) return std::nullopt;
        match.trials.push_back(*trial);
        const ProbeTrial& t = match.trials.back();
        const double value = t.failure.empty() && std::isfinite(t.worst_return_loss_db) ? t.worst_return_loss_db : lowest;
        if (value > lowest &&
            (match.best < 0 || value > match.trials[static_cast<std::size_t>(match.best)].worst_return_loss_db))
            match.best = static_cast<int>(match.trials.size()) - 1;
        return value;
    };
    const std::vector<double> start = {std::clamp(rule_pin_mm, box.pin_low_mm, box.pin_high_mm),
                                       std::clamp(rule_short_mm, box.short_low_mm, box.short_high_mm)};
    // First steps of a tenth of each range: the match's optimum lies within
    // a few such steps of the rule's probe.
    const std::vector<double> steps = {(box.pin_high_mm - box.pin_low_mm) / 6, (box.short_high_mm - box.short_low_mm) / 6};
    const SearchOutcome outcome = nelder_mead_maximum(figure, start, steps, {{box.pin_low_mm, box.short_low_mm},
                                                                             {box.pin_high_mm, box.short_high_mm}},
                                                      max_runs, 0.1, 0.02);
    match.stopped = outcome.stopped;
    return match;
}
