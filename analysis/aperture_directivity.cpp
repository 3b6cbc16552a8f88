#include "analysis/aperture_directivity.h"

#include "analysis/aperture_fields.h"
#include "analysis/fresnel_cs.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// C(q)^2 + S(q)^2 of the E-plane form, q = B / sqrt(2 lambda rho_1).
long double e_plane_fresnel_sum(double mouth_b_m, double apex_to_mouth_e_m, double wavelength_m) {
    const long double q = mouth_b_m / std::sqrt(2.0L * wavelength_m * apex_to_mouth_e_m);
    const FresnelCS f = fresnel_cs(q);
    return f.c * f.c + f.s * f.s;
}

// [C(u) - C(v)]^2 + [S(u) - S(v)]^2 of the H-plane form (Balanis eq. 13-41a,b):
// u, v = (1/sqrt 2) (sqrt(lambda rho_2) / A +- A / sqrt(lambda rho_2)).
long double h_plane_fresnel_sum(double mouth_a_m, double apex_to_mouth_h_m, double wavelength_m) {
    const long double root = std::sqrt(static_cast<long double>(wavelength_m) * apex_to_mouth_h_m);
    const long double u = (root / mouth_a_m + mouth_a_m / root) / std::sqrt(2.0L);
    const long double v = (root / mouth_a_m - mouth_a_m / root) / std::sqrt(2.0L);
    const FresnelCS fu = fresnel_cs(u), fv = fresnel_cs(v);
    return (fu.c - fv.c) * (fu.c - fv.c) + (fu.s - fv.s) * (fu.s - fv.s);
}

}  // namespace

double e_plane_phase_efficiency(double mouth_b_m, double apex_to_mouth_e_m, double wavelength_m) {
    assert(mouth_b_m > 0 && apex_to_mouth_e_m > 0 && wavelength_m > 0);
    if (!std::isfinite(apex_to_mouth_e_m)) return 1.0;
    const long double q_squared = static_cast<long double>(mouth_b_m) * mouth_b_m /
                                  (2.0L * wavelength_m * apex_to_mouth_e_m);
    return static_cast<double>(e_plane_fresnel_sum(mouth_b_m, apex_to_mouth_e_m, wavelength_m) / q_squared);
}

double h_plane_aperture_efficiency(double mouth_a_m, double apex_to_mouth_h_m, double wavelength_m) {
    assert(mouth_a_m > 0 && apex_to_mouth_h_m > 0 && wavelength_m > 0);
    if (!std::isfinite(apex_to_mouth_h_m)) return 8.0 / (pi * pi);
    const long double scale = static_cast<long double>(wavelength_m) * apex_to_mouth_h_m / mouth_a_m / mouth_a_m;
    return static_cast<double>(scale * h_plane_fresnel_sum(mouth_a_m, apex_to_mouth_h_m, wavelength_m));
}

double e_sectoral_directivity(double a_m, double mouth_b_m, double apex_to_mouth_e_m, double wavelength_m) {
    assert(a_m > 0 && mouth_b_m > 0 && apex_to_mouth_e_m > 0 && wavelength_m > 0);
    // An unflared E-plane: the limit of 13-19, 32 a B / (pi lambda^2).
    if (!std::isfinite(apex_to_mouth_e_m)) return 32.0 * a_m * mouth_b_m / (pi * wavelength_m * wavelength_m);
    return static_cast<double>(64.0L * a_m * apex_to_mouth_e_m / (pi * wavelength_m * mouth_b_m) *
                               e_plane_fresnel_sum(mouth_b_m, apex_to_mouth_e_m, wavelength_m));
}

double h_sectoral_directivity(double mouth_a_m, double b_m, double apex_to_mouth_h_m, double wavelength_m) {
    assert(mouth_a_m > 0 && b_m > 0 && apex_to_mouth_h_m > 0 && wavelength_m > 0);
    if (!std::isfinite(apex_to_mouth_h_m)) return 32.0 * mouth_a_m * b_m / (pi * wavelength_m * wavelength_m);
    return static_cast<double>(4.0L * pi * b_m * apex_to_mouth_h_m / (mouth_a_m * wavelength_m) *
                               h_plane_fresnel_sum(mouth_a_m, apex_to_mouth_h_m, wavelength_m));
}

double pyramidal_directivity(double mouth_a_m, double mouth_b_m, double apex_to_mouth_e_m,
                             double apex_to_mouth_h_m, double wavelength_m) {
    const double d_e = e_sectoral_directivity(mouth_a_m, mouth_b_m, apex_to_mouth_e_m, wavelength_m);
    const double d_h = h_sectoral_directivity(mouth_a_m, mouth_b_m, apex_to_mouth_h_m, wavelength_m);
    return pi * wavelength_m * wavelength_m / (32.0 * mouth_a_m * mouth_b_m) * d_e * d_h;
}

double rectangular_directivity_numeric(const HornDimensions& horn, int panel_factor) {
    const double lambda = wavelength_m(horn);
    const auto e_plane = line_source_samples(LineTaper::uniform, horn.mouth_b_m, horn.apex_to_mouth_e_m, lambda,
                                             0.0, panel_factor);
    const auto h_plane = line_source_samples(LineTaper::cosine, horn.mouth_a_m, horn.apex_to_mouth_h_m, lambda,
                                             0.0, panel_factor);
    const double on_axis = std::norm(line_source_integral(e_plane, 0.0)) * std::norm(line_source_integral(h_plane, 0.0));
    // integral of |E|^2 over the mouth: B for the uniform side, A/2 for the cosine.
    const double power = horn.mouth_b_m * horn.mouth_a_m / 2;
    return 4.0 * pi / (lambda * lambda) * on_axis / power;
}

double conical_aperture_efficiency(double diameter_m, double apex_to_mouth_m, double wavelength_m,
                                   int panel_factor) {
    const Te11Samples samples = te11_samples(diameter_m, apex_to_mouth_m, wavelength_m, 0.0, panel_factor);
    std::complex<double> on_axis = 0;
    double power = 0;
    for (std::size_t i = 0; i < samples.rho_m.size(); ++i) {
        on_axis += samples.c0[i];
        power += samples.power[i];
    }
    const double radius = diameter_m / 2;
    return 2.0 * std::norm(on_axis) / (radius * radius * power);
}

double aperture_directivity(const HornDimensions& horn) {
    const double lambda = wavelength_m(horn);
    switch (horn.kind) {
        case HornKind::pyramidal:
            return pyramidal_directivity(horn.mouth_a_m, horn.mouth_b_m, horn.apex_to_mouth_e_m,
                                         horn.apex_to_mouth_h_m, lambda);
        case HornKind::e_sectoral:
            return e_sectoral_directivity(horn.mouth_a_m, horn.mouth_b_m, horn.apex_to_mouth_e_m, lambda);
        case HornKind::h_sectoral:
            return h_sectoral_directivity(horn.mouth_a_m, horn.mouth_b_m, horn.apex_to_mouth_h_m, lambda);
        case HornKind::conical: {
            const double ratio = pi * horn.mouth_diameter_m / lambda;
            return ratio * ratio *
                   conical_aperture_efficiency(horn.mouth_diameter_m, horn.cone_apex_to_mouth_m, lambda, 1);
        }
    }
    return 0.0;
}

double aperture_efficiency(const HornDimensions& horn, double directivity) {
    const double lambda = wavelength_m(horn);
    const double area = horn.kind == HornKind::conical ? pi * horn.mouth_diameter_m * horn.mouth_diameter_m / 4
                                                       : horn.mouth_a_m * horn.mouth_b_m;
    return directivity / (4.0 * pi * area / (lambda * lambda));
}
