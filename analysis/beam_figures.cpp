#include "analysis/beam_figures.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

std::size_t peak_index(const FarFieldCut& cut) {
    std::size_t peak = 0;
    for (std::size_t i = 1; i < cut.level_db.size(); ++i)
        if (cut.level_db[i] > cut.level_db[peak]) peak = i;
    return peak;
}

}  // namespace

std::optional<double> beamwidth_deg(const FarFieldCut& cut, double level_db) {
    assert(level_db < 0);
    const auto& level = cut.level_db;
    for (std::size_t i = peak_index(cut) + 1; i < level.size(); ++i) {
        if (level[i] < level_db) {
            const double fraction = (level_db - level[i - 1]) / (level[i] - level[i - 1]);
            return 2 * cut.step_deg * (static_cast<double>(i - 1) + fraction);
        }
    }
    return std::nullopt;
}

std::optional<double> first_side_lobe_db(const FarFieldCut& cut) {
    const auto& level = cut.level_db;
    std::size_t i = peak_index(cut) + 1;
    while (i + 1 < level.size() && !(level[i] <= level[i - 1] && level[i] < level[i + 1])) ++i;
    for (++i; i + 1 < level.size(); ++i) {
        if (level[i] >= level[i - 1] && level[i] > level[i + 1]) {
            const double before = level[i - 1], at = level[i], after = level[i + 1];
            const double curvature = before - 2 * at + after;  // negative at a maximum
            const double top = at - (after - before) * (after - before) / (8 * curvature);
            return level[peak_index(cut)] - top;
        }
    }
    return std::nullopt;
}

std::optional<double> phase_centre_behind_mouth_m(const FarFieldCut& cut, double wavelength_m, double fit_to_deg) {
    assert(wavelength_m > 0);
    // 1. The samples from 0 to fit_to_deg, and the phase at fit_to_deg itself
    //    by linear interpolation, so that the fitted range does not move with
    //    the step.
    std::vector<double> angle_deg, phase;
    for (std::size_t i = 0; i < cut.phase_rad.size() && i * cut.step_deg <= fit_to_deg + 1e-9; ++i) {
        angle_deg.push_back(i * cut.step_deg);
        phase.push_back(cut.phase_rad[i]);
    }
    const std::size_t next = angle_deg.size();
    if (next > 0 && next < cut.phase_rad.size() && fit_to_deg > angle_deg.back() + 1e-9) {
        const double fraction = (fit_to_deg - angle_deg.back()) / cut.step_deg;
        angle_deg.push_back(fit_to_deg);
        phase.push_back(phase.back() + fraction * (cut.phase_rad[next] - phase.back()));
    }
    const std::size_t count = angle_deg.size();
    if (count < 3) return std::nullopt;
    // 2. Least squares with trapezoidal weights: the fit over the continuous
    //    range, not over the samples' count.
    std::vector<double> u(count), weight(count);
    double total = 0, mean_u = 0, mean_psi = 0;
    for (std::size_t i = 0; i < count; ++i) {
        u[i] = 1 - std::cos(angle_deg[i] * std::numbers::pi / 180.0);
        const double left = i > 0 ? angle_deg[i] - angle_deg[i - 1] : 0.0;
        const double right = i + 1 < count ? angle_deg[i + 1] - angle_deg[i] : 0.0;
        weight[i] = (left + right) / 2;
        total += weight[i];
        mean_u += weight[i] * u[i];
        mean_psi += weight[i] * phase[i];
    }
    mean_u /= total;
    mean_psi /= total;
    double covariance = 0, variance = 0;
    for (std::size_t i = 0; i < count; ++i) {
        covariance += weight[i] * (u[i] - mean_u) * (phase[i] - mean_psi);
        variance += weight[i] * (u[i] - mean_u) * (u[i] - mean_u);
    }
    if (!(variance > 0)) return std::nullopt;
    // 3. psi = constant + k d (1 - cos theta).
    const double k = 2 * std::numbers::pi / wavelength_m;
    return covariance / variance / k;
}

BeamFigures beam_figures(const FarFieldCut& cut, double wavelength_m) {
    BeamFigures figures;
    figures.beamwidth_3db_deg = beamwidth_deg(cut, half_power_db);
    figures.beamwidth_10db_deg = beamwidth_deg(cut, -10.0);
    figures.first_side_lobe_db = first_side_lobe_db(cut);
    const double fit_to_deg = figures.beamwidth_10db_deg ? *figures.beamwidth_10db_deg / 2
                                                         : cut.step_deg * static_cast<double>(cut.level_db.size() - 1);
    figures.phase_centre_behind_mouth_m = phase_centre_behind_mouth_m(cut, wavelength_m, fit_to_deg);
    return figures;
}
