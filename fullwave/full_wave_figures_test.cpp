// The port's waves and the run's figures, from series whose answers are
// known in closed form.
#include "fullwave/full_wave_figures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/physical_constants.h"

namespace {

TimeSeries gaussian(double t0, double tau, double scale) {
    TimeSeries s;
    for (int n = 0; n < 4000; ++n) {
        const double t = n * 1e-12;
        s.time_s.push_back(t);
        s.value.push_back(scale * std::exp(-std::pow((t - t0) / tau, 2)));
    }
    return s;
}

TEST(FullWavePort, PhasorOfAGaussianPulseIsTwiceItsFourierTransform) {
    const double t0 = 1e-9, tau = 0.2e-9;
    const TimeSeries s = gaussian(t0, tau, 1);
    for (double f : {1e9, 2.5e9}) {
        const std::complex<double> expected =
            2.0 * tau * std::sqrt(M_PI) * std::exp(-std::pow(M_PI * f * tau, 2)) * std::polar(1.0, -2 * M_PI * f * t0);
        const std::complex<double> got = phasor(s, f);
        EXPECT_NEAR(got.real(), expected.real(), 1e-6 * std::abs(expected) + 1e-18) << f;
        EXPECT_NEAR(got.imag(), expected.imag(), 1e-6 * std::abs(expected) + 1e-18) << f;
    }
}

TEST(FullWavePort, ReflectionAndPowerFromVoltageAndCurrent) {
    // u and i in the ratio of a load with reflection gamma on a guide of
    // wave impedance Z: i = u (1 - gamma) / (Z (1 + gamma)).
    FullWaveModel model;
    model.port.cutoff_hz = 6.557e9;
    const double f = 10e9;
    const double k = 2 * M_PI * f / speed_of_light_m_per_s, kc = 2 * M_PI * model.port.cutoff_hz / speed_of_light_m_per_s;
    const double z = k * free_space_impedance_ohm / std::sqrt(k * k - kc * kc);
    // The probes read 0.9 of the mode's voltage and 0.8 of its current: the
    // reflection is the mode's, not the probes' ratio's.
    for (ModelSymmetry symmetry : {ModelSymmetry::quarter, ModelSymmetry::half})
        for (double gamma : {0.0, 0.2, -0.5}) {
            model.symmetry = symmetry;
            FullWaveRun run;
            run.port_voltage_factor = 0.9;
            run.port_current_factor = 0.8;
            run.voltage = gaussian(0.5e-9, 0.1e-9, 0.9);
            run.current = gaussian(0.5e-9, 0.1e-9, 0.8 * (1 - gamma) / (z * (1 + gamma)));
            const PortPoint p = port_response(run, model, {f}).front();
            EXPECT_NEAR(p.s11.real(), gamma, 1e-9);
            EXPECT_NEAR(p.s11.imag(), 0, 1e-9);
            EXPECT_NEAR(p.vswr, (1 + std::fabs(gamma)) / (1 - std::fabs(gamma)), 1e-9);
            // Accepted = incident (1 - |gamma|^2), four quarters (two halves).
            EXPECT_NEAR(p.accepted_power_w / p.incident_power_w, 1 - gamma * gamma, 1e-9);
            const std::complex<double> u = phasor(run.voltage, f) / 0.9;
            const double parts = symmetry == ModelSymmetry::quarter ? 4 : 2;
            EXPECT_NEAR(p.accepted_power_w, parts * 0.5 * std::norm(u) * (1 - gamma) / (1 + gamma) / z,
                        1e-9 * p.accepted_power_w);
        }
    // Below the cut-off no wave travels: no reflection is reported.
    FullWaveRun run;
    run.voltage = run.current = gaussian(0.5e-9, 0.1e-9, 1);
    EXPECT_TRUE(std::isnan(port_response(run, model, {5e9}).front().s11_db));
}

TEST(FullWaveFigures, APointSourceBehindTheMouthHasItsPhaseCentreThere) {
    // A cos^q pattern radiated from 30 mm behind the mouth of a 100 mm horn
    // (the throat at the origin): the phase k z' cos(theta) with z' = 70 mm.
    FullWaveModel model;
    model.frequency_hz = 10e9;
    model.mouth_z_mm = 100;
    model.port.cutoff_hz = 6.557e9;
    FullWaveRun run;
    run.voltage = run.current = gaussian(0.5e-9, 0.1e-9, 1 / 400.0);
    const double k = 2 * M_PI * 10e9 / speed_of_light_m_per_s;
    for (FullWaveCut* cut : {&run.e_plane, &run.h_plane}) {
        for (int t = -180; t <= 180; ++t) {
            const double theta = t * M_PI / 180;
            const double amplitude = std::fabs(t) < 90 ? std::pow(std::cos(theta), 6) : 0;
            cut->theta_deg.push_back(t);
            cut->field.push_back(std::polar(amplitude, k * 0.070 * std::cos(theta)));
            cut->cross_polar.push_back(0);
        }
    }
    // The power radiated by cos^6 (theta < 90) of |E| = 1 on the axis:
    // 2 pi / (2 Z0) * integral cos^12 sin = pi / (13 Z0).
    run.radiated_power_w = M_PI / (13 * free_space_impedance_ohm);
    const FullWaveFigures figures = full_wave_figures(run, model);
    ASSERT_TRUE(figures.complete);
    ASSERT_TRUE(figures.e_plane.phase_centre_behind_mouth_m);
    EXPECT_NEAR(*figures.e_plane.phase_centre_behind_mouth_m, 0.030, 1e-6);
    EXPECT_NEAR(*figures.h_plane.phase_centre_behind_mouth_m, 0.030, 1e-6);
    // Directivity 2 (2q + 1) = 26 for cos^q, q = 6 (Balanis, Antenna Theory, ch. 2).
    EXPECT_NEAR(figures.directivity_db, 10 * std::log10(26.0), 1e-9);
    // cos^6 falls to half power at acos(2^(-1/12)).
    EXPECT_NEAR(*figures.e_plane.beamwidth_3db_deg, 2 * std::acos(std::pow(2.0, -1.0 / 12)) * 180 / M_PI, 0.1);
}

}  // namespace
