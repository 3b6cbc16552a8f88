#include "design/conical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/arithmetic.h"
#include "test_support/horn_records.h"

namespace {

ConicalHorn conical_horn_at(long double ghz, long double db) { return design_conical_horn(horn_input(ghz, db)); }

double mm(float metres) { return static_cast<double>(Real(metres) * 1000); }

}  // namespace

TEST(ConicalDesign, TenGigahertzTwentyAndFifteenDecibels) {
    struct Row {
        float gain_db;
        double diameter_mm, slant_mm;
        float beam_e, beam_h;
        double segment_deg;
    };
    const Row rows[] = {
        {20, 132.0, 193.8, 14, 16, 122.6},
        {15, 74.2, 61.3, 24, 28, 218.0},  // more than a half circle
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("gain " + std::to_string(row.gain_db));
        const ConicalHorn horn = conical_horn_at(10, row.gain_db);
        EXPECT_NEAR(mm(horn.aperture_diameter_m), row.diameter_mm, 0.05);
        EXPECT_NEAR(mm(horn.cone_slant_length_m), row.slant_mm, 0.05);
        EXPECT_EQ(horn.beam_e_deg, row.beam_e);
        EXPECT_EQ(horn.beam_h_deg, row.beam_h);
        EXPECT_NEAR(horn.segment_angle_deg, row.segment_deg, 0.05);
    }
}

TEST(ConicalDesign, DiameterIsRoundedBeforeTheDivisionByPi) {
    const ConicalHorn horn = conical_horn_at(10, 20);
    float product = store(Real(horn_input(10, 20).wavelength_m) * std::pow(10.0L, (Real(2.82f) + 20) * Real(0.05f)));
    EXPECT_EQ(horn.aperture_diameter_m, store(Real(product) / Real(pi)));
}

TEST(ConicalDesign, SegmentAngleDependsOnTheGainAlone) {
    // theta = 540 lambda / D = 540 pi / 10^((G + 2.82) / 20) degrees; the
    // lengths scale with the wavelength.
    for (float gain : {10.0f, 16.67f, 20.0f, 27.5f}) {
        const ConicalHorn at_ten = conical_horn_at(10, gain);
        Real expected = 540 * Real(pi) / std::pow(10.0L, (Real(gain) + Real(2.82f)) / 20);
        for (long double ghz : {1.2L, 3.0L, 10.0L, 47.0L, 135.0L}) {
            SCOPED_TRACE(std::to_string(gain) + " dB at " + std::to_string(static_cast<double>(ghz)) + " GHz");
            const ConicalHorn horn = conical_horn_at(ghz, gain);
            EXPECT_NEAR(horn.segment_angle_deg, static_cast<double>(expected), 2e-4);
            EXPECT_NEAR(horn.aperture_diameter_m / horn_input(ghz, gain).wavelength_m,
                        at_ten.aperture_diameter_m / horn_input(10, gain).wavelength_m, 1e-5);
        }
    }
}

TEST(ConicalDesign, BeamwidthHalvesRoundUp) {
    struct Row {
        float factor, wavelength, diameter, whole_deg;
    };
    const Row rows[] = {
        {60, 0.25f, 2.0f, 8},     // exactly 7.5
        {70, 0.25f, 5.0f, 4},     // exactly 3.5
        {60, 0.25f, 1.0f, 15},    // whole already
        {60, 0.25f, 0.6f, 25},    // exactly 25.0
        {60, 0.125f, 1.0f, 8},    // exactly 7.5 again
        {60, 0.25f, 2.001f, 7},   // just under 7.5
        {60, -0.25f, 2.0f, -7},   // -7.5 goes up to -7
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.factor) + " * " + std::to_string(row.wavelength) + " / " +
                     std::to_string(row.diameter));
        EXPECT_EQ(whole_beamwidth_deg(row.factor, row.wavelength, row.diameter), row.whole_deg);
    }
}

TEST(ConicalDesign, SummaryLine) {
    EXPECT_EQ(conical_horn_at(10, 20).summary_line,
              "Optimum Gain Conical  10.00 GHz    Gain 20.0 dB    Beamwidths  E ~  14.0\xB0   H ~  16.0\xB0");
}
