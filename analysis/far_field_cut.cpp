#include "analysis/far_field_cut.h"

#include "analysis/aperture_fields.h"
#include "analysis/bessel_j01.h"

#include <cassert>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double floor_db = -400.0;

using Field = std::vector<std::complex<double>>;

double angle_rad(const CutOptions& options, std::size_t i) { return i * options.step_deg * pi / 180.0; }

std::size_t sample_count(const CutOptions& options) {
    return static_cast<std::size_t>(std::floor(options.max_angle_deg / options.step_deg + 1e-9)) + 1;
}

double obliquity(const CutOptions& options, double theta) {
    return options.obliquity ? (1.0 + std::cos(theta)) / 2 : 1.0;
}

// Levels relative to the largest sample and the phase unwrapped along the cut.
FarFieldCut cut_from_field(const Field& field, double step_deg) {
    FarFieldCut cut;
    cut.step_deg = step_deg;
    double peak = 0;
    for (const auto& value : field) peak = std::fmax(peak, std::abs(value));
    double previous = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const double magnitude = std::abs(field[i]);
        cut.level_db.push_back(magnitude > 0 && peak > 0 ? std::fmax(floor_db, 20 * std::log10(magnitude / peak))
                                                         : floor_db);
        double phase = std::arg(field[i]);
        if (i > 0) phase = previous + std::remainder(phase - previous, 2 * pi);
        cut.phase_rad.push_back(phase);
        previous = phase;
    }
    return cut;
}

FarFieldCuts rectangular_cuts(const HornDimensions& horn, const CutOptions& options) {
    const double lambda = wavelength_m(horn);
    const double k = 2 * pi / lambda;
    const double beta_max = k * std::sin(std::fmin(options.max_angle_deg, 90.0) * pi / 180.0);
    const auto e_samples = line_source_samples(LineTaper::uniform, horn.mouth_b_m, horn.apex_to_mouth_e_m, lambda,
                                               beta_max, options.panel_factor);
    const auto h_samples = line_source_samples(LineTaper::cosine, horn.mouth_a_m, horn.apex_to_mouth_h_m, lambda,
                                               beta_max, options.panel_factor);
    const std::size_t count = sample_count(options);
    Field e_field(count), h_field(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double theta = angle_rad(options, i);
        const double beta = k * std::sin(theta);
        const double factor = obliquity(options, theta);
        e_field[i] = factor * line_source_integral(e_samples, beta);
        h_field[i] = factor * line_source_integral(h_samples, beta);
    }
    return {cut_from_field(e_field, options.step_deg), cut_from_field(h_field, options.step_deg)};
}

FarFieldCuts conical_cuts(const HornDimensions& horn, const CutOptions& options) {
    const double lambda = wavelength_m(horn);
    const double k = 2 * pi / lambda;
    const double beta_max = k * std::sin(std::fmin(options.max_angle_deg, 90.0) * pi / 180.0);
    const Te11Samples samples =
        te11_samples(horn.mouth_diameter_m, horn.cone_apex_to_mouth_m, lambda, beta_max, options.panel_factor);
    const std::size_t count = sample_count(options);
    Field e_field(count), h_field(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double theta = angle_rad(options, i);
        const double beta = k * std::sin(theta);
        std::complex<double> sum0 = 0, sum2 = 0;
        for (std::size_t n = 0; n < samples.rho_m.size(); ++n) {
            const double u = beta * samples.rho_m[n];
            const BesselJ01 j = bessel_j01(u);
            sum0 += samples.c0[n] * j.j0;
            sum2 += samples.c2[n] * bessel_j2(u, j);
        }
        const double factor = obliquity(options, theta);
        e_field[i] = factor * (sum0 - sum2);
        h_field[i] = factor * (sum0 + sum2);
    }
    return {cut_from_field(e_field, options.step_deg), cut_from_field(h_field, options.step_deg)};
}

}  // namespace

FarFieldCuts far_field_cuts(const HornDimensions& horn, const CutOptions& options) {
    assert(options.step_deg > 0 && options.max_angle_deg > 0 && options.panel_factor >= 1);
    return horn.kind == HornKind::conical ? conical_cuts(horn, options) : rectangular_cuts(horn, options);
}
