#include "design/pyramidal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/arithmetic.h"
#include "design/template_geometry.h"
#include "dialogue/console.h"
#include "drawing/drawing_surface.h"
#include "test_support/program_run.h"
#include "test_support/text_lines.h"

namespace {

// A design record as the dialogue leaves it before the pyramidal design,
// with the waveguide given by its inch dimensions as the selection stores it.
HornDesign pyramidal_input(long double ghz, long double db, float broad_in = 0.9f, float narrow_in = 0.4f) {
    HornDesign design;
    apply_frequency_ghz(design, ghz);
    apply_gain_db(design, db);
    apply_optimum_gain_terms(design);
    design.wg_number = 16;
    design.wg_a = store(Real(broad_in) * constant(0.0254f));
    design.wg_b = store(Real(narrow_in) * constant(0.0254f));
    return design;
}

// The root search as first written: seven passes of at most 50 points,
// the first from 0.1 m to 5 m; `found_below_5_m` tells whether its first
// pass saw a sign change. The mended search must agree with it to the last
// bit whenever it did.
float seven_pass_search(const HornDesign& design, bool& found_below_5_m) {
    const float first = pyramidal_residual(design, 0.001f);
    float reference = first, step = 0.1f, start = 0, rho_e = 0;
    found_below_5_m = false;
    for (int pass = 1;; ++pass) {
        for (int k = 1; k <= 50; ++k) {
            rho_e = store(Real(k) * step + start);
            float residual = pyramidal_residual(design, rho_e);
            if (Real(residual) * reference < 0) {
                if (pass == 1) found_below_5_m = true;
                break;
            }
            reference = residual;
        }
        if (step < 0.000001f) return rho_e;
        rho_e = store(Real(rho_e) - step);
        step = store(Real(step) * constant(0.1f));
        start = rho_e;
        reference = first;
    }
}

// The residual changes sign between a final step below the result and the
// result: the search ends at most one final step above the root. The final
// step is 0.0000001 m, or one float step where that is coarser (above
// about 1 m the single-precision radius cannot resolve 0.0000001 m).
bool brackets_root(const HornDesign& design, float rho_e) {
    float lower = std::min(store(Real(rho_e) - constant(0.0000001f)), std::nextafter(rho_e, 0.0f));
    return Real(pyramidal_residual(design, lower)) * pyramidal_residual(design, rho_e) < 0;
}

TEST(PyramidalResidual, ChangesSignOnceAcrossTheOptimum) {
    HornDesign design = pyramidal_input(10, 20);
    // Negative at the first reference point, positive well beyond the root.
    EXPECT_LT(pyramidal_residual(design, 0.001f), 0);
    EXPECT_LT(pyramidal_residual(design, 0.18f), 0);
    EXPECT_GT(pyramidal_residual(design, 0.182f), 0);
    EXPECT_GT(pyramidal_residual(design, 5.0f), 0);
}

TEST(SolveRhoE, ConvergedDesignsOfTheTable) {
    struct Case {
        long double ghz, db;
        float rho_e;     // the root, m
        double tolerance;
    };
    const Case cases[] = {
        {10, 20, 0.18101f, 0.00001},
        {10, 30, 1.87744f, 0.00001},
        {10, 25, 0.58651f, 0.00001},
        {10, 10, 0.0156f, 0.0001},   // below 0.1 m: found from the second pass on
        {10, 5, 0.01294f, 0.00001},  // a mouth narrower than the waveguide
        {1.5, 20, 1.21028f, 0.00001},  // WG6, set below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ghz << " GHz, " << c.db << " dB");
        HornDesign design = c.ghz == 1.5 ? pyramidal_input(c.ghz, c.db, 6.5f, 3.25f) : pyramidal_input(c.ghz, c.db);
        float rho_e = solve_rho_e(design);
        EXPECT_NEAR(rho_e, c.rho_e, c.tolerance);
        EXPECT_TRUE(brackets_root(design, rho_e));
    }
}

TEST(SolveRhoE, RootsBelowFiveMetresAreFoundAsBeforeToTheLastBit) {
    struct Band {
        float broad_in, narrow_in, f_low_ghz, f_high_ghz;
    };
    const Band bands[] = {{6.5f, 3.25f, 1.12f, 1.7f}, {2.84f, 1.34f, 2.6f, 3.95f}, {0.9f, 0.4f, 8.2f, 12.4f},
                          {0.42f, 0.17f, 18, 26.5f},  {0.08f, 0.04f, 90, 140}};
    int compared = 0;
    for (const Band& band : bands) {
        for (int i = 0; i <= 4; ++i) {
            long double ghz = band.f_low_ghz + (band.f_high_ghz - band.f_low_ghz) * i / 4;
            for (long double db = 5; db <= 40; db += 0.75L) {
                HornDesign design = pyramidal_input(ghz, db, band.broad_in, band.narrow_in);
                bool found_below_5_m = false;
                float before = seven_pass_search(design, found_below_5_m);
                if (!found_below_5_m) continue;
                SCOPED_TRACE(::testing::Message() << double(ghz) << " GHz, " << double(db) << " dB");
                EXPECT_EQ(solve_rho_e(design), before);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 200);
}

// Without a sign change below 5 m the first written search crept on to
// 5.444444 m and printed a horn whose flares met the waveguide at different
// lengths; the first pass now goes on beyond 5 m until it finds the root.
TEST(SolveRhoE, HighGainRootBeyondFiveMetresIsFound) {
    HornDesign design = pyramidal_input(10, 35);
    bool found_below_5_m = true;
    EXPECT_EQ(seven_pass_search(design, found_below_5_m), 5.444444f);
    EXPECT_FALSE(found_below_5_m);

    float rho_e = solve_rho_e(design);
    EXPECT_NEAR(rho_e, 5.97454, 0.00001);
    EXPECT_TRUE(brackets_root(design, rho_e));
}

TEST(SolveRhoE, LowestBandAtSixtyDecibelsIsWithinTheBound) {
    HornDesign design = pyramidal_input(1.12001L, 60, 6.5f, 3.25f);
    float rho_e = solve_rho_e(design);
    EXPECT_NEAR(rho_e, 16990, 1);
    EXPECT_TRUE(brackets_root(design, rho_e));
}

TEST(SolveRhoE, WithoutAnySignChangeEndsAtTheCreepLimit) {
    // A zero gain term leaves the H-plane term at -(a / lambda)^2, and the
    // residual stays positive everywhere.
    HornDesign design = pyramidal_input(10, 20);
    design.gain_term = 0;
    EXPECT_EQ(solve_rho_e(design), 5.444444f);
}

TEST(ComputeOptimumPyramidal, TenGigahertzTwentyDecibels) {
    HornDesign design = pyramidal_input(10, 20);
    compute_optimum_pyramidal(design);
    struct Value {
        const char* name;
        float actual;
        double expected, tolerance;
    };
    const Value values[] = {
        {"rho_e", design.rho_e, 0.18101, 0.000005},
        {"rho_h", design.rho_h, 0.20016, 0.000005},
        {"aperture_a", design.aperture_a, 0.1341705, 0.0000005},
        {"aperture_b", design.aperture_b, 0.1041791, 0.0000005},
        {"axial_length", design.axial_length, 0.1564516, 0.0000005},
        {"e_flare_slant", design.e_flare_slant, 0.1633615, 0.0000005},
        {"h_flare_slant", design.h_flare_slant, 0.1660560, 0.0000005},
        // A B / lambda^2 does not depend on rho_e: always 0.0019 dB short.
        {"gain_calc_db", design.gain_calc_db, 19.9981, 0.0001},
        {"beam_e_deg", design.beam_e_deg, 15.539, 0.001},
        {"beam_h_deg", design.beam_h_deg, 17.652, 0.001},
        {"broad face edge", corner_edges(design).broad_face_m, 0.172582, 0.000001},
        {"narrow face edge", corner_edges(design).narrow_face_m, 0.172582, 0.000001},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_NEAR(v.actual, v.expected, v.tolerance);
    }
    EXPECT_EQ(design.summary_line,
              "Optimum Gain Pyramidal  10.00 GHz  WG16  Gain 20.0 dB    Beamwidths  E ~  15.5\xB0   H ~  17.7\xB0");
}

TEST(ComputeOptimumPyramidal, FlaresMeetTheWaveguideAtOneLength) {
    // Converged designs: the corner edge of the broad face and that of the
    // narrow face agree to a millionth of a metre, the 35 dB horn included;
    // at 40 dB (18.8 m) to the float step of the edges, 0.0000019 m.
    struct Case {
        long double db;
        double tolerance;
    };
    for (const Case& c : {Case{10, 1e-6}, Case{20, 1e-6}, Case{30, 1e-6}, Case{35, 1e-6}, Case{40, 2e-6}}) {
        SCOPED_TRACE(double(c.db));
        HornDesign design = pyramidal_input(10, c.db);
        compute_optimum_pyramidal(design);
        EXPECT_NEAR(corner_edges(design).broad_face_m, corner_edges(design).narrow_face_m, c.tolerance);
    }
}

TEST(ComputeOptimumPyramidal, MendedThirtyFiveDecibels) {
    HornDesign design = pyramidal_input(10, 35);
    compute_optimum_pyramidal(design);
    EXPECT_NEAR(design.aperture_a, 0.7385194, 0.0000005);
    EXPECT_NEAR(design.aperture_b, 0.5985160, 0.0000005);
    EXPECT_NEAR(design.axial_length, 5.8657475, 0.000001);
    EXPECT_NEAR(corner_edges(design).broad_face_m, 5.884010, 0.000001);
    EXPECT_NEAR(design.gain_calc_db, 34.9981, 0.0001);
}

TEST(ComputeOptimumPyramidal, MouthNarrowerThanTheWaveguideGivesNegativeSlant) {
    HornDesign design = pyramidal_input(10, 5);
    compute_optimum_pyramidal(design);
    EXPECT_NEAR(design.aperture_a, 0.0158684, 0.0000005);  // below the guide's 22.86 mm
    EXPECT_NEAR(design.h_flare_slant, -0.0012336, 0.0000005);
}

// The report, the drawings and the run's end.

size_t find_line(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    return find_block(lines, {line}, from);
}

// The whole design at a typed frequency and gain, the recommended guide
// accepted with Enter and the run ended with ESC, drawn off-screen.
struct DesignRun {
    HornDesign design;
    Console console;
    DrawingSurface surface;
    bool finished = false;
    std::vector<std::string> lines;
    std::vector<std::string> surface_calls;

    DesignRun(long double ghz, long double db, std::string keys = "\r\x1b")
        : console(open_scripted_console(std::move(keys), 60, 80)) {
        apply_frequency_ghz(design, ghz);
        apply_gain_db(design, db);
        apply_optimum_gain_terms(design);
        start_drawing_surface(surface, DisplayMode::offscreen);
        record_surface_calls(surface, true);
        finished = design_optimum_pyramidal(design, console, surface);
        lines = lines_of(console_transcript(console));
        surface_calls = recorded_surface_calls(surface);
    }
};

// The report lines in order: mouth, lengths, gain, beamwidths (UTF-8 in the
// transcript).
std::vector<std::string> report(const char* a, const char* b, const char* axial, const char* e_slant,
                                const char* h_slant, const char* gain, const char* beam_e, const char* beam_h) {
    return {"",
            "Horn mouth dimensions",
            "",
            std::string("           A = ") + a + " mm",
            std::string("           B = ") + b + " mm",
            "",
            std::string("Axial length = ") + axial + " mm",
            "",
            std::string("E-Plane flare slant length = ") + e_slant + " mm",
            std::string("H-Plane flare slant length = ") + h_slant + " mm",
            "",
            std::string("Calculated optimum gain ") + gain + " dB",
            "Approximate 3 dB beamwidths",
            std::string("  E-PLANE = ") + beam_e + "\u00b0",
            std::string("  H-PLANE = ") + beam_h + "\u00b0",
            ""};
}

TEST(DesignOptimumPyramidal, TenGigahertzTwentyDecibelsReport) {
    DesignRun run(10, 20);
    ASSERT_TRUE(run.finished);
    const std::vector<std::string> recommendation = {
        "",
        "          Recommended waveguide WG16",
        "          Frequency range  8.2  TO  12.4  GHz",
        "          Dimensions A =  22.9 mm     B =  10.2 mm",
        "          Is this OK  (Y/n)",
    };
    ASSERT_EQ(find_block(run.lines, recommendation), 0u);
    // The report follows the question's line at once.
    EXPECT_EQ(find_block(run.lines, report("134.2", "104.2", " 156.5", " 163.4", " 166.1", "20.00", " 15.5", " 17.7")),
              recommendation.size());
    // The template's listing comes between the report and the closing rule;
    // the rule and the ESC line end the transcript.
    size_t listing = find_line(run.lines, "   Half - Cutting Coordinates");
    size_t rule = find_line(run.lines, "------------------------------------");
    EXPECT_GE(listing, recommendation.size() + 16);
    EXPECT_GT(rule, listing);
    EXPECT_EQ(std::vector<std::string>(run.lines.begin() + static_cast<std::ptrdiff_t>(rule), run.lines.end()),
              (std::vector<std::string>{"------------------------------------", "  [esc] to end", ""}));
    EXPECT_FALSE(key_waiting(run.console));  // Enter and ESC were both taken
    EXPECT_EQ(run.design.wg_number, 16);
}

TEST(DesignOptimumPyramidal, ReportsOfTheTable) {
    struct Case {
        long double db;
        std::vector<std::string> report;
    };
    const Case cases[] = {
        {30, report("416.6", "335.5", "1813.3", "1820.6", "1824.0", "30.00", "  4.8", "  5.7")},
        {10, report(" 45.7", " 30.6", "   2.1", "  10.4", "  11.6", "10.00", " 52.9", " 51.8")},
        // A mouth narrower than the waveguide: a negative slant, printed as it is.
        {5, report(" 15.9", " 27.9", "   0.0", "   8.2", "  -1.2", " 5.00", " 58.1", "149.2")},
        // Solved beyond 5 m: both flares meet the waveguide (edges 5884.0 mm).
        {35, report("738.5", "598.5", "5865.7", "5873.1", "5876.7", "35.00", "  2.7", "  3.2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.db));
        DesignRun run(10, c.db);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(find_block(run.lines, c.report), 5u);
    }
}

TEST(DesignOptimumPyramidal, DrawsTheViewThenTheTemplate) {
    DesignRun run(10, 20);
    auto opened = [&](const std::string& caption) {
        std::string call = "open_window(\"" + caption + "\"";
        for (size_t i = 0; i < run.surface_calls.size(); ++i)
            if (run.surface_calls[i].rfind(call, 0) == 0) return i;
        return run.surface_calls.size();
    };
    size_t view = opened("3D View   (not to scale)");
    size_t cutting = opened("Half - Cutting Template");
    EXPECT_LT(view, run.surface_calls.size());
    EXPECT_LT(cutting, run.surface_calls.size());
    EXPECT_LT(view, cutting);
    EXPECT_EQ(run.design.summary_line,
              "Optimum Gain Pyramidal  10.00 GHz  WG16  Gain 20.0 dB    Beamwidths  E ~  15.5\xB0   H ~  17.7\xB0");
}

TEST(DesignOptimumPyramidal, NoWaveguideAbandonsTheDesign) {
    // 200 GHz lies above every band: the message, false, nothing computed
    // or drawn, and the keys left for the frequency prompt.
    DesignRun run(200, 20);
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"", "", "Wave guide data not available for", "this frequency", ""}));
    EXPECT_EQ(run.design.rho_e, 0);
    EXPECT_TRUE(run.design.summary_line.empty());
    EXPECT_TRUE(run.surface_calls.empty());
    EXPECT_EQ(read_key(run.console), "\r");
}

TEST(DesignOptimumPyramidalProgram, FrequencyOutsideEveryBandThenAValidOne) {
    // O; 140.01 GHz and 20 dB; P: no guide, back to the frequency prompt;
    // 10 GHz and 20 dB; P again (the family is kept); Enter accepts WG16;
    // ESC ends.
    ProgramRun run = run_program("O140.01\r20\rP10\r20\rP\r\x1b");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> refused = {
        "         Frequency (GHz)     140.01",
        "         Required gain (dB)  20",
        "",
        "          ------------------------",
        "          Optimum gain horn design",
        "",
        "          Pyramidal or Conical horn (P/C)      P",
        "",
        "",
        "Wave guide data not available for",
        "this frequency",
        "         Frequency (GHz)     10",
        "         Required gain (dB)  20",
        "",
        "          ------------------------",
        "          Optimum gain horn design",
        "",
        "          Pyramidal or Conical horn (P/C)      P",
        "",
        "          Recommended waveguide WG16",
    };
    size_t first = find_block(run.lines, refused);
    ASSERT_LT(first, run.lines.size());
    EXPECT_EQ(find_block(run.lines, report("134.2", "104.2", " 156.5", " 163.4", " 166.1", "20.00", " 15.5", " 17.7")),
              first + refused.size() + 3);  // after the range, dimension and question lines
    // The transcript ends with the closing rule, the ESC line and the
    // cursor's empty row.
    ASSERT_GE(run.lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(run.lines.end() - 3, run.lines.end()),
              (std::vector<std::string>{"------------------------------------", "  [esc] to end", ""}));
}

}  // namespace
