#include "analysis/far_field_cut.h"

#include "analysis/aperture_fields.h"

#include <algorithm>
#include <array>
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

// N cuts computed together from fields_at(i), their fields at sample i:
// every sample, or with main_beam_only those of the main beams (see
// far_field_cut.h), until every one of them has fallen.
template <std::size_t N, class FieldsAt>
std::array<FarFieldCut, N> sampled_cuts(const CutOptions& options, FieldsAt fields_at) {
    const std::size_t count = sample_count(options);
    std::array<Field, N> fields;
    for (Field& field : fields) field.reserve(count);
    auto take = [&](std::size_t i) {
        const std::array<std::complex<double>, N> at = fields_at(i);
        for (std::size_t n = 0; n < N; ++n) fields[n].push_back(at[n]);
    };
    std::size_t i = 0;
    if (options.main_beam_only) {
        const double fallen = std::pow(10.0, -11.0 / 20), near_peak = std::pow(10.0, -3.0 / 20);
        constexpr std::size_t samples_after = 3;
        std::array<double, N> peak{};
        std::array<std::size_t, N> left{};  // samples still to take after the cut has fallen
        std::array<bool, N> down{};         // the cut has fallen 11 dB below its peak so far
        auto done = [&] {
            for (std::size_t n = 0; n < N; ++n)
                if (!down[n] || left[n] > 0) return false;
            return true;
        };
        for (; i < count && !done(); ++i) {
            take(i);
            for (std::size_t n = 0; n < N; ++n) {
                const double magnitude = std::abs(fields[n].back());
                peak[n] = std::fmax(peak[n], magnitude);
                if (down[n] && left[n] > 0) --left[n];
                if (!down[n] && magnitude < fallen * peak[n]) down[n] = true, left[n] = samples_after;
            }
        }
        // A lobe beyond, one sample a degree, within 3 dB of the peak: the
        // whole cut after all.
        const std::size_t per_degree = std::max<std::size_t>(1, std::size_t(std::lround(1.0 / options.step_deg)));
        bool lobe = false;
        for (std::size_t j = i; j < count && !lobe; j += per_degree) {
            const std::array<std::complex<double>, N> at = fields_at(j);
            for (std::size_t n = 0; n < N; ++n) lobe = lobe || std::abs(at[n]) >= near_peak * peak[n];
        }
        if (!lobe) i = count;  // the cuts end where they are
    }
    for (; i < count; ++i) take(i);
    std::array<FarFieldCut, N> cuts;
    for (std::size_t n = 0; n < N; ++n) cuts[n] = cut_from_field(fields[n], options.step_deg);
    return cuts;
}

FarFieldCuts rectangular_cuts(const HornDimensions& horn, const CutOptions& options) {
    const double lambda = wavelength_m(horn);
    const double k = 2 * pi / lambda;
    const double beta_max = k * std::sin(std::fmin(options.max_angle_deg, 90.0) * pi / 180.0);
    const auto e_samples = line_source_samples(LineTaper::uniform, horn.mouth_b_m, horn.apex_to_mouth_e_m, lambda,
                                               beta_max, options.panel_factor, options.phase);
    const auto h_samples = line_source_samples(LineTaper::cosine, horn.mouth_a_m, horn.apex_to_mouth_h_m, lambda,
                                               beta_max, options.panel_factor, options.phase);
    // Each cut on its own: an unflared plane's broad cut needs every angle,
    // the flared plane's narrow one only its main beam.
    auto cut_of = [&](const LineSourceSamples& samples) {
        return sampled_cuts<1>(options, [&](std::size_t i) {
            const double theta = angle_rad(options, i);
            return std::array{obliquity(options, theta) * line_source_integral(samples, k * std::sin(theta))};
        })[0];
    };
    return {cut_of(e_samples), cut_of(h_samples)};
}

FarFieldCuts conical_cuts(const HornDimensions& horn, const CutOptions& options) {
    const double lambda = wavelength_m(horn);
    const double k = 2 * pi / lambda;
    const double beta_max = k * std::sin(std::fmin(options.max_angle_deg, 90.0) * pi / 180.0);
    const Te11Samples samples =
        te11_samples(horn.mouth_diameter_m, horn.cone_apex_to_mouth_m, lambda, beta_max, options.panel_factor,
                     options.phase);
    const std::array<FarFieldCut, 2> cuts = sampled_cuts<2>(options, [&](std::size_t i) {
        const double theta = angle_rad(options, i);
        const Te11Transforms t = te11_transforms(samples, k * std::sin(theta));
        const double factor = obliquity(options, theta);
        return std::array{factor * (t.s0 - t.s2), factor * (t.s0 + t.s2)};
    });
    return {cuts[0], cuts[1]};
}

}  // namespace

FarFieldCut sampled_cut(const std::function<std::complex<double>(double)>& field_at, const CutOptions& options) {
    assert(options.step_deg > 0 && options.max_angle_deg > 0);
    const std::size_t count = static_cast<std::size_t>(std::floor(options.max_angle_deg / options.step_deg + 1e-9)) + 1;
    std::vector<std::complex<double>> field;
    field.reserve(count);
    const double fallen = std::pow(10.0, -11.0 / 20);
    double peak = 0;
    std::size_t left = count;  // samples still to take once the cut has fallen 11 dB
    for (std::size_t i = 0; i < count && left > 0; ++i, --left) {
        field.push_back(field_at(static_cast<double>(i) * options.step_deg * std::numbers::pi / 180));
        const double magnitude = std::abs(field.back());
        peak = std::fmax(peak, magnitude);
        if (left > 3 && magnitude < fallen * peak) left = 4;
    }
    return cut_from_field(field, options.step_deg);
}

FarFieldCut cut_from_field(const std::vector<std::complex<double>>& field, double step_deg) {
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

FarFieldCuts far_field_cuts(const HornDimensions& horn, const CutOptions& options) {
    assert(options.step_deg > 0 && options.max_angle_deg > 0 && options.panel_factor >= 1);
    return horn.kind == HornKind::conical ? conical_cuts(horn, options) : rectangular_cuts(horn, options);
}
