#include "fullwave/full_wave_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/physical_constants.h"

namespace {

constexpr double pi = std::numbers::pi;

// The cut from theta = 0 to 180 degrees, levels below its peak, the phase
// referred to the point `shift_m` along the axis and unwrapped from 0.
FarFieldCut analysis_cut(const FullWaveCut& cut, double k, double shift_m, double& peak) {
    peak = 0;
    for (std::size_t i = 0; i < cut.theta_deg.size(); ++i)
        if (cut.theta_deg[i] >= -1e-9) peak = std::max(peak, std::abs(cut.field[i]));
    return referred_cut(cut, k, shift_m, peak);
}

}  // namespace

FarFieldCut referred_cut(const FullWaveCut& cut, double k, double shift_m, double reference) {
    std::vector<std::complex<double>> half(181);
    std::vector<bool> found(181, false);
    for (std::size_t i = 0; i < cut.theta_deg.size(); ++i) {
        const double t = cut.theta_deg[i];
        const long index = std::lround(t);
        // The angles come back from single precision: a thousandth of a degree off.
        if (t < -1e-9 || index > 180 || std::fabs(t - static_cast<double>(index)) > 1e-3) continue;
        half[static_cast<std::size_t>(index)] = cut.field[i];
        found[static_cast<std::size_t>(index)] = true;
    }
    for (bool f : found)
        if (!f) return {};
    FarFieldCut out;
    out.step_deg = 1;
    double last = 0;
    for (std::size_t i = 0; i < half.size(); ++i) {
        const double theta = static_cast<double>(i) * pi / 180;
        const double magnitude = std::abs(half[i]);
        out.level_db.push_back(magnitude > 0 && reference > 0 ? 20 * std::log10(magnitude / reference) : -400);
        // A source at z' has the far-field phase k z' cos(theta) (exp(-j k r)
        // convention); referred to the point, that of the point is removed.
        double phase = std::arg(half[i]) - k * shift_m * std::cos(theta);
        if (i > 0) {
            while (phase - last > pi) phase -= 2 * pi;
            while (phase - last < -pi) phase += 2 * pi;
        }
        out.phase_rad.push_back(phase);
        last = phase;
    }
    return out;
}

std::complex<double> phasor(const TimeSeries& series, double frequency_hz) {
    std::complex<double> sum = 0;
    const std::size_t n = series.time_s.size();
    if (n < 2) return sum;
    const double dt = (series.time_s.back() - series.time_s.front()) / static_cast<double>(n - 1);
    for (std::size_t i = 0; i < n; ++i)
        sum += series.value[i] * std::polar(1.0, -2 * pi * frequency_hz * series.time_s[i]);
    return 2.0 * dt * sum;
}

std::vector<PortPoint> port_response(const FullWaveRun& run, const FullWaveModel& model,
                                     const std::vector<double>& frequencies_hz) {
    std::vector<PortPoint> points;
    const double cu = run.port_voltage_factor > 0 ? run.port_voltage_factor : 1;
    const double ci = run.port_current_factor > 0 ? run.port_current_factor : 1;
    const double parts = symmetry_parts(model);
    for (double f : frequencies_hz) {
        PortPoint p;
        p.frequency_hz = f;
        // The mode's voltage and current from what the probes read of them.
        const std::complex<double> u = phasor(run.voltage, f) / cu, i = phasor(run.current, f) / ci;
        if (model.feed == FeedModel::probe) {
            // The lumped port at the line's end (openEMS's calcLumpedPort):
            // the waves on the line referred to its impedance; the half's
            // current is half the whole port's.
            const double z = model.probe.figures.reference_ohm;
            const std::complex<double> whole = parts * i;
            const std::complex<double> incident = 0.5 * (u + z * whole);
            p.s11 = (u - incident) / incident;
            const double m = std::abs(p.s11);
            p.s11_db = 20 * std::log10(m);
            p.vswr = m < 1 ? (1 + m) / (1 - m) : std::numeric_limits<double>::infinity();
            p.accepted_power_w = 0.5 * std::real(u * std::conj(whole));
            p.incident_power_w = 0.5 * std::norm(incident) / z;
            points.push_back(p);
            continue;
        }
        const double k = 2 * pi * f / speed_of_light_m_per_s;
        const double kc = 2 * pi * model.port.cutoff_hz / speed_of_light_m_per_s;
        if (!(k > kc)) {
            p.s11 = std::nan("");
            p.s11_db = p.vswr = std::nan("");
            points.push_back(p);
            continue;
        }
        const double z = k * free_space_impedance_ohm / std::sqrt(k * k - kc * kc);
        const std::complex<double> incident = 0.5 * (u + z * i);
        const std::complex<double> reflected = u - incident;
        p.s11 = reflected / incident;
        const double m = std::abs(p.s11);
        p.s11_db = 20 * std::log10(m);
        p.vswr = m < 1 ? (1 + m) / (1 - m) : std::numeric_limits<double>::infinity();
        // The model is a quarter (or a half) of the horn.
        p.accepted_power_w = parts * 0.5 * std::real(u * std::conj(i));
        p.incident_power_w = parts * 0.5 * std::norm(incident) / z;
        points.push_back(p);
    }
    return points;
}

FullWaveFigures full_wave_figures(const FullWaveRun& run, const FullWaveModel& model) {
    FullWaveFigures figures;
    if (!run.failure.empty() || run.e_plane.field.empty() || run.h_plane.field.empty()) return figures;
    const double f = model.frequency_hz;
    figures.port = port_response(run, model, {f}).front();
    const double k = 2 * pi * f / speed_of_light_m_per_s;
    const double lambda = speed_of_light_m_per_s / f;
    double e_peak = 0, h_peak = 0;
    figures.e_cut = analysis_cut(run.e_plane, k, model.mouth_z_mm / 1000, e_peak);
    figures.h_cut = analysis_cut(run.h_plane, k, model.mouth_z_mm / 1000, h_peak);
    figures.e_plane = beam_figures(figures.e_cut, lambda);
    figures.h_plane = beam_figures(figures.h_cut, lambda);
    // On the axis the two cuts meet: U(0) = |E|^2 r^2 / (2 Z0), r = 1 m.
    auto on_axis = [](const FullWaveCut& cut) {
        std::size_t best = 0;
        for (std::size_t i = 0; i < cut.theta_deg.size(); ++i)
            if (std::fabs(cut.theta_deg[i]) < std::fabs(cut.theta_deg[best])) best = i;
        return std::abs(cut.field[best]);
    };
    const double e0 = std::max(on_axis(run.e_plane), on_axis(run.h_plane));
    const double intensity = e0 * e0 / (2 * free_space_impedance_ohm);
    if (run.radiated_power_w > 0) figures.directivity_db = 10 * std::log10(4 * pi * intensity / run.radiated_power_w);
    if (figures.port.accepted_power_w > 0) {
        figures.gain_db = 10 * std::log10(4 * pi * intensity / figures.port.accepted_power_w);
        figures.error_figure = run.radiated_power_w / figures.port.accepted_power_w;
    }
    if (figures.port.incident_power_w > 0)
        figures.realized_gain_db = 10 * std::log10(4 * pi * intensity / figures.port.incident_power_w);
    const double reflected = std::norm(figures.port.s11);
    figures.mismatch_loss_db = reflected < 1 ? -10 * std::log10(1 - reflected) : std::nan("");
    double cross = 0;
    for (const FullWaveCut* cut : {&run.e_plane, &run.h_plane})
        for (double c : cut->cross_polar) cross = std::max(cross, c);
    const double peak = std::max(e_peak, h_peak);
    figures.peak_cross_polar_db = cross > 0 && peak > 0 ? 20 * std::log10(cross / peak) : -400;
    figures.complete = true;
    return figures;
}

TransitionWaves transition_waves(const FullWaveRun& run, const FullWaveModel& model, double f) {
    TransitionWaves w;
    // The coax: the lumped port's waves as port_response takes them.
    const double z = model.probe.figures.reference_ohm, parts = symmetry_parts(model);
    const std::complex<double> u = phasor(run.voltage, f), whole = parts * phasor(run.current, f);
    const std::complex<double> incident = 0.5 * (u + z * whole);
    w.a1 = incident / std::sqrt(z);
    w.b1 = (u - incident) / std::sqrt(z);
    // The guide: the mode's voltage and current from what the probes read,
    // split by the wave impedance as the mode port's; the wave along +z
    // leaves the transition.
    const PortProbeFactors factors = port_probe_factors(model);
    const double k = 2 * pi * f / speed_of_light_m_per_s, kc = 2 * pi * model.port.cutoff_hz / speed_of_light_m_per_s;
    if (!(k > kc)) {
        w.a2 = w.b2 = std::nan("");
        return w;
    }
    const double zw = k * free_space_impedance_ohm / std::sqrt(k * k - kc * kc);
    const std::complex<double> ug = phasor(run.guide_voltage, f) / factors.voltage;
    const std::complex<double> ig = phasor(run.guide_current, f) / factors.current;
    const std::complex<double> out = 0.5 * (ug + zw * ig);
    const double scale = std::sqrt(parts / zw);
    w.b2 = out * scale;
    w.a2 = (ug - out) * scale;
    return w;
}

TwoPort two_port(const TransitionWaves& c, const TransitionWaves& g, double frequency_hz) {
    TwoPort s;
    s.frequency_hz = frequency_hz;
    // A = [[a1c, a1g], [a2c, a2g]], B likewise; S = B A^-1.
    const std::complex<double> det = c.a1 * g.a2 - g.a1 * c.a2;
    if (!(std::abs(det) > 0) || !std::isfinite(std::abs(det))) {
        s.s11 = s.s12 = s.s21 = s.s22 = std::nan("");
        return s;
    }
    s.s11 = (c.b1 * g.a2 - g.b1 * c.a2) / det;
    s.s12 = (g.b1 * c.a1 - c.b1 * g.a1) / det;
    s.s21 = (c.b2 * g.a2 - g.b2 * c.a2) / det;
    s.s22 = (g.b2 * c.a1 - c.b2 * g.a1) / det;
    return s;
}

TwoPort lossless_two_port(const TransitionWaves& c, double frequency_hz) {
    TwoPort s;
    s.frequency_hz = frequency_hz;
    s.s11 = c.b1 / c.a1;
    const double through = std::sqrt(std::max(0.0, 1 - std::norm(s.s11)));
    s.s21 = s.s12 = std::polar(through, std::arg(c.b2 / c.a1));
    s.s22 = -std::conj(s.s11) * s.s21 / std::conj(s.s21);
    return s;
}

std::complex<double> cascaded_reflection(const TwoPort& s, std::complex<double> load) {
    return s.s11 + s.s12 * s.s21 * load / (1.0 - s.s22 * load);
}

std::complex<double> shifted_reflection(std::complex<double> gamma, double frequency_hz, double cutoff_hz,
                                        double distance_mm) {
    const double k = 2 * pi * frequency_hz / speed_of_light_m_per_s, kc = 2 * pi * cutoff_hz / speed_of_light_m_per_s;
    if (!(k > kc)) return std::nan("");
    const double beta = std::sqrt(k * k - kc * kc);
    return gamma * std::polar(1.0, 2 * beta * distance_mm / 1000);
}

PortPoint cascaded_port(const PortPoint& horn, double horn_plane_z_mm, const TwoPort& transition,
                        double transition_plane_z_mm, double cutoff_hz) {
    PortPoint p;
    p.frequency_hz = horn.frequency_hz;
    const std::complex<double> load =
        shifted_reflection(horn.s11, horn.frequency_hz, cutoff_hz, transition_plane_z_mm - horn_plane_z_mm);
    p.s11 = cascaded_reflection(transition, load);
    const double m = std::abs(p.s11);
    p.s11_db = 20 * std::log10(m);
    p.vswr = m < 1 ? (1 + m) / (1 - m) : std::numeric_limits<double>::infinity();
    p.accepted_power_w = horn.accepted_power_w;
    p.incident_power_w = m < 1 ? horn.accepted_power_w / (1 - m * m) : std::nan("");
    return p;
}

FullWaveFigures cascaded_figures(FullWaveFigures figures, const PortPoint& probe) {
    if (!figures.complete) return figures;
    // The horn's on-axis intensity from its gain and accepted power.
    const double intensity = figures.port.accepted_power_w * std::pow(10.0, figures.gain_db / 10) / (4 * pi);
    figures.port = probe;
    const double reflected = std::norm(probe.s11);
    figures.mismatch_loss_db = reflected < 1 ? -10 * std::log10(1 - reflected) : std::nan("");
    figures.realized_gain_db = probe.incident_power_w > 0 ? 10 * std::log10(4 * pi * intensity / probe.incident_power_w)
                                                          : std::nan("");
    return figures;
}
