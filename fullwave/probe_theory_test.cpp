// The thin-probe theory's closed forms, the gate that takes a long guide's
// echo out of a run, and the stored runs of the probe model beside the
// theory (fullwave/reference/probe_theory.jsonl, bench/probe_theory_check).
#include "fullwave/probe_theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/physical_constants.h"

namespace {

constexpr double wr90_a = 22.86, wr90_b = 10.16;

double quarter_guide_wavelength_mm(double f) {
    const double k = 2 * M_PI * f / speed_of_light_m_per_s, kc = M_PI / (wr90_a / 1000);
    return 1000 * M_PI / 2 / std::sqrt(k * k - kc * kc);
}

TEST(ThinProbe, TheShortSetsTheResistanceAndTheTe10Reactance) {
    const double f = 10e9, quarter = quarter_guide_wavelength_mm(f);
    // At a quarter guide wavelength the image doubles the resistance of
    // the guide matched both ways and leaves no TE10 reactance: for a 5 mm
    // pin in WR-90 at 10 GHz, 2 Z_TE h^2 / (a b) with Z_TE 498.96 ohm and
    // h = tan(kd / 2) / k = 2.758 mm, 32.66 ohm (worked by hand).
    const std::complex<double> z = thin_probe_te10_impedance({wr90_a, wr90_b, 5, wr90_a / 2, quarter}, f);
    EXPECT_NEAR(z.real(), 32.66, 0.02);
    EXPECT_NEAR(z.imag(), 0, 1e-9);
    // At half a guide wavelength the short's image cancels the pin: no
    // power goes down the guide; an eighth gives half the resistance and
    // as much TE10 reactance, inductive.
    EXPECT_NEAR(std::abs(thin_probe_te10_impedance({wr90_a, wr90_b, 5, wr90_a / 2, 2 * quarter}, f)), 0, 1e-9);
    const std::complex<double> eighth = thin_probe_te10_impedance({wr90_a, wr90_b, 5, wr90_a / 2, quarter / 2}, f);
    EXPECT_NEAR(eighth.real(), 32.66 / 2, 0.02);
    EXPECT_NEAR(eighth.imag(), 32.66 / 2, 0.02);
    // Off the middle the coupling falls as sin^2(pi x0 / a): a quarter of
    // the way across, half.
    EXPECT_NEAR(thin_probe_te10_impedance({wr90_a, wr90_b, 5, wr90_a / 4, quarter}, f).real(), 32.66 / 2, 0.02);
    // Below TE10's cut-off (6.56 GHz) there is none.
    EXPECT_TRUE(std::isnan(thin_probe_te10_impedance({wr90_a, wr90_b, 5, wr90_a / 2, quarter}, 6e9).real()));
}

TEST(ThinProbe, TheGateTakesALongGuidesEchoOutOfTheRun) {
    // A lumped port onto a 30 ohm load (the half model carries half the
    // port's current), and 3 ns later an echo that reads as another load.
    FullWaveModel model;
    model.feed = FeedModel::probe;
    model.symmetry = ModelSymmetry::magnetic_half;
    model.probe.figures.reference_ohm = 50;
    model.probe.figures.line_length_mm = 0;
    FullWaveRun run;
    const double t0 = 0.6e-9, tau = 0.1e-9, r = 30;
    for (int n = 0; n < 8000; ++n) {
        const double t = n * 1e-12;
        const double pulse = std::exp(-std::pow((t - t0) / tau, 2)) * std::cos(2 * M_PI * 10e9 * (t - t0));
        const double echo = 0.4 * std::exp(-std::pow((t - t0 - 3e-9) / tau, 2)) * std::cos(2 * M_PI * 10e9 * (t - t0 - 3e-9));
        run.voltage.time_s.push_back(t);
        run.current.time_s.push_back(t);
        run.voltage.value.push_back(pulse + echo);
        run.current.value.push_back(pulse / (2 * r) - echo / (2 * 50));
    }
    const std::vector<double> f = {9e9, 10e9, 11e9};
    const std::vector<std::complex<double>> gated = gated_wall_impedance(run, model, f, 2.4e-9, 0.2e-9);
    const std::vector<std::complex<double>> whole = gated_wall_impedance(run, model, f, 1, 0);
    for (std::size_t n = 0; n < f.size(); ++n) {
        EXPECT_NEAR(gated[n].real(), r, 1e-3) << f[n];
        EXPECT_NEAR(gated[n].imag(), 0, 1e-3) << f[n];
        EXPECT_GT(std::abs(whole[n] - r), 1) << f[n];
    }
}

// The stored runs of bench/probe_theory_check (fullwave/reference/
// probe_theory.jsonl): the build sheet's probe in a 500 mm WR-90 guide at
// the normal mesh, its open end's echo gated off. A check of the model
// against theory, read from the file (the solver is not run).
std::vector<nlohmann::json> stored_probe_runs() {
    std::vector<nlohmann::json> rows;
    std::ifstream in(std::string(VANTORIX_SOURCE) + "/fullwave/reference/probe_theory.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) rows.push_back(nlohmann::json::parse(line));
    return rows;
}

TEST(ThinProbe, TheStoredRunsStandBesideTheTheory) {
    const std::vector<nlohmann::json> rows = stored_probe_runs();
    ASSERT_GT(rows.size(), 50u);
    int thin = 0, null = 0;
    for (const nlohmann::json& r : rows) {
        const double f = r.at("frequency_ghz").get<double>() * 1e9, pin = r.at("pin_mm").get<double>();
        const double s = r.at("short_mm").get<double>(), model = r.at("model_r_ohm").get<double>();
        const std::complex<double> theory =
            thin_probe_te10_impedance({r.at("a_mm").get<double>(), r.at("b_mm").get<double>(), pin, r.at("a_mm").get<double>() / 2, s}, f);
        // The file's theory is this theory, at the figures it was run with.
        EXPECT_NEAR(theory.real(), r.at("theory_r_ohm").get<double>(), 0.01) << r.dump();
        // A pin 0.5 mm across (r / a = 0.011; a twelfth and a twentieth of
        // the 3 and 5 mm pins' lengths): within 17 % of the theory from 8.5
        // to 11.5 GHz with the port 1.33 or 0.43 mm below the wall (the
        // port's place alone moves the 5 mm pin's figure by 16 %), at the
        // normal mesh and the fine (which moves it by 9 %). The SMA
        // socket's 1.27 mm pin reads 4 to 56 % above it, the more the shorter
        // the pin (README, "The coax probe beside thin-probe theory").
        if (r.at("pin_diameter_mm").get<double>() < 0.6 && std::abs(s - 9.9) < 1e-9) {
            ++thin;
            EXPECT_LT(std::abs(model - theory.real()) / theory.real(), 0.17) << r.dump();
        }
        // The short half a guide wavelength behind the pin (19.85 mm at 10
        // GHz): its image cancels the pin and no power goes down the guide,
        // which no lossless line between the port and the wall can change;
        // the model's resistance falls to a fortieth of its quarter-wave
        // value (0.25 against 37.5 ohm).
        if (std::abs(s - 19.85) < 1e-9 && std::abs(f - 10e9) < 1e6) {
            ++null;
            EXPECT_LT(std::abs(model), 1.0) << r.dump();
        }
    }
    EXPECT_GE(thin, 52);
    EXPECT_EQ(null, 1);
}

}  // namespace
