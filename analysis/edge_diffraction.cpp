#include "analysis/edge_diffraction.h"

#include "analysis/aperture_fields.h"
#include "analysis/fresnel_cs.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;
using Complex = std::complex<double>;

// A half-plane: the exterior wedge angle is 2 pi.
constexpr double half_plane = 2.0;

// a(beta) = 2 cos^2((2 n pi N - beta) / 2), N the integer nearest to (beta +
// sign pi) / (2 pi n) (Kouyoumjian and Pathak 1974): how far the
// direction lies from the shadow boundary, 0 on it.
double boundary_distance(double beta, double n, double sign) {
    const double whole = std::round((beta + sign * pi) / (2 * pi * n));
    const double c = std::cos((2 * n * pi * whole - beta) / 2);
    return 2 * c * c;
}

// cot(x) F: one term of the coefficient, F = F(k L a) its transition. On
// the shadow boundary the cotangent's pole and F's zero meet, and the
// product tends to 2 n sqrt(pi k L / 2) exp(j pi / 4) on the lit side,
// minus that on the other: the jump that makes up for the geometrical-optics
// field's.
Complex term(double angle, double n, double k_l, Complex transition) {
    const double x = angle / (2 * n);
    if (std::isfinite(k_l) && std::fabs(std::sin(x)) < 1e-9) {
        const double side = std::tan(x) >= 0 ? 1.0 : -1.0;
        return side * 2 * n * std::sqrt(pi * k_l / 2) * std::polar(1.0, pi / 4);
    }
    return transition / std::tan(x);
}

}  // namespace

std::complex<double> utd_transition(double x) {
    assert(x >= 0);
    if (x > 40) {
        // The asymptotic series, 1 + j/(2X) - 3/(4X^2) - 15j/(8X^3) + 105/(16X^4)
        // (Kouyoumjian and Pathak 1974): within 3e-7 from here on.
        const double u = 1 / x;
        return {1 - 0.75 * u * u + 105.0 / 16 * u * u * u * u, 0.5 * u - 15.0 / 8 * u * u * u};
    }
    // With z = exp(j pi / 4) sqrt(X), the integral is (sqrt(pi) / 2) exp(-j pi
    // / 4) erfc(z), and F = j sqrt(pi X) exp(-j pi / 4) exp(z^2) erfc(z) (A&S
    // 7.1.1, 7.3.1). exp(z^2) erfc(z): for X <= 4 the power series of erf
    // (A&S 7.1.5), largest term 2.4, for larger X the continued fraction
    // sqrt(pi) exp(z^2) erfc(z) = 1 / (z + (1/2) / (z + 1 / (z + (3/2) / (z +
    // ...)))) (A&S 7.1.14), both within 3e-7 of the Fresnel integrals
    // (edge_diffraction_test).
    const Complex z = std::polar(std::sqrt(x), pi / 4);
    const Complex z2 = z * z;  // j X
    Complex scaled;            // exp(z^2) erfc(z)
    if (x <= 4) {
        Complex power = z, erf_sum = z;  // sum of (-1)^n z^(2n+1) / (n! (2n+1))
        for (int n = 1; n < 60; ++n) {
            power *= -z2 / static_cast<double>(n);
            const Complex part = power / static_cast<double>(2 * n + 1);
            erf_sum += part;
            if (std::abs(part) < 1e-17) break;
        }
        scaled = std::exp(z2) * (1.0 - 2 / std::sqrt(pi) * erf_sum);
    } else {
        Complex t = z;
        for (int k = 6 + static_cast<int>(160 / x); k >= 1; --k) t = z + (k / 2.0) / t;
        scaled = 1.0 / (std::sqrt(pi) * t);
    }
    return Complex(0, std::sqrt(pi * x)) * std::polar(1.0, -pi / 4) * scaled;
}

std::complex<double> utd_transition_by_fresnel(double x) {
    assert(x >= 0);
    // With tau = sqrt(pi / 2) t, the integral is sqrt(pi / 2) ((1/2 - C(t0)) -
    // j (1/2 - S(t0))), t0 = sqrt(2 X / pi) (A&S 7.3.1, 7.3.2).
    const FresnelCS f = fresnel_cs(std::sqrt(2 * static_cast<long double>(x) / std::numbers::pi_v<long double>));
    const Complex tail = std::sqrt(pi / 2) * Complex(static_cast<double>(0.5L - f.c), -static_cast<double>(0.5L - f.s));
    return Complex(0, 2 * std::sqrt(x)) * std::polar(1.0, x) * tail;
}

std::complex<double> wedge_diffraction_incident(double beta, double n, double k, double distance_m) {
    const double k_l = k * distance_m;
    const Complex front = -std::polar(1.0, -pi / 4) / (2 * n * std::sqrt(2 * pi * k));
    const double plus = boundary_distance(beta, n, 1.0), minus = boundary_distance(beta, n, -1.0);
    // Keller's coefficient at an infinite distance; a half-plane's two
    // distances are one, 2 cos^2(beta / 2), and so is their F.
    const Complex f_plus = std::isfinite(k_l) ? utd_transition(k_l * plus) : Complex(1.0);
    const Complex f_minus =
        !std::isfinite(k_l) ? Complex(1.0) : std::fabs(plus - minus) < 1e-15 ? f_plus : utd_transition(k_l * minus);
    return front * (term(pi + beta, n, k_l, f_plus) + term(pi - beta, n, k_l, f_minus));
}

EPlaneEdges e_plane_edges(const HornDimensions& horn) {
    return {horn.mouth_b_m, horn.apex_to_mouth_e_m, wavelength_m(horn)};
}

namespace {

// What the field at every angle shares: the wavenumber, the half mouth, the
// walls' half-angle psi and their length from the apex, the field on the
// walls at the edges (a cylindrical wave exp(-j k r) / sqrt(r) from the
// apex, or the plane wave of unit amplitude), and what one edge sends across
// the mouth to the other, arriving there.
struct Rays {
    double k = 0, h = 0, apex = 0, psi = 0, slant = 0;
    bool flared = false;
    Complex at_edge, across;
};

Rays rays_of(const EPlaneEdges& edges) {
    assert(edges.mouth_b_m > 0 && edges.wavelength_m > 0 && edges.apex_to_mouth_m > 0);
    Rays r;
    r.k = 2 * pi / edges.wavelength_m;
    r.h = edges.mouth_b_m / 2;
    r.flared = std::isfinite(edges.apex_to_mouth_m);
    r.apex = edges.apex_to_mouth_m;
    r.psi = r.flared ? std::atan2(r.h, r.apex) : 0.0;
    r.slant = r.flared ? std::hypot(r.apex, r.h) : std::numeric_limits<double>::infinity();
    r.at_edge = r.flared ? std::polar(1.0 / std::sqrt(r.slant), -r.k * r.slant) : Complex(1.0);
    r.across = r.at_edge * wedge_diffraction_incident(pi / 2 - r.psi, half_plane, r.k, r.slant) *
               std::polar(1.0 / std::sqrt(2 * r.h), -r.k * 2 * r.h);
    return r;
}

Complex field_at(const Rays& r, double theta) {
    assert(std::fabs(theta) <= pi + 1e-12);
    // The plane wave's two diffracted rays meet on the axis, where each is
    // Keller's (infinite) and their sum is finite: a hair off it instead.
    if (!r.flared && std::fabs(theta) < 1e-6) theta = std::copysign(1e-6, theta == 0 ? 1.0 : theta);
    Complex field = 0;
    // Geometrical optics: the wave from the apex within the flare.
    if (r.flared && std::fabs(theta) <= r.psi) field += std::polar(1.0, -r.k * r.apex * std::cos(theta));
    // phi of a direction from an edge's inner face (the wall runs back to the
    // apex at phi = 0, the horn's inside from there to the mouth's plane at
    // phi = pi/2 - psi); the upper edge (y = +B/2) sees theta, the lower one
    // -theta.
    const double into_mouth = pi / 2 - r.psi;
    for (double side : {1.0, -1.0}) {
        double phi = side * theta + pi - r.psi;  // within [-psi, 2 pi - psi]
        if (phi < 0) phi += 2 * pi;
        if (phi < into_mouth) continue;  // the ray runs into the horn
        const Complex offset = std::polar(1.0, side * r.k * r.h * std::sin(theta));
        field += offset * (r.at_edge * wedge_diffraction_incident(phi, half_plane, r.k, r.slant) +
                           r.across * wedge_diffraction_incident(phi - into_mouth, half_plane, r.k, 2 * r.h));
    }
    return field;
}

}  // namespace

std::complex<double> e_plane_edge_field(const EPlaneEdges& edges, double theta) {
    return field_at(rays_of(edges), theta);
}

FarFieldCut e_plane_edge_cut(const EPlaneEdges& edges, const CutOptions& options) {
    const Rays rays = rays_of(edges);
    return sampled_cut([&](double theta) { return field_at(rays, theta); }, options);
}

namespace {

// 2 pi |g(0)|^2 / integral of |g|^2 over the circle, g even in theta, by the
// trapezoidal rule at steps of an eighth of a lobe (lambda / B) or a degree,
// whichever is finer (a quarter of either changes no directivity of
// edge_diffraction_test's horns by 0.002 dB).
template <class Field>
double circle_directivity(const EPlaneEdges& edges, Field g) {
    const double step_rad = std::min(pi / 180, edges.wavelength_m / (8 * edges.mouth_b_m));
    const int count = static_cast<int>(std::ceil(pi / step_rad));
    const double h = pi / count;
    double sum = 0;
    for (int i = 0; i <= count; ++i) sum += (i == 0 || i == count ? 0.5 : 1.0) * std::norm(g(i * h));
    return 2 * pi * std::norm(g(0.0)) / (2 * h * sum);
}

}  // namespace

double e_plane_edge_directivity(const EPlaneEdges& edges) {
    const Rays rays = rays_of(edges);
    return circle_directivity(edges, [&](double theta) { return field_at(rays, theta); });
}

double e_plane_aperture_directivity(const EPlaneEdges& edges) {
    const double k = 2 * pi / edges.wavelength_m;
    const LineSourceSamples samples = line_source_samples(LineTaper::uniform, edges.mouth_b_m, edges.apex_to_mouth_m,
                                                          edges.wavelength_m, k, 1, MouthPhase::exact);
    return circle_directivity(edges, [&](double theta) {
        return (1 + std::cos(theta)) / 2 * line_source_integral(samples, k * std::sin(theta));
    });
}
