#include "analysis/wall_loss.h"

#include "analysis/aperture_fields.h"
#include "analysis/physical_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double inch = 0.0254;
constexpr double no_apex = std::numeric_limits<double>::infinity();

double wavenumber(double frequency_hz) { return 2 * pi * frequency_hz / speed_of_light_m_per_s; }

HornDimensions h_sectoral(double frequency_hz, double a_m, double mouth_a_m, double b_m, double length_m) {
    return {.kind = HornKind::h_sectoral, .frequency_hz = frequency_hz, .waveguide_a_m = a_m, .waveguide_b_m = b_m,
            .mouth_a_m = mouth_a_m, .mouth_b_m = b_m, .apex_to_mouth_e_m = no_apex,
            .apex_to_mouth_h_m = length_m * mouth_a_m / (mouth_a_m - a_m), .axial_length_m = length_m};
}

HornDimensions cone(double frequency_hz, double throat_m, double mouth_m, double length_m) {
    return {.kind = HornKind::conical, .frequency_hz = frequency_hz, .axial_length_m = length_m,
            .mouth_diameter_m = mouth_m, .throat_diameter_m = throat_m,
            .cone_apex_to_mouth_m = length_m * mouth_m / (mouth_m - throat_m)};
}

}  // namespace

// Copper at 10 GHz: R_s = 0.0261 ohm (Pozar, Microwave Engineering, uses 0.026).
TEST(WallLoss, SurfaceResistance) {
    EXPECT_NEAR(surface_resistance_ohm(Metal::copper, 10e9), 0.02606, 1e-5);
    EXPECT_GT(surface_resistance_ohm(Metal::brass, 10e9), surface_resistance_ohm(Metal::aluminium, 10e9));
    EXPECT_GT(surface_resistance_ohm(Metal::aluminium, 10e9), surface_resistance_ohm(Metal::copper, 10e9));
}

// Pozar's forms against the textbook's other writing of the same results:
// TE10 R_s / (eta b sqrt(1 - r^2)) (1 + 2 (b/a) r^2), TE11 R_s / (a eta sqrt(1 -
// r^2)) (r^2 + 1/(p'11^2 - 1)), r = fc / f.
TEST(WallLoss, GuideAttenuationForms) {
    const double a = 0.9 * inch, b = 0.4 * inch, f = 10e9;
    const double rs = surface_resistance_ohm(Metal::brass, f);
    const double r10 = speed_of_light_m_per_s / (2 * a) / f;
    EXPECT_NEAR(te10_conductor_attenuation_np_per_m(a, b, f, Metal::brass),
                rs / (free_space_impedance_ohm * b * std::sqrt(1 - r10 * r10)) * (1 + 2 * b / a * r10 * r10), 1e-15);
    const double radius = 0.012;
    const double r11 = te11_root * speed_of_light_m_per_s / (2 * pi * radius) / f;
    EXPECT_NEAR(te11_conductor_attenuation_np_per_m(radius, f, Metal::brass),
                rs / (radius * free_space_impedance_ohm * std::sqrt(1 - r11 * r11)) *
                    (r11 * r11 + 1 / (te11_root * te11_root - 1)),
                1e-15);
}

// A linear H-plane taper has the conductor loss in closed form: with p =
// lambda/2 and a(z) linear, alpha dz = (L / (A - a)) R_s / (b eta) (w + 2 b p^2 /
// w^2) / sqrt(w^2 - p^2) dw, whose integral is (R_s / (b eta)) (1 + 2 b / w)
// sqrt(w^2 - p^2). It holds right down to a throat at cut-off, where the
// density is infinite and the integral is not.
TEST(WallLoss, LinearTaperAgainstItsClosedForm) {
    const double f = 10e9, b = 0.4 * inch, p = pi / wavenumber(f);
    const auto closed_db = [&](double throat, double mouth, double length) {
        const double rs = surface_resistance_ohm(Metal::copper, f);
        const auto primitive = [&](double w) { return (1 + 2 * b / w) * std::sqrt(w * w - p * p); };
        return nepers_to_db * length / (mouth - throat) * rs / (b * free_space_impedance_ohm) *
               (primitive(mouth) - primitive(throat));
    };
    const struct {
        double throat, mouth, length;
    } rows[] = {{0.9 * inch, 0.1733, 0.28}, {p * 1.0001, 0.1733, 0.28}, {p, 0.1733, 0.28}, {0.025, 0.026, 0.01}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.throat);
        const TaperLoss loss = taper_loss(h_sectoral(f, row.throat, row.mouth, b, row.length), Metal::copper);
        EXPECT_NEAR(loss.conductor_db, closed_db(row.throat, row.mouth, row.length), 1e-9 * loss.conductor_db);
        EXPECT_EQ(loss.evanescent_db, 0);
    }
}

// From a throat below cut-off (WG20 at 10 GHz) the taper first decays, over
// the length where a(z) < lambda/2, by the integral of sqrt((pi/w)^2 - k^2), whose
// primitive in w is sqrt(pi^2 - k^2 w^2) - pi ln((pi + sqrt(pi^2 - k^2 w^2)) / (k w)),
// and conducts from there on as from a throat at cut-off.
TEST(WallLoss, TaperFromBelowCutoff) {
    const double f = 10e9, k = wavenumber(f), p = pi / k;
    const double throat = 0.42 * inch, mouth = 0.1, b = 0.17 * inch, length = 0.2;
    const TaperLoss loss = taper_loss(h_sectoral(f, throat, mouth, b, length), Metal::copper);
    const double z_cutoff = length * (p - throat) / (mouth - throat);
    EXPECT_NEAR(loss.below_cutoff_length_m, z_cutoff, 1e-15);
    const auto primitive = [&](double w) {
        const double root = std::sqrt(std::fmax(0.0, pi * pi - k * k * w * w));
        return root - pi * std::log((pi + root) / (k * w));
    };
    const double evanescent_db = nepers_to_db * length / (mouth - throat) * (primitive(p) - primitive(throat));
    EXPECT_NEAR(loss.evanescent_db, evanescent_db, 1e-9 * evanescent_db);
    const TaperLoss from_cutoff = taper_loss(h_sectoral(f, p, mouth, b, length - z_cutoff), Metal::copper);
    EXPECT_NEAR(loss.conductor_db, from_cutoff.conductor_db, 1e-9 * loss.conductor_db);
    // A guide that does not widen stays below cut-off all along: 1.8 dB per mm.
    HornDimensions straight = h_sectoral(f, throat, throat, b, 0.01);
    straight.kind = HornKind::e_sectoral;
    straight.mouth_b_m = 0.05;
    const TaperLoss cut_off = taper_loss(straight, Metal::copper);
    EXPECT_EQ(cut_off.conductor_db, 0);
    EXPECT_NEAR(cut_off.evanescent_db / 10, 1.797, 0.001);
    EXPECT_EQ(cut_off.below_cutoff_length_m, 0.01);
}

// The cone in closed form: with kc = p'11 / r, alpha dr = (R_s / (k eta))
// (p'11^2 / r^2 + k^2 / (p'11^2 - 1)) / sqrt(k^2 r^2 - p'11^2) dr, integral
// (R_s / (k eta)) [sqrt(k^2 r^2 - p'11^2) / r + k acosh(k r / p'11) / (p'11^2 - 1)].
// A full cone counts from the cross-section at cut-off, its tip neither way.
TEST(WallLoss, ConeAgainstItsClosedForm) {
    const double f = 10e9, k = wavenumber(f);
    const auto closed_db = [&](double throat_radius, double mouth_radius, double length) {
        const double rs = surface_resistance_ohm(Metal::aluminium, f), chi = te11_root;
        const auto primitive = [&](double r) {
            return std::sqrt(k * k * r * r - chi * chi) / r + k * std::acosh(k * r / chi) / (chi * chi - 1);
        };
        return nepers_to_db * length / (mouth_radius - throat_radius) * rs / (k * free_space_impedance_ohm) *
               (primitive(mouth_radius) - primitive(throat_radius));
    };
    const double cutoff_radius = te11_root / k;
    const TaperLoss fed = taper_loss(cone(f, 0.024, 0.132, 0.15), Metal::aluminium);
    EXPECT_NEAR(fed.conductor_db, closed_db(0.012, 0.066, 0.15), 1e-9 * fed.conductor_db);
    const TaperLoss full = taper_loss(cone(f, 0.0, 0.132, 0.1822), Metal::aluminium);
    EXPECT_NEAR(full.conductor_db, closed_db(cutoff_radius, 0.066, 0.1822 * (1 - cutoff_radius / 0.066)),
                1e-9 * full.conductor_db);
    EXPECT_EQ(full.evanescent_db, 0);
    EXPECT_EQ(full.below_cutoff_length_m, 0);
    const TaperLoss narrow_throat = taper_loss(cone(f, 0.01, 0.132, 0.15), Metal::aluminium);
    EXPECT_GT(narrow_throat.evanescent_db, 0);
    EXPECT_NEAR(narrow_throat.below_cutoff_length_m, 0.15 * (cutoff_radius - 0.005) / (0.066 - 0.005), 1e-15);
}
