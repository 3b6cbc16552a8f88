#include "design/pyramidal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/arithmetic.h"
#include "design/template_geometry.h"
#include "test_support/horn_records.h"

namespace {

// The guide by its inch dimensions, WG16 unless named.
FeedWaveguide guide_of(float broad_in = 0.9f, float narrow_in = 0.4f) { return guide_in_inches(16, broad_in, narrow_in); }

PyramidalEquation equation_at(long double ghz, long double db, float broad_in = 0.9f, float narrow_in = 0.4f) {
    return pyramidal_equation(horn_input(ghz, db), guide_of(broad_in, narrow_in));
}

// The record as the drawings get it, for the corner edges.
HornDesign record_of(const PyramidalHorn& horn, const FeedWaveguide& guide = guide_of()) {
    HornDesign record;
    record.guide = guide;
    fill_record(record, horn);
    return record;
}

// The root search as first written: seven passes of at most 50 points,
// the first from 0.1 m to 5 m; `found_below_5_m` tells whether its first
// pass saw a sign change. The mended search must agree with it to the last
// bit whenever it did.
float seven_pass_search(const PyramidalEquation& equation, bool& found_below_5_m) {
    const float first = pyramidal_residual(equation, 0.001f);
    float reference = first, step = 0.1f, start = 0, rho_e = 0;
    found_below_5_m = false;
    for (int pass = 1;; ++pass) {
        for (int k = 1; k <= 50; ++k) {
            rho_e = store(Real(k) * step + start);
            float residual = pyramidal_residual(equation, rho_e);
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
bool brackets_root(const PyramidalEquation& equation, float rho_e) {
    float lower = std::min(store(Real(rho_e) - constant(0.0000001f)), std::nextafter(rho_e, 0.0f));
    return Real(pyramidal_residual(equation, lower)) * pyramidal_residual(equation, rho_e) < 0;
}

TEST(PyramidalEquation, GainTermFromTheRequiredGain) {
    // 10^(20 * 0.1f) is 100 within single precision, and (100 / 15.7497)^2
    // = 40.314; at 18 dB (10^1.8 / 15.7497)^2 = 16.049.
    const PyramidalHorn horn = design_pyramidal_horn(horn_input(10, 20), guide_of());
    EXPECT_NEAR(horn.gain_ratio, 100.0, 1e-4);
    EXPECT_NEAR(horn.gain_term, 40.3143, 1e-3);
    EXPECT_EQ(equation_at(10, 20).gain_term, horn.gain_term);
    EXPECT_NEAR(equation_at(10, 18).gain_term, 16.0493, 1e-3);
}

TEST(PyramidalResidual, ChangesSignOnceAcrossTheOptimum) {
    PyramidalEquation equation = equation_at(10, 20);
    // Negative at the first reference point, positive well beyond the root.
    EXPECT_LT(pyramidal_residual(equation, 0.001f), 0);
    EXPECT_LT(pyramidal_residual(equation, 0.18f), 0);
    EXPECT_GT(pyramidal_residual(equation, 0.182f), 0);
    EXPECT_GT(pyramidal_residual(equation, 5.0f), 0);
}

TEST(SolveRhoE, RootsOfHornsFromFiveToThirtyDecibels) {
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
        PyramidalEquation equation = c.ghz == 1.5 ? equation_at(c.ghz, c.db, 6.5f, 3.25f) : equation_at(c.ghz, c.db);
        float rho_e = solve_rho_e(equation);
        EXPECT_NEAR(rho_e, c.rho_e, c.tolerance);
        EXPECT_TRUE(brackets_root(equation, rho_e));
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
                PyramidalEquation equation = equation_at(ghz, db, band.broad_in, band.narrow_in);
                bool found_below_5_m = false;
                float before = seven_pass_search(equation, found_below_5_m);
                if (!found_below_5_m) continue;
                SCOPED_TRACE(::testing::Message() << double(ghz) << " GHz, " << double(db) << " dB");
                EXPECT_EQ(solve_rho_e(equation), before);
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
    PyramidalEquation equation = equation_at(10, 35);
    bool found_below_5_m = true;
    EXPECT_EQ(seven_pass_search(equation, found_below_5_m), 5.444444f);
    EXPECT_FALSE(found_below_5_m);

    float rho_e = solve_rho_e(equation);
    EXPECT_NEAR(rho_e, 5.97454, 0.00001);
    EXPECT_TRUE(brackets_root(equation, rho_e));
}

TEST(SolveRhoE, LowestBandAtSixtyDecibelsIsWithinTheBound) {
    PyramidalEquation equation = equation_at(1.12001L, 60, 6.5f, 3.25f);
    float rho_e = solve_rho_e(equation);
    EXPECT_NEAR(rho_e, 16990, 1);
    EXPECT_TRUE(brackets_root(equation, rho_e));
}

TEST(SolveRhoE, WithoutAnySignChangeEndsAtTheCreepLimit) {
    // A zero gain term leaves the H-plane term at -(a / lambda)^2, and the
    // residual stays positive everywhere.
    PyramidalEquation equation = equation_at(10, 20);
    equation.gain_term = 0;
    EXPECT_EQ(solve_rho_e(equation), 5.444444f);
}

TEST(DesignPyramidalHorn, TenGigahertzTwentyDecibels) {
    const PyramidalHorn horn = design_pyramidal_horn(horn_input(10, 20), guide_of());
    const CornerEdges edges = corner_edges(record_of(horn));
    struct Value {
        const char* name;
        float actual;
        double expected, tolerance;
    };
    const Value values[] = {
        {"rho_e", horn.rho_e_m, 0.18101, 0.000005},
        {"rho_h", horn.rho_h_m, 0.20016, 0.000005},
        {"aperture_a", horn.aperture_a_m, 0.1341705, 0.0000005},
        {"aperture_b", horn.aperture_b_m, 0.1041791, 0.0000005},
        {"axial_length", horn.axial_length_m, 0.1564516, 0.0000005},
        {"e_flare_slant", horn.e_flare_slant_m, 0.1633615, 0.0000005},
        {"h_flare_slant", horn.h_flare_slant_m, 0.1660560, 0.0000005},
        // A B / lambda^2 does not depend on rho_e: always 0.0019 dB short.
        {"gain_calc_db", horn.gain_calc_db, 19.9981, 0.0001},
        {"beam_e_deg", horn.beam_e_deg, 15.539, 0.001},
        {"beam_h_deg", horn.beam_h_deg, 17.652, 0.001},
        {"broad face edge", edges.broad_face_m, 0.172582, 0.000001},
        {"narrow face edge", edges.narrow_face_m, 0.172582, 0.000001},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.name);
        EXPECT_NEAR(v.actual, v.expected, v.tolerance);
    }
    EXPECT_EQ(horn.summary_line,
              "Optimum Gain Pyramidal  10.00 GHz  WG16  Gain 20.0 dB    Beamwidths  E ~  15.5\xB0   H ~  17.7\xB0");
}

TEST(DesignPyramidalHorn, FlaresMeetTheWaveguideAtOneLength) {
    // Converged designs: the corner edge of the broad face and that of the
    // narrow face agree to a millionth of a metre, the 35 dB horn included;
    // at 40 dB (18.8 m) to the float step of the edges, 0.0000019 m.
    struct Case {
        long double db;
        double tolerance;
    };
    for (const Case& c : {Case{10, 1e-6}, Case{20, 1e-6}, Case{30, 1e-6}, Case{35, 1e-6}, Case{40, 2e-6}}) {
        SCOPED_TRACE(double(c.db));
        const CornerEdges edges = corner_edges(record_of(design_pyramidal_horn(horn_input(10, c.db), guide_of())));
        EXPECT_NEAR(edges.broad_face_m, edges.narrow_face_m, c.tolerance);
    }
}

TEST(DesignPyramidalHorn, TenGigahertzThirtyFiveDecibelsSolvedBeyondFiveMetres) {
    const PyramidalHorn horn = design_pyramidal_horn(horn_input(10, 35), guide_of());
    EXPECT_NEAR(horn.aperture_a_m, 0.7385194, 0.0000005);
    EXPECT_NEAR(horn.aperture_b_m, 0.5985160, 0.0000005);
    EXPECT_NEAR(horn.axial_length_m, 5.8657475, 0.000001);
    EXPECT_NEAR(corner_edges(record_of(horn)).broad_face_m, 5.884010, 0.000001);
    EXPECT_NEAR(horn.gain_calc_db, 34.9981, 0.0001);
}

TEST(DesignPyramidalHorn, TenGigahertzFiveDecibelsMouthNarrowerThanTheWaveguide) {
    const PyramidalHorn horn = design_pyramidal_horn(horn_input(10, 5), guide_of());
    EXPECT_NEAR(horn.aperture_a_m, 0.0158684, 0.0000005);  // below the guide's 22.86 mm
    EXPECT_NEAR(horn.h_flare_slant_m, -0.0012336, 0.0000005);
}

}  // namespace
