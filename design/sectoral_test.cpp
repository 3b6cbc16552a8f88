#include "design/sectoral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/arithmetic.h"
#include "design/fresnel.h"
#include "dialogue/console.h"
#include "drawing/drawing_surface.h"
#include "test_support/program_run.h"
#include "test_support/scripted_run.h"
#include "test_support/text_lines.h"

namespace {

struct Guide {
    int number;
    float broad_in;
    float narrow_in;
};

constexpr Guide wg6{6, 6.5f, 3.25f};
constexpr Guide wg16{16, 0.9f, 0.4f};
constexpr Guide wg22{22, 0.28f, 0.14f};
constexpr Guide wg28{28, 0.08f, 0.04f};

// A record as the dialogue leaves it: frequency, gain and an accepted guide.
HornDesign sectoral_input(long double ghz, long double db, Guide guide) {
    HornDesign design;
    apply_frequency_ghz(design, ghz);
    apply_gain_db(design, db);
    design.wg_number = static_cast<std::int16_t>(guide.number);
    design.wg_a = store(Real(guide.broad_in) * constant(0.0254f));
    design.wg_b = store(Real(guide.narrow_in) * constant(0.0254f));
    return design;
}

// The value in millimetres as the report's one-decimal fields show it.
double mm(float metres) { return static_cast<double>(Real(metres) * 1000); }

// The last lines of the transcript, without the empty row of the cursor.
std::vector<std::string> tail(std::vector<std::string> lines, size_t count) {
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() < count) return lines;
    return {lines.end() - static_cast<long>(count), lines.end()};
}

// The console's transcript is UTF-8; the program's texts are Windows-1252.
const std::string degree = "\xC2\xB0";

// A screen tall enough that nothing scrolls off, so rows can be checked.
constexpr int tall_screen_rows = 100;

}  // namespace

TEST(ArcAngle, ArcsineForPositiveArguments) {
    EXPECT_NEAR(arc_angle(0.5f), 0.5236, 5e-5);  // 30 degrees
    EXPECT_EQ(arc_angle(0.5f), store(std::asin(0.5L)));
    EXPECT_EQ(arc_angle(0.1f), store(std::asin(Real(0.1f))));
}

TEST(ArcAngle, EdgesOfTheRange) {
    EXPECT_EQ(arc_angle(0.0f), 1.5708f);                     // (1 - 0) * 1.5708, not half_pi
    EXPECT_EQ(arc_angle(1.0f), store(std::atan(INFINITY)));  // root 0, quotient +infinity: pi/2
    // Negative arguments: 3.1416 + arcsin x.
    EXPECT_EQ(arc_angle(-0.5f), store(2 * Real(1.5708f) + std::asin(-0.5L)));
    // Above 1 the negative radicand passes through unchanged: atan(2 / -3).
    EXPECT_EQ(arc_angle(2.0f), store(std::atan(-2.0L / 3)));
    EXPECT_LT(arc_angle(2.0f), 0.0f);
}

TEST(ESectoralDesign, WorkedExamplesAtTenGigahertz) {
    struct Row {
        float gain_db;
        double mouth_b_mm, axial_mm, e_slant_mm, beam_e_deg;
    };
    // 10 GHz with WG16; the 15 dB horn's beamwidth needs five digits.
    const Row rows[] = {
        {17, 243.5, 940.7, 947.9, 7.071},
        {15, 153.7, 360.7, 367.8, 11.251},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("gain " + std::to_string(row.gain_db));
        HornDesign design = sectoral_input(10, row.gain_db, wg16);
        compute_e_sectoral(design);
        EXPECT_EQ(design.aperture_a, design.wg_a);
        EXPECT_NEAR(mm(design.aperture_b), row.mouth_b_mm, 0.05);
        EXPECT_NEAR(mm(design.axial_length), row.axial_mm, 0.05);
        EXPECT_NEAR(mm(design.e_flare_slant), row.e_slant_mm, 0.05);
        EXPECT_EQ(design.h_flare_slant, design.axial_length);
        EXPECT_NEAR(design.beam_e_deg, row.beam_e_deg, 0.0005);
        EXPECT_NEAR(design.beam_h_deg, 91.86, 0.005);  // 70 * 0.03 / 0.02286 for every gain
        EXPECT_NEAR(design.gain_calc_db, row.gain_db + 0.03, 0.005);
    }
}

TEST(ESectoralDesign, GainIsThreeHundredthsAboveTheRequiredGain) {
    // With x = 1, D = 32 (C(1)^2 + S(1)^2) / pi * 10^((G - 9.08) / 10):
    // 10 log10(32 * 0.8003 / pi) - 9.08 = +0.0326 dB, whatever the horn.
    struct Row {
        long double ghz;
        Guide guide;
    };
    const Row rows[] = {{1.5, wg6}, {10, wg16}, {30, wg22}, {100, wg28}};
    for (const Row& row : rows)
        for (float gain : {8.0f, 12.0f, 17.0f, 23.5f}) {
            SCOPED_TRACE(std::to_string(static_cast<double>(row.ghz)) + " GHz, " + std::to_string(gain) + " dB");
            HornDesign design = sectoral_input(row.ghz, gain, row.guide);
            compute_e_sectoral(design);
            EXPECT_NEAR(e_sectoral_fresnel_limit(design), 1.0f, 1e-6);
            EXPECT_NEAR(design.gain_calc_db - gain, 0.0326, 0.0002);
            EXPECT_EQ(design.gain_calc_db, store(10 * safe_log10(design.directivity)));
        }
}

TEST(ESectoralDesign, SummaryNamesEachBeamwidthAfterItsPlane) {
    HornDesign design = sectoral_input(10, 17, wg16);
    compute_e_sectoral(design);
    // The E-plane beamwidth (7.071) in the two-digit field after "E", the
    // H-plane one (91.86) in the three-digit field after "H".
    EXPECT_EQ(design.summary_line,
              "E-Plane Sectoral   10.00 GHz  WG16   Gain 17.0 dB       Beamwidth E  ~  7\xB0   H ~  92\xB0");
}

TEST(HSectoralDesign, WorkedExampleAtTenGigahertz) {
    HornDesign design = sectoral_input(10, 12, wg16);
    compute_h_sectoral(design);
    EXPECT_NEAR(mm(design.aperture_a), 173.3, 0.05);
    EXPECT_EQ(design.aperture_b, design.wg_b);
    EXPECT_NEAR(mm(design.axial_length), 279.9, 0.05);
    EXPECT_NEAR(mm(design.h_flare_slant), 289.8, 0.05);
    EXPECT_EQ(design.e_flare_slant, design.axial_length);
    EXPECT_NEAR(design.beam_h_deg, 9.963, 0.0005);
    EXPECT_NEAR(design.beam_e_deg, 150.6, 0.05);  // 51 * 0.03 / 0.01016
    EXPECT_NEAR(design.gain_calc_db, 12.0, 0.05);
    EXPECT_EQ(design.summary_line,
              "H-Plane Sectoral  10.00 GHz  WG16   Gain 12.0 dB   Beamwidth H ~ 10\xB0  E ~ 151\xB0");
}

TEST(HSectoralDesign, FresnelValuesAreTheSameForEveryDesign) {
    // t = sqrt(rho_h lambda) / A = 1 / sqrt 3 for every frequency and gain:
    // u = 1.633, v = -0.8165, the second limit negative.
    struct Row {
        long double ghz;
        Guide guide;
        float gain;
    };
    const Row rows[] = {{1.5, wg6, 10}, {10, wg16, 12}, {10, wg16, 20}, {30, wg22, 15}, {100, wg28, 25}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<double>(row.ghz)) + " GHz, " + std::to_string(row.gain) + " dB");
        HornDesign design = sectoral_input(row.ghz, row.gain, row.guide);
        compute_h_sectoral(design);
        HSectoralFresnelLimits limits = h_sectoral_fresnel_limits(design);
        EXPECT_NEAR(limits.u, 1.633, 5e-5);
        EXPECT_NEAR(limits.v, -0.8165, 5e-5);
        FresnelPair upper = fresnel_integrals(limits.u);
        FresnelPair lower = fresnel_integrals(limits.v);
        EXPECT_NEAR(upper.c, 0.346646, 5e-7);
        EXPECT_NEAR(upper.s, 0.611832, 5e-7);
        EXPECT_NEAR(lower.c, -0.731390, 5e-7);
        EXPECT_NEAR(lower.s, -0.263450, 5e-7);
    }
}

TEST(HSectoralDesign, GainIsSevenThousandthsBelowTheRequiredGain) {
    // D = (4 pi / 3) ((C1 - C2)^2 + (S1 - S2)^2) 10^((G - 9.08) / 10):
    // 10 log10(4 pi * 1.92828 / 3) - 9.08 = -0.0074 dB, whatever the horn.
    struct Row {
        long double ghz;
        Guide guide;
    };
    const Row rows[] = {{1.5, wg6}, {10, wg16}, {30, wg22}, {100, wg28}};
    for (const Row& row : rows)
        for (float gain : {8.0f, 12.0f, 17.0f, 23.5f}) {
            SCOPED_TRACE(std::to_string(static_cast<double>(row.ghz)) + " GHz, " + std::to_string(gain) + " dB");
            HornDesign design = sectoral_input(row.ghz, gain, row.guide);
            compute_h_sectoral(design);
            EXPECT_NEAR(design.gain_calc_db - gain, -0.0074, 0.0001);
        }
}

TEST(HSectoralDesign, EPlaneBeamwidthDependsOnTheGuideAndFrequencyOnly) {
    for (float gain : {10.0f, 14.5f, 20.0f}) {
        HornDesign design = sectoral_input(10, gain, wg16);
        compute_h_sectoral(design);
        EXPECT_EQ(design.beam_e_deg, store(51 * (300 / Real(10000.0f)) / Real(design.wg_b)));
        EXPECT_NEAR(design.beam_e_deg, 150.6, 0.05);
    }
}

TEST(ESectoralReport, SeventeenDecibelsAtTenGigahertz) {
    ScriptedRun run("\x1b", tall_screen_rows);
    HornDesign design = sectoral_input(10, 17, wg16);
    design_e_sectoral(design, run.console, run.surface);
    std::vector<std::string> lines = run.lines();
    EXPECT_TRUE(has_block_at(lines, 0,
                             {
                                 "       -----------------",
                                 "       E- Plane Sectoral",
                                 "Horn mouth dimensions:",
                                 "",
                                 "     A =  22.9",
                                 "     B = 243.5",
                                 "",
                                 "          Horn axial length = 940.7 mm",
                                 "",
                                 "          E plane flare slant length = 947.9 mm",
                                 "          H plane length               940.7 mm",
                                 "",
                                 "          Calculated gain              17.03 dB",
                                 "          Beamwidth ~ 7.071" + degree,
                             }))
        << console_transcript(run.console);
    // The drawings' coordinate listing may come between; the run ends so.
    EXPECT_EQ(tail(lines, 3),
              (std::vector<std::string>{"------------------------------------", "Any key to continue", "  [esc] to end"}));
    EXPECT_EQ(screen_attribute(run.console, 2, 8), 15);  // the heading
    EXPECT_EQ(screen_attribute(run.console, 3, 1), 7);
}

TEST(ESectoralReport, WideBeamwidthWidensItsField) {
    ScriptedRun run("\x1b", tall_screen_rows);
    HornDesign design = sectoral_input(10, 15, wg16);
    design_e_sectoral(design, run.console, run.surface);
    std::vector<std::string> lines = run.lines();
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[5], "     B = 153.7");
    EXPECT_EQ(lines[12], "          Calculated gain              15.03 dB");
    EXPECT_EQ(lines[13], "          Beamwidth ~ 11.251" + degree);
}

TEST(HSectoralReport, TwelveDecibelsAtTenGigahertz) {
    ScriptedRun run("\x1b", tall_screen_rows);
    HornDesign design = sectoral_input(10, 12, wg16);
    design_h_sectoral(design, run.console, run.surface);
    std::vector<std::string> lines = run.lines();
    EXPECT_TRUE(has_block_at(lines, 0,
                             {
                                 "     -----------------",
                                 "     H- Plane Sectoral",
                                 "Horn mouth dimensions:",
                                 "",
                                 "     A = 173.3 mm",
                                 "     B =  10.2 mm",
                                 "",
                                 "Horn axial length = 279.9 mm",
                                 "",
                                 "          H plane flare slant length = 289.8 mm",
                                 "          E plane length             = 279.9 mm",
                                 "          Beamwidth ~ 9.963" + degree + "    151" + degree,
                                 "",
                                 "          Calculated gain               12.0 dB",
                             }))
        << console_transcript(run.console);
    // No "Any key to continue" in the H-plane design.
    EXPECT_EQ(tail(lines, 2), (std::vector<std::string>{"------------------------------------", "  [esc] to end"}));
    EXPECT_EQ(console_transcript(run.console).find("Any key"), std::string::npos);
    EXPECT_EQ(screen_attribute(run.console, 2, 6), 15);
}

namespace {

const std::vector<std::string> sectoral_header = {
    "",
    "        SECTORAL HORN DESIGN",
    "        --------------------",
};

const std::vector<std::string> sectoral_options = {
    "  Options are:",
    "",
    "          E - plane flare",
    "          H - plane flare",  // the key is not echoed behind it
};

}  // namespace

TEST(SectoralMenu, OtherKeysShowTheOptionsAgain) {
    // q, Enter and ESC are ignored; lower-case e chooses the E plane; Enter
    // accepts WG16; ESC ends the run.
    ScriptedRun run(std::string("q\r\x1b") + "e" + "\r" + "\x1b", tall_screen_rows);
    HornDesign design = sectoral_input(10, 17, wg16);
    design.wg_number = 0;
    EXPECT_TRUE(sectoral_menu(design, run.console, run.surface));
    EXPECT_EQ(design.sectoral_choice, SectoralChoice::e_plane);
    EXPECT_EQ(design.wg_number, 16);
    std::vector<std::string> lines = run.lines();
    std::vector<std::string> expected = sectoral_header;
    for (int shown = 0; shown < 4; ++shown)
        expected.insert(expected.end(), sectoral_options.begin(), sectoral_options.end());
    expected.push_back("");
    expected.push_back("          Recommended waveguide WG16");
    EXPECT_TRUE(has_block_at(lines, 0, expected)) << console_transcript(run.console);
    std::string transcript = console_transcript(run.console);
    EXPECT_NE(transcript.find("       E- Plane Sectoral\n"), std::string::npos);
    EXPECT_EQ(transcript.find("H- Plane Sectoral"), std::string::npos);
}

TEST(SectoralMenu, LowerCaseHChoosesTheHPlane) {
    ScriptedRun run("h\r\x1b", tall_screen_rows);
    HornDesign design = sectoral_input(10, 12, wg16);
    EXPECT_TRUE(sectoral_menu(design, run.console, run.surface));
    EXPECT_EQ(design.sectoral_choice, SectoralChoice::h_plane);
    std::vector<std::string> expected = sectoral_header;
    expected.insert(expected.end(), sectoral_options.begin(), sectoral_options.end());
    std::vector<std::string> lines = run.lines();
    EXPECT_TRUE(has_block_at(lines, 0, expected)) << console_transcript(run.console);
    std::string transcript = console_transcript(run.console);
    EXPECT_NE(transcript.find("     H- Plane Sectoral\n"), std::string::npos);
    EXPECT_NE(transcript.find("     A = 173.3 mm\n"), std::string::npos);
    EXPECT_EQ(transcript.find("E- Plane Sectoral"), std::string::npos);
}

TEST(SectoralMenu, NoWaveguideReturnsFalse) {
    ScriptedRun run("E", tall_screen_rows);
    HornDesign design = sectoral_input(200, 17, wg16);
    design.wg_number = 0;
    EXPECT_FALSE(sectoral_menu(design, run.console, run.surface));
    EXPECT_EQ(design.sectoral_choice, SectoralChoice::e_plane);
    EXPECT_EQ(design.wg_number, 0);
    EXPECT_EQ(tail(run.lines(), 2), (std::vector<std::string>{"Wave guide data not available for", "this frequency"}));
    EXPECT_EQ(console_transcript(run.console).find("Plane Sectoral"), std::string::npos);
}

TEST(SectoralMenuProgram, NoWaveguideLeadsBackToTheEHQuestion) {
    // S; 200 GHz, which no guide covers, and 10 dB; e: the message and the
    // frequency prompt again; 10 GHz and 12 dB lead to the E/H question
    // again; x is ignored; h, Enter accepts WG16; ESC ends.
    ProgramRun run = run_program("S200\r10\re10\r12\rxh\r\x1b");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> question = sectoral_header;
    question.insert(question.end(), sectoral_options.begin(), sectoral_options.end());
    std::vector<std::string> refused = question;
    refused.insert(refused.end(), {"", "", "Wave guide data not available for", "this frequency",
                                   "         Frequency (GHz)     10", "         Required gain (dB)  12"});
    refused.insert(refused.end(), question.begin(), question.end());
    refused.insert(refused.end(), sectoral_options.begin(), sectoral_options.end());  // after x
    refused.insert(refused.end(), {"", "          Recommended waveguide WG16"});
    size_t at = find_block(run.lines, refused);
    ASSERT_LT(at, run.lines.size()) << "the dialogue did not come back to the E/H question";
    size_t report = find_block(run.lines, {"     -----------------", "     H- Plane Sectoral"}, at);
    ASSERT_LT(report, run.lines.size());
    EXPECT_EQ(run.lines[report + 4], "     A = 173.3 mm");
    EXPECT_EQ(tail(run.lines, 2), (std::vector<std::string>{"------------------------------------", "  [esc] to end"}));
}

TEST(SectoralMenuProgram, LowerCaseEThroughThePipe) {
    ProgramRun run = run_program("s10\r17\re\r\x1b");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> question = sectoral_header;
    question.insert(question.end(), sectoral_options.begin(), sectoral_options.end());
    size_t at = find_block(run.lines, question);
    ASSERT_LT(at, run.lines.size());
    size_t report = find_block(run.lines, {"       -----------------", "       E- Plane Sectoral"}, at);
    ASSERT_LT(report, run.lines.size());
    EXPECT_EQ(run.lines[report + 5], "     B = 243.5");
    EXPECT_EQ(run.lines[report + 12], "          Calculated gain              17.03 dB");
    EXPECT_EQ(tail(run.lines, 3),
              (std::vector<std::string>{"------------------------------------", "Any key to continue", "  [esc] to end"}));
}
