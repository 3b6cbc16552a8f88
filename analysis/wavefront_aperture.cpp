#include "analysis/wavefront_aperture.h"

#include "analysis/aperture_fields.h"
#include "analysis/composite_gauss_legendre.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
using Complex = std::complex<double>;

// 2 pi |g(0)|^2 / integral of |g|^2 over the circle, g even in theta, by the
// trapezoidal rule at steps of an eighth of a lobe (lambda / A) or a degree,
// whichever is finer (as edge_diffraction.cpp does for the E-plane).
template <class Field>
double circle_directivity(double size_m, double wavelength_m, Field g) {
    const double step_rad = std::min(pi / 180, wavelength_m / (8 * size_m));
    const int count = static_cast<int>(std::ceil(pi / step_rad));
    const double h = pi / count;
    double sum = 0;
    for (int i = 0; i <= count; ++i) sum += (i == 0 || i == count ? 0.5 : 1.0) * std::norm(g(i * h));
    return 2 * pi * std::norm(g(0.0)) / (2 * h * sum);
}

}  // namespace

HPlaneWavefront h_plane_wavefront(const HornDimensions& horn) {
    return {horn.mouth_a_m, horn.apex_to_mouth_h_m, wavelength_m(horn)};
}

WavefrontSamples wavefront_samples(const HPlaneWavefront& flare) {
    assert(flare.mouth_a_m > 0 && flare.wavelength_m > 0 && flare.apex_to_mouth_m > 0 &&
           std::isfinite(flare.apex_to_mouth_m));
    WavefrontSamples s;
    s.k = 2 * pi / flare.wavelength_m;
    s.apex = flare.apex_to_mouth_m;
    s.slant = std::hypot(s.apex, flare.mouth_a_m / 2);
    const double psi = std::atan2(flare.mouth_a_m / 2, s.apex);
    // The phase k L cos(theta - phi) changes over the arc by at most k L (2
    // sin psi + 2 (1 - cos psi)) at any angle; the cosine adds pi / 2.
    const double span = s.k * s.slant * 2 * (std::sin(psi) + 1 - std::cos(psi)) + pi / 2;
    for (const QuadratureNode& node : composite_gauss_legendre(-psi, psi, panels_for_phase(span, 1))) {
        s.weight.push_back(node.weight * s.slant * std::cos(pi * node.x / (2 * psi)));
        s.cos_phi.push_back(std::cos(node.x));
        s.sin_phi.push_back(std::sin(node.x));
    }
    return s;
}

std::complex<double> h_plane_wavefront_field(const WavefrontSamples& s, double theta) {
    const double c = std::cos(theta), sn = std::sin(theta);
    Complex sum = 0;
    for (std::size_t i = 0; i < s.weight.size(); ++i) {
        const double along = c * s.cos_phi[i] + sn * s.sin_phi[i];  // cos(theta - phi)
        sum += s.weight[i] * (1 + along) / 2 * std::polar(1.0, s.k * s.slant * along);
    }
    return sum * std::polar(1.0, -s.k * s.apex * c);
}

FarFieldCut h_plane_wavefront_cut(const HPlaneWavefront& flare, const CutOptions& options) {
    const WavefrontSamples samples = wavefront_samples(flare);
    return sampled_cut([&](double theta) { return h_plane_wavefront_field(samples, theta); }, options);
}

double h_plane_wavefront_directivity(const HPlaneWavefront& flare) {
    const WavefrontSamples samples = wavefront_samples(flare);
    return circle_directivity(flare.mouth_a_m, flare.wavelength_m,
                              [&](double theta) { return h_plane_wavefront_field(samples, theta); });
}

double h_plane_aperture_directivity(const HPlaneWavefront& flare) {
    const double k = 2 * pi / flare.wavelength_m;
    const LineSourceSamples samples = line_source_samples(LineTaper::cosine, flare.mouth_a_m, flare.apex_to_mouth_m,
                                                          flare.wavelength_m, k, 1, MouthPhase::exact);
    return circle_directivity(flare.mouth_a_m, flare.wavelength_m, [&](double theta) {
        return (1 + std::cos(theta)) / 2 * line_source_integral(samples, k * std::sin(theta));
    });
}
