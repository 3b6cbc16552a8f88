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

namespace {

// The probe's cascade (Pozar, Microwave Engineering, 4th ed., sections
// 4.3-4.4) on networks whose answers are known. A series impedance z
// (normalised) between two matched lines: S11 = S22 = z / (z + 2),
// S21 = S12 = 2 / (z + 2); ended in a load z_L it shows z + z_L.
TwoPort series_impedance(std::complex<double> z) {
    TwoPort s;
    s.s11 = s.s22 = z / (z + 2.0);
    s.s21 = s.s12 = 2.0 / (z + 2.0);
    return s;
}

std::complex<double> reflection_of(std::complex<double> z) { return (z - 1.0) / (z + 1.0); }

TEST(ProbeCascade, AnEndedTwoPortShowsItsInputImpedance) {
    for (const std::complex<double> z : {std::complex<double>(0, 0.7), {0.3, -1.2}, {2.0, 0}})
        for (const std::complex<double> load : {std::complex<double>(1, 0), {0.5, 0.8}, {3.0, -2.0}, {0, 0}}) {
            const std::complex<double> got = cascaded_reflection(series_impedance(z), reflection_of(load));
            const std::complex<double> expected = reflection_of(z + load);
            EXPECT_NEAR(std::abs(got - expected), 0, 1e-12) << z << " " << load;
        }
    // A matched line of electrical length theta: the load's reflection
    // turned by -2 theta.
    TwoPort line;
    line.s21 = line.s12 = std::polar(1.0, -0.9);
    EXPECT_NEAR(std::abs(cascaded_reflection(line, {0.3, 0.4}) - std::complex<double>(0.3, 0.4) * std::polar(1.0, -1.8)),
                0, 1e-12);
}

// The S-matrix from two drives' waves, whatever the far end reflects in
// each (a2 of the coax's drive, a1 of the guide's, not zero): the waves
// made from a known matrix give it back; two drives that are one drive
// scaled give none.
TEST(ProbeCascade, TheSMatrixComesBackFromTwoDrives) {
    TwoPort s;
    s.s11 = {0.31, -0.42};
    s.s12 = {0.55, 0.61};
    s.s21 = {0.57, 0.60};
    s.s22 = {-0.2, 0.33};
    auto waves = [&](std::complex<double> a1, std::complex<double> a2) {
        return TransitionWaves{a1, s.s11 * a1 + s.s12 * a2, a2, s.s21 * a1 + s.s22 * a2};
    };
    const TransitionWaves coax = waves({1.3, 0.2}, {0.04, -0.03}), guide = waves({0.01, 0.02}, {-0.7, 0.9});
    const TwoPort got = two_port(coax, guide, 10e9);
    EXPECT_EQ(got.frequency_hz, 10e9);
    EXPECT_NEAR(std::abs(got.s11 - s.s11), 0, 1e-12);
    EXPECT_NEAR(std::abs(got.s12 - s.s12), 0, 1e-12);
    EXPECT_NEAR(std::abs(got.s21 - s.s21), 0, 1e-12);
    EXPECT_NEAR(std::abs(got.s22 - s.s22), 0, 1e-12);
    const TransitionWaves twice = waves({2.6, 0.4}, {0.08, -0.06});
    EXPECT_TRUE(std::isnan(std::abs(two_port(coax, twice, 10e9).s11)));
}

// The reference plane moved along the guide: half a guide wavelength is a
// whole turn of the round trip, a quarter half a turn; the probe's port
// through a matched transition is the horn's reflection moved, and the
// incident power is the accepted over 1 - |S11|^2.
TEST(ProbeCascade, TheHornsReflectionIsMovedToTheTransitionsPlane) {
    const double f = 10e9, fc = 6.557e9;
    const double k = 2 * M_PI * f / speed_of_light_m_per_s, kc = 2 * M_PI * fc / speed_of_light_m_per_s;
    const double guide_wavelength_mm = 2 * M_PI / std::sqrt(k * k - kc * kc) * 1000;
    const std::complex<double> gamma(0.2, -0.1);
    EXPECT_NEAR(std::abs(shifted_reflection(gamma, f, fc, guide_wavelength_mm / 2) - gamma), 0, 1e-12);
    EXPECT_NEAR(std::abs(shifted_reflection(gamma, f, fc, guide_wavelength_mm / 4) + gamma), 0, 1e-12);
    // Moved towards the load by an eighth: the phase advances by a quarter turn.
    EXPECT_NEAR(std::abs(shifted_reflection(gamma, f, fc, guide_wavelength_mm / 8) - gamma * std::complex<double>(0, 1)),
                0, 1e-12);
    EXPECT_TRUE(std::isnan(std::abs(shifted_reflection(gamma, 6e9, fc, 1))));
    PortPoint horn;
    horn.frequency_hz = f;
    horn.s11 = gamma;
    horn.accepted_power_w = 2;
    TwoPort through;
    through.s21 = through.s12 = 1;
    const PortPoint p = cascaded_port(horn, -10, through, -10 + guide_wavelength_mm / 4, fc);
    EXPECT_NEAR(std::abs(p.s11 + gamma), 0, 1e-12);
    EXPECT_NEAR(p.s11_db, 20 * std::log10(std::abs(gamma)), 1e-9);
    EXPECT_NEAR(p.incident_power_w, 2 / (1 - std::norm(gamma)), 1e-12);
    // The figures with the probe's port: the gain counting the mismatch is
    // the gain less the mismatch loss.
    FullWaveFigures figures;
    figures.complete = true;
    figures.gain_db = 14;
    figures.port = horn;
    const FullWaveFigures c = cascaded_figures(figures, p);
    EXPECT_NEAR(c.mismatch_loss_db, -10 * std::log10(1 - std::norm(gamma)), 1e-9);
    EXPECT_NEAR(c.realized_gain_db, 14 - c.mismatch_loss_db, 1e-9);
    EXPECT_EQ(c.gain_db, 14);
}

}  // namespace
