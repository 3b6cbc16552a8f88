#include "analysis/wall_loss.h"

#include "analysis/aperture_fields.h"
#include "analysis/composite_gauss_legendre.h"
#include "analysis/physical_constants.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr int taper_panels = 4;

double wavenumber_per_m(double frequency_hz) { return 2 * pi * frequency_hz / speed_of_light_m_per_s; }

// integral of density(z) dz over [lower, upper], where the density may grow
// as 1/sqrt|z - z_c| at the cut-off cross-section z_c outside or at an end of
// the interval: with z = z_c + sign s^2 (sign +1 when the interval lies above
// z_c, -1 below) the integrand in s stays smooth. An infinite z_c means no
// cut-off cross-section: plain integration in z.
template <typename Density>
double integrate_near_cutoff(Density density, double lower, double upper, double z_cutoff, double sign) {
    if (upper <= lower) return 0.0;
    double sum = 0;
    if (!std::isfinite(z_cutoff)) {
        for (const QuadratureNode& node : composite_gauss_legendre(lower, upper, taper_panels))
            sum += node.weight * density(node.x);
        return sum;
    }
    const double s_lower = std::sqrt(std::fabs(lower - z_cutoff));
    const double s_upper = std::sqrt(std::fabs(upper - z_cutoff));
    const double s_from = std::fmin(s_lower, s_upper), s_to = std::fmax(s_lower, s_upper);
    for (const QuadratureNode& node : composite_gauss_legendre(s_from, s_to, taper_panels))
        sum += node.weight * 2 * node.x * density(z_cutoff + sign * node.x * node.x);
    return sum;
}

// The axial position where a width growing linearly from throat to mouth
// over the length reaches the cut-off width; -inf when the whole taper is
// wider, +inf when the whole taper is narrower and does not grow.
double cutoff_position_m(double throat, double mouth, double length, double cutoff_width) {
    if (mouth == throat) return throat > cutoff_width ? -infinity : infinity;
    return length * (cutoff_width - throat) / (mouth - throat);
}

}  // namespace

double conductivity_s_per_m(Metal metal) {
    switch (metal) {
        case Metal::copper: return 5.813e7;
        case Metal::brass: return 2.564e7;
        case Metal::aluminium: return 3.816e7;
    }
    return 0.0;
}

double surface_resistance_ohm(Metal metal, double frequency_hz) {
    assert(frequency_hz > 0);
    return std::sqrt(2 * pi * frequency_hz * vacuum_permeability_h_per_m / (2 * conductivity_s_per_m(metal)));
}

double te10_conductor_attenuation_np_per_m(double a_m, double b_m, double frequency_hz, Metal metal) {
    const double k = wavenumber_per_m(frequency_hz);
    const double kc = pi / a_m;
    assert(a_m > 0 && b_m > 0 && k > kc);
    const double beta = std::sqrt(k * k - kc * kc);
    const double a3 = a_m * a_m * a_m;
    return surface_resistance_ohm(metal, frequency_hz) * (2 * b_m * pi * pi + a3 * k * k) /
           (a3 * b_m * beta * k * free_space_impedance_ohm);
}

double te11_conductor_attenuation_np_per_m(double radius_m, double frequency_hz, Metal metal) {
    const double k = wavenumber_per_m(frequency_hz);
    const double kc = te11_root / radius_m;
    assert(radius_m > 0 && k > kc);
    const double beta = std::sqrt(k * k - kc * kc);
    return surface_resistance_ohm(metal, frequency_hz) * (kc * kc + k * k / (te11_root * te11_root - 1)) /
           (radius_m * k * free_space_impedance_ohm * beta);
}

double evanescent_attenuation_np_per_m(double cutoff_hz, double frequency_hz) {
    if (frequency_hz >= cutoff_hz) return 0.0;
    const double kc = wavenumber_per_m(cutoff_hz), k = wavenumber_per_m(frequency_hz);
    return std::sqrt(kc * kc - k * k);
}

TaperLoss taper_loss(const HornDimensions& horn, Metal metal) {
    const double length = horn.axial_length_m;
    assert(length > 0);
    const double f = horn.frequency_hz;
    const double k = wavenumber_per_m(f);
    TaperLoss loss;
    double z_cutoff;
    double conductor_np, evanescent_np;
    if (horn.kind == HornKind::conical) {
        const double throat = horn.throat_diameter_m / 2, mouth = horn.mouth_diameter_m / 2;
        const auto radius = [&](double z) { return throat + (mouth - throat) * z / length; };
        z_cutoff = cutoff_position_m(throat, mouth, length, te11_root / k);
        const double z_from = std::fmax(0.0, z_cutoff);
        conductor_np = integrate_near_cutoff(
            [&](double z) { return te11_conductor_attenuation_np_per_m(radius(z), f, metal); }, z_from, length,
            z_cutoff, 1.0);
        evanescent_np = 0;
        if (throat > 0) {
            evanescent_np = integrate_near_cutoff(
                [&](double z) {
                    return evanescent_attenuation_np_per_m(te11_root * speed_of_light_m_per_s / (2 * pi * radius(z)), f);
                },
                0.0, std::fmin(z_cutoff, length), z_cutoff, -1.0);
            loss.below_cutoff_length_m = std::fmax(0.0, std::fmin(z_cutoff, length));
        }
    } else {
        const auto broad = [&](double z) { return horn.waveguide_a_m + (horn.mouth_a_m - horn.waveguide_a_m) * z / length; };
        const auto narrow = [&](double z) { return horn.waveguide_b_m + (horn.mouth_b_m - horn.waveguide_b_m) * z / length; };
        z_cutoff = cutoff_position_m(horn.waveguide_a_m, horn.mouth_a_m, length, pi / k);
        conductor_np = integrate_near_cutoff(
            [&](double z) { return te10_conductor_attenuation_np_per_m(broad(z), narrow(z), f, metal); },
            std::fmax(0.0, z_cutoff), length, z_cutoff, 1.0);
        evanescent_np = integrate_near_cutoff(
            [&](double z) { return evanescent_attenuation_np_per_m(speed_of_light_m_per_s / (2 * broad(z)), f); }, 0.0,
            std::fmin(z_cutoff, length), z_cutoff, -1.0);
        loss.below_cutoff_length_m = std::fmax(0.0, std::fmin(z_cutoff, length));
    }
    loss.conductor_db = nepers_to_db * conductor_np;
    loss.evanescent_db = nepers_to_db * evanescent_np;
    return loss;
}
