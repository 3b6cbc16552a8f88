#include "design/conical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/arithmetic.h"
#include "dialogue/console.h"
#include "dialogue/program_flow.h"
#include "drawing/drawing_surface.h"
#include "test_support/scripted_run.h"
#include "test_support/text_lines.h"

namespace {

HornDesign conical_input(long double ghz, long double db) {
    HornDesign design;
    apply_frequency_ghz(design, ghz);
    apply_gain_db(design, db);
    apply_optimum_gain_terms(design);
    return design;
}

double mm(float metres) { return static_cast<double>(Real(metres) * 1000); }

const std::string degree = "\xC2\xB0";  // the transcript is UTF-8

}  // namespace

TEST(ConicalDesign, WorkedExamplesAtTenGigahertz) {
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
        HornDesign design = conical_input(10, row.gain_db);
        compute_optimum_conical(design);
        EXPECT_NEAR(mm(design.aperture_diameter), row.diameter_mm, 0.05);
        EXPECT_NEAR(mm(design.cone_slant_length), row.slant_mm, 0.05);
        EXPECT_EQ(design.beam_e_deg, row.beam_e);
        EXPECT_EQ(design.beam_h_deg, row.beam_h);
        EXPECT_NEAR(design.segment_angle_deg, row.segment_deg, 0.05);
    }
}

TEST(ConicalDesign, DiameterIsRoundedBeforeTheDivisionByPi) {
    HornDesign design = conical_input(10, 20);
    compute_optimum_conical(design);
    float product = store(Real(design.wavelength) * std::pow(10.0L, (Real(2.82f) + 20) * Real(0.05f)));
    EXPECT_EQ(design.aperture_diameter, store(Real(product) / Real(pi)));
}

TEST(ConicalDesign, SegmentAngleDependsOnTheGainAlone) {
    // theta = 540 lambda / D = 540 pi / 10^((G + 2.82) / 20) degrees; the
    // lengths scale with the wavelength.
    for (float gain : {10.0f, 16.67f, 20.0f, 27.5f}) {
        HornDesign at_ten = conical_input(10, gain);
        compute_optimum_conical(at_ten);
        Real expected = 540 * Real(pi) / std::pow(10.0L, (Real(gain) + Real(2.82f)) / 20);
        for (long double ghz : {1.2L, 3.0L, 10.0L, 47.0L, 135.0L}) {
            SCOPED_TRACE(std::to_string(gain) + " dB at " + std::to_string(static_cast<double>(ghz)) + " GHz");
            HornDesign design = conical_input(ghz, gain);
            compute_optimum_conical(design);
            EXPECT_NEAR(design.segment_angle_deg, static_cast<double>(expected), 2e-4);
            EXPECT_NEAR(design.aperture_diameter / design.wavelength,
                        at_ten.aperture_diameter / at_ten.wavelength, 1e-5);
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
    HornDesign design = conical_input(10, 20);
    compute_optimum_conical(design);
    EXPECT_EQ(design.summary_line,
              "Optimum Gain Conical  10.00 GHz    Gain 20.0 dB    Beamwidths  E ~  14.0\xB0   H ~  16.0\xB0");
}

TEST(ConicalReport, TwentyDecibelsAtTenGigahertz) {
    ScriptedRun run("x\x1b");  // other keys before ESC are ignored
    HornDesign design = conical_input(10, 20);
    design_optimum_conical(design, run.console, run.surface);
    const std::vector<std::string> expected = {
        "",
        "          OPTIMAL GAIN CONICAL HORN DESIGN",
        "          --------------------------------",
        "",
        "Aperture diameter  = 132.0 mm",
        "Flare slant lengh  = 193.8 mm",
        "",
        "Approximate 3dB beamwidths:",
        "   E - plane =  14" + degree,
        "   H - plane =  16" + degree,
        "",
        "",
        "Cutting radius      193.8 mm",
        "Metal segment angle  122.6" + degree + " (cutout 237.4" + degree + ")",  // trailing blank trimmed
        "------------------------------------",
        "  [esc] to end",
        "",  // the row of the cursor
    };
    EXPECT_EQ(lines_of(console_transcript(run.console)), expected);
    EXPECT_EQ(screen_attribute(run.console, 13, 1), 3);   // cutting radius in cyan
    EXPECT_EQ(screen_attribute(run.console, 14, 1), 3);
    EXPECT_EQ(screen_attribute(run.console, 15, 1), 7);   // the rule in the normal colour
    EXPECT_EQ(screen_attribute(run.console, 10, 4), 7);
}

TEST(ConicalReport, FifteenDecibelsAtTenGigahertz) {
    ScriptedRun run("\x1b");
    HornDesign design = conical_input(10, 15);
    design_optimum_conical(design, run.console, run.surface);
    std::vector<std::string> lines = lines_of(console_transcript(run.console));
    ASSERT_EQ(lines.size(), 17u) << console_transcript(run.console);
    EXPECT_EQ(lines[4], "Aperture diameter  =  74.2 mm");
    EXPECT_EQ(lines[5], "Flare slant lengh  =  61.3 mm");
    EXPECT_EQ(lines[8], "   E - plane =  24" + degree);
    EXPECT_EQ(lines[9], "   H - plane =  28" + degree);
    EXPECT_EQ(lines[12], "Cutting radius       61.3 mm");
    EXPECT_EQ(lines[13], "Metal segment angle  218.0" + degree + " (cutout 142.0" + degree + ")");
}

TEST(ConicalReport, WholeRunAsksForNoWaveguide) {
    // O, 10 GHz, 20 dB, lower-case c; ESC ends.
    ScriptedRun run("o10\r20\rc\x1b");
    EXPECT_EQ(run_dialogue(run.console, run.surface), 0);
    std::string transcript = console_transcript(run.console);
    EXPECT_NE(transcript.find("onical horn (P/C)      C\n\n          OPTIMAL GAIN CONICAL HORN DESIGN\n"),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("Metal segment angle  122.6" + degree), std::string::npos);
    EXPECT_EQ(transcript.find("aveguide"), std::string::npos);
    EXPECT_EQ(transcript.find("Is this OK"), std::string::npos);
}
