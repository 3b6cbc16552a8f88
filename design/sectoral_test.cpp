/*
 * Checks the E-plane and H-plane sectoral horn designs against worked dimensions and against
 * ratios that stay fixed when guide, frequency and gain change. One small wrapper per plane turns
 * gigahertz and decibels into a design input and runs the whole design. The tests read the
 * returned horn, or pass it back to the Fresnel limit functions together with the wavelength of
 * the same input. Tolerances go with worked numbers, while exact float comparisons cover values
 * the design copies or the test recomputes with the same rounding.
 */
#include "design/sectoral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/arithmetic.h"
#include "design/fresnel.h"
#include "test_support/horn_records.h"

namespace {

const FeedWaveguide wg6 = guide_in_inches(6, 6.5f, 3.25f);
const FeedWaveguide wg22 = guide_in_inches(22, 0.28f, 0.14f);
const FeedWaveguide wg28 = guide_in_inches(28, 0.08f, 0.04f);

// Has the same signature as h_horn, so that one function pointer type can hold either plane's
// design.
SectoralHorn e_horn(long double ghz, long double db, const FeedWaveguide& guide) {
    return design_e_sectoral_horn(horn_input(ghz, db), guide);
}

SectoralHorn h_horn(long double ghz, long double db, const FeedWaveguide& guide) {
    return design_h_sectoral_horn(horn_input(ghz, db), guide);
}

// Four guides across the table, each at a frequency of its band.
struct GuideAt {
    long double ghz;
    FeedWaveguide guide;
};
// Copies the guide constants above, so it must stay below them: objects in one source file are
// initialised in order of definition.
const GuideAt guides_across_the_table[] = {{1.5, wg6}, {10, wg16()}, {30, wg22}, {100, wg28}};

// The value in millimetres as the report's one-decimal fields show it.
double mm(float metres) { return static_cast<double>(Real(metres) * 1000); }

}  // namespace

TEST(ArcAngle, ArcsineForPositiveArguments) {
    EXPECT_NEAR(arc_angle(0.5f), 0.5236, 5e-5);  // 30 degrees
    EXPECT_EQ(arc_angle(0.5f), store(std::asin(0.5L)));
    // 0.5 is exact in binary but 0.1 is not, so the reference must start from the rounded 0.1f;
    // arcsin of 0.1L would be that of a slightly different argument.
    EXPECT_EQ(arc_angle(0.1f), store(std::asin(Real(0.1f))));
}

TEST(ArcAngle, EdgesOfTheRange) {
    EXPECT_EQ(arc_angle(0.0f), 1.5708f);                     // (1 - 0) * 1.5708, not half_pi
    EXPECT_EQ(arc_angle(1.0f), store(std::atan(INFINITY)));  // root 0, quotient +infinity: pi/2
    // Negative arguments: 3.1416 + arcsin x.
    EXPECT_EQ(arc_angle(-0.5f), store(2 * Real(1.5708f) + std::asin(-0.5L)));
    // Above 1 the negative radicand passes through unchanged: atan(2 / -3).
    EXPECT_EQ(arc_angle(2.0f), store(std::atan(-2.0L / 3)));
    // The designs pass wavelength over mouth dimension, so a mouth half a wavelength wide lands
    // here: atan(-2/3) is -0.588 rad, a beamwidth of about -33.7 degrees.
    EXPECT_LT(arc_angle(2.0f), 0.0f);
}

TEST(ESectoralDesign, TenGigahertzSeventeenAndFifteenDecibels) {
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
        const SectoralHorn horn = e_horn(10, row.gain_db, wg16());
        EXPECT_EQ(horn.aperture_a_m, wg16().wg_a_m);
        // At 17 dB the area is 0.029979^2 * 10^0.792 = 0.005567 m^2, and dividing by a = 0.02286 m
        // gives B = 0.2435 m. The apex distance B^2 / (2 lambda) is then 0.9892 m, of which the
        // slant keeps the share 1 - b / B, 0.9479 m.
        EXPECT_NEAR(mm(horn.aperture_b_m), row.mouth_b_mm, 0.05);
        EXPECT_NEAR(mm(horn.axial_length_m), row.axial_mm, 0.05);
        EXPECT_NEAR(mm(horn.e_flare_slant_m), row.e_slant_mm, 0.05);
        EXPECT_EQ(horn.h_flare_slant_m, horn.axial_length_m);
        EXPECT_NEAR(horn.beam_e_deg, row.beam_e_deg, 0.0005);
        // This estimate takes its wavelength as 300 / freq_mhz, exactly 0.03 m here; the design
        // wavelength of 0.029979 m would give 91.80 and miss the tolerance.
        EXPECT_NEAR(horn.beam_h_deg, 91.86, 0.005);  // 70 * 0.03 / 0.02286 for every gain
        EXPECT_NEAR(horn.gain_calc_db, row.gain_db + 0.03, 0.005);
    }
}

TEST(SectoralDesign, GainOffsetFromTheRequiredGainIsTheSameForEveryHorn) {
    // E-plane, x = 1: D = 32 (C(1)^2 + S(1)^2) / pi * 10^((G - 9.08) / 10),
    // and 10 log10(32 * 0.8003 / pi) - 9.08 = +0.0326 dB.
    // H-plane: D = (4 pi / 3) ((C1 - C2)^2 + (S1 - S2)^2) 10^((G - 9.08) / 10),
    // and 10 log10(4 pi * 1.92828 / 3) - 9.08 = -0.0074 dB.
    struct Plane {
        const char* name;
        SectoralHorn (*design)(long double, long double, const FeedWaveguide&);
        double offset_db, tolerance_db;
    };
    const Plane planes[] = {{"E-plane", e_horn, 0.0326, 0.0002}, {"H-plane", h_horn, -0.0074, 0.0001}};
    for (const Plane& plane : planes)
        for (const GuideAt& row : guides_across_the_table)
            for (float gain : {8.0f, 12.0f, 17.0f, 23.5f}) {
                SCOPED_TRACE(std::string(plane.name) + ", " + std::to_string(static_cast<double>(row.ghz)) +
                             " GHz, " + std::to_string(gain) + " dB");
                const SectoralHorn horn = plane.design(row.ghz, gain, row.guide);
                // The offset is constant because the mouth is lambda^2 * 10^((G - 9.08) / 10) over
                // the unflared dimension: put into the directivity, wavelength and guide
                // dimensions cancel and only the power of ten and a fixed factor remain.
                EXPECT_NEAR(horn.gain_calc_db - gain, plane.offset_db, plane.tolerance_db);
                EXPECT_EQ(horn.gain_calc_db, store(sectoral_gain_db(horn)));
                // Exact equality holds because the gain is taken from the directivity already
                // rounded to float, not from the wider intermediate.
                EXPECT_EQ(sectoral_gain_db(horn), 10 * safe_log10(horn.directivity));
            }
}

TEST(ESectoralDesign, FresnelLimitIsOneForEveryHorn) {
    for (const GuideAt& row : guides_across_the_table)
        for (float gain : {8.0f, 12.0f, 17.0f, 23.5f}) {
            SCOPED_TRACE(std::to_string(static_cast<double>(row.ghz)) + " GHz, " + std::to_string(gain) + " dB");
            HornInput input = horn_input(row.ghz, gain);
            // With rho_e = B^2 / (2 lambda) the root sqrt(2 lambda rho_e) is B itself, so the
            // ratio is 1. Float rounding of rho_e and of the ratio calls for a tolerance, and the
            // wavelength must be the one the horn was designed with.
            EXPECT_NEAR(e_sectoral_fresnel_limit(input.wavelength_m, e_horn(row.ghz, gain, row.guide)), 1.0f, 1e-6);
        }
}

TEST(ESectoralDesign, SummaryNamesEachBeamwidthAfterItsPlane) {
    // The E-plane beamwidth (7.071) in the two-digit field after "E", the
    // H-plane one (91.86) in the three-digit field after "H".
    EXPECT_EQ(e_horn(10, 17, wg16()).summary_line,
              "E-Plane Sectoral   10.00 GHz  WG16   Gain 17.0 dB       Beamwidth E  ~  7\xB0   H ~  92\xB0");
}

TEST(HSectoralDesign, TenGigahertzTwelveDecibels) {
    const SectoralHorn horn = h_horn(10, 12, wg16());
    EXPECT_NEAR(mm(horn.aperture_a_m), 173.3, 0.05);
    EXPECT_EQ(horn.aperture_b_m, wg16().wg_b_m);
    EXPECT_NEAR(mm(horn.axial_length_m), 279.9, 0.05);
    EXPECT_NEAR(mm(horn.h_flare_slant_m), 289.8, 0.05);
    EXPECT_EQ(horn.e_flare_slant_m, horn.axial_length_m);
    EXPECT_NEAR(horn.beam_h_deg, 9.963, 0.0005);
    EXPECT_NEAR(horn.beam_e_deg, 150.6, 0.05);  // 51 * 0.03 / 0.01016
    EXPECT_NEAR(horn.gain_calc_db, 12.0, 0.05);
    // The fields round the values checked above: 9.963 shows as 10, 150.6 as 151 and a gain of
    // 11.993 as 12.0.
    EXPECT_EQ(horn.summary_line,
              "H-Plane Sectoral  10.00 GHz  WG16   Gain 12.0 dB   Beamwidth H ~ 10\xB0  E ~ 151\xB0");
}

TEST(HSectoralDesign, FresnelValuesAreTheSameForEveryHorn) {
    // t = sqrt(rho_h lambda) / A = 1 / sqrt 3 for every frequency and gain:
    // u = 1.633, v = -0.8165, the second limit negative.
    struct Row {
        long double ghz;
        FeedWaveguide guide;
        float gain;
    };
    const Row rows[] = {{1.5, wg6, 10}, {10, wg16(), 12}, {10, wg16(), 20}, {30, wg22, 15}, {100, wg28, 25}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<double>(row.ghz)) + " GHz, " + std::to_string(row.gain) + " dB");
        const HornInput input = horn_input(row.ghz, row.gain);
        // Since rho_h = A^2 / (3 lambda), the product rho_h lambda is A^2 / 3 and the mouth
        // cancels from t. With t = 0.57735 and 1/t = 1.73205, u is 0.70711 * 2.3094 and v is
        // 0.70711 * -1.1547.
        HSectoralFresnelLimits limits = h_sectoral_fresnel_limits(input.wavelength_m, h_horn(row.ghz, row.gain, row.guide));
        EXPECT_NEAR(limits.u, 1.633, 5e-5);
        EXPECT_NEAR(limits.v, -0.8165, 5e-5);
        FresnelPair upper = fresnel_integrals(limits.u);
        FresnelPair lower = fresnel_integrals(limits.v);
        // The lower values are negative, so the differences in the directivity add up: 1.078036
        // and 0.875282, whose squares sum to the 1.92828 used in the gain offset test.
        EXPECT_NEAR(upper.c, 0.346646, 5e-7);
        EXPECT_NEAR(upper.s, 0.611832, 5e-7);
        EXPECT_NEAR(lower.c, -0.731390, 5e-7);
        EXPECT_NEAR(lower.s, -0.263450, 5e-7);
    }
}

TEST(HSectoralDesign, EPlaneBeamwidthDependsOnTheGuideAndFrequencyOnly) {
    for (float gain : {10.0f, 14.5f, 20.0f}) {
        const SectoralHorn horn = h_horn(10, gain, wg16());
        // The gain moves only the broad mouth dimension, so b alone sets this beamwidth. The
        // expression repeats the design's order of operations at Real precision and rounds once,
        // as an exact comparison needs.
        EXPECT_EQ(horn.beam_e_deg, store(51 * (300 / Real(10000.0f)) / Real(wg16().wg_b_m)));
        EXPECT_NEAR(horn.beam_e_deg, 150.6, 0.05);
    }
}
