#include "analysis/beam_figures.h"

#include <cassert>
#include <cmath>
#include <numbers>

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
    const double to_rad = std::numbers::pi / 180.0;
    std::size_t count = 0;
    double sum_u = 0, sum_psi = 0;
    while (count < cut.phase_rad.size() && count * cut.step_deg <= fit_to_deg + 1e-9) {
        sum_u += 1 - std::cos(count * cut.step_deg * to_rad);
        sum_psi += cut.phase_rad[count];
        ++count;
    }
    if (count < 3) return std::nullopt;
    const double mean_u = sum_u / count, mean_psi = sum_psi / count;
    double covariance = 0, variance = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double u = 1 - std::cos(i * cut.step_deg * to_rad) - mean_u;
        covariance += u * (cut.phase_rad[i] - mean_psi);
        variance += u * u;
    }
    if (!(variance > 0)) return std::nullopt;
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
