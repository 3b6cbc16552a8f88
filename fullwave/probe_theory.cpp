#include "fullwave/probe_theory.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/physical_constants.h"
#include "fullwave/full_wave_figures.h"

namespace {

constexpr double pi = std::numbers::pi;

}  // namespace

std::complex<double> thin_probe_te10_impedance(const ThinProbeInGuide& p, double frequency_hz) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double a = p.a_mm / 1000, b = p.b_mm / 1000, d = p.pin_length_mm / 1000;
    const double k = 2 * pi * frequency_hz / speed_of_light_m_per_s, kc = pi / a;
    if (!(k > kc) || !(a > 0) || !(b > 0)) return {nan, nan};
    const double beta = std::sqrt(k * k - kc * kc);
    const double z_te = free_space_impedance_ohm * k / beta;
    const double skd = std::sin(k * d);
    if (std::abs(skd) < 1e-12) return {nan, nan};
    const double h = (1 - std::cos(k * d)) / (k * skd);
    const double sx = std::sin(pi * p.offset_x_mm / p.a_mm);
    const double z_infinite = z_te / (a * b) * sx * sx * h * h;
    const double phase = 2 * beta * p.short_distance_mm / 1000;
    return z_infinite * (std::complex<double>(1, 0) - std::polar(1.0, -phase));
}

std::vector<std::complex<double>> gated_wall_impedance(const FullWaveRun& run, const FullWaveModel& model,
                                                      const std::vector<double>& frequencies_hz, double gate_s,
                                                      double taper_s) {
    FullWaveRun gated = run;
    auto window = [&](TimeSeries& s) {
        for (std::size_t n = 0; n < s.value.size(); ++n) {
            const double t = s.time_s[n];
            double w = 1;
            if (t >= gate_s) w = 0;
            else if (taper_s > 0 && t > gate_s - taper_s) w = 0.5 * (1 + std::cos(pi * (t - (gate_s - taper_s)) / taper_s));
            s.value[n] *= w;
        }
    };
    window(gated.voltage);
    window(gated.current);
    const ProbeFigures& f = model.probe.figures;
    const double z_ref = f.reference_ohm;
    const double z_line = 60 / std::sqrt(f.dielectric_epsilon) * std::log(f.dielectric_diameter_mm / f.pin_diameter_mm);
    std::vector<std::complex<double>> out;
    // The line runs from the lumped port's top (its cell is the port) to the wall.
    const CoaxProbe& c = model.probe;
    const double line_mm = c.wall_y_mm - c.port_top_y_mm;
    const std::vector<PortPoint> points = port_response(gated, model, frequencies_hz);
    const std::complex<double> j(0, 1);
    for (const PortPoint& p : points) {
        const std::complex<double> z_port = z_ref * (1.0 + p.s11) / (1.0 - p.s11);
        const double beta_l = 2 * pi * p.frequency_hz / speed_of_light_m_per_s * std::sqrt(f.dielectric_epsilon) *
                              line_mm / 1000;
        const double t = std::tan(beta_l);
        // Towards the load (the wall) from the port: the line's inverse transformation.
        out.push_back(z_line * (z_port - j * z_line * t) / (z_line - j * z_port * t));
    }
    return out;
}

double guide_echo_time_s(const FullWaveModel& model, double fastest_hz) {
    const double k = 2 * pi * fastest_hz / speed_of_light_m_per_s, kc = pi / (model.port.a_mm / 1000);
    if (!(k > kc)) return 0;
    const double group = speed_of_light_m_per_s * std::sqrt(1 - (kc / k) * (kc / k));
    const double run_mm = model.mouth_z_mm - model.probe.axis_z_mm;
    return 2 * run_mm / 1000 / group;
}
