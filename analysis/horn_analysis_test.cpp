#include "analysis/horn_analysis.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double inch = 0.0254;

// The figures the program's designs give, computed here as they compute them
// (single precision, the same constants and the same root search), so that
// degenerate gains land on the same root: the optimum pyramidal horn, the
// sectoral horns and the optimum cone.
double signed_sqrt(double v) { return v < 0 ? v : std::sqrt(v); }  // the designs' square root
double design_wavelength_m(double ghz) { return 299.79 / (ghz * 1000); }

RectangularDesignFigures pyramidal_design(double ghz, double gain_db, double a_in, double b_in) {
    const float freq_mhz = static_cast<float>(ghz) * 1000.0f;
    const float lambda = 299.79f / freq_mhz;
    const float gain_ratio = static_cast<float>(std::pow(10.0L, static_cast<long double>(static_cast<float>(gain_db)) * 0.1f));
    const float ratio = static_cast<float>(gain_ratio / static_cast<long double>(15.7497f));
    const float t = static_cast<float>(static_cast<long double>(ratio) * ratio);
    const float a = static_cast<float>(a_in) * 0.0254f, b = static_cast<float>(b_in) * 0.0254f;
    const auto residual = [&](float rho_e) {
        const long double l = lambda, big_t = t, r = rho_e;
        const long double e = std::sqrt(r * 2 / l) - b / l, h = std::sqrt(big_t * 3 * l / r) - a / l;
        return static_cast<float>(e * e * (r * 2 / l - 1) - h * h * (big_t * 4 * l / (r * 3) - 1));
    };
    // The scan for the first sign change, refined by tenths over seven passes.
    const float r0 = residual(0.001f);
    float start = 0, step = 0.1f, reference = r0, rho = 0;
    for (;;) {
        bool changed = false;
        for (int k = 1; k <= 50 && !changed; ++k) {
            rho = static_cast<float>(k * step + start);
            const float r = residual(rho);
            changed = static_cast<long double>(r) * reference < 0;
            if (!changed) reference = r;
        }
        if (!changed) rho = static_cast<float>(50 * step + start);
        if (step < 0.000001f) break;
        rho = rho - step;
        step = step * 0.1f;
        start = rho;
        reference = r0;
    }
    const double l = lambda, rho_e = rho, rho_h = l * t * l / rho_e;
    const double big_a = std::sqrt(rho_h * 3 * l), big_b = std::sqrt(rho_e * 2 * l);
    const double apex = signed_sqrt(rho_h * rho_h - 0.25 * big_a * big_a);
    return {HornKind::pyramidal, ghz * 1e9, a, b, big_a, big_b, rho_e, rho_h, apex - a * apex / big_a};
}

RectangularDesignFigures e_sectoral_design(double ghz, double gain_db) {
    const double l = design_wavelength_m(ghz), a = 0.9 * inch, b = 0.4 * inch;
    const double big_b = l * l * std::pow(10.0, (gain_db - 9.08) * 0.1) / a, rho_e = big_b * 0.5 * big_b / l;
    const double apex = signed_sqrt(rho_e * rho_e - 0.25 * big_b * big_b);
    return {HornKind::e_sectoral, ghz * 1e9, a, b, a, big_b, rho_e, 0, apex - b * apex / big_b};
}

RectangularDesignFigures h_sectoral_design(double ghz, double gain_db) {
    const double l = design_wavelength_m(ghz), a = 0.9 * inch, b = 0.4 * inch;
    const double big_a = l * l * std::pow(10.0, (gain_db - 9.08) * 0.1) / b, rho_h = big_a * big_a / l / 3;
    const double apex = signed_sqrt(rho_h * rho_h - 0.25 * big_a * big_a);
    return {HornKind::h_sectoral, ghz * 1e9, a, b, big_a, b, 0, rho_h, apex - a * apex / big_a};
}

ConicalDesignFigures conical_design(double ghz, double gain_db) {
    const double l = design_wavelength_m(ghz), d = l * std::pow(10.0, (2.82 + gain_db) * 0.05) / 3.1415926;
    return {ghz * 1e9, d, d * d / (3 * l)};
}

// These tests hold aperture theory itself, without the E-plane's edge
// diffraction and the H-plane's wavefront and uncorrected by the reference
// library (calibration/ and its own tests hold the correction; the last test
// here the two additions).
AnalysisOptions aperture_theory_only() {
    AnalysisOptions options;
    options.calibrated = false;
    options.edge_diffraction = options.wavefront = options.guide_wavenumber = false;
    return options;
}

AnalysisOptions options_for(double required_db, double band_low_ghz, double band_high_ghz) {
    AnalysisOptions options;
    options.calibrated = false;
    options.edge_diffraction = options.wavefront = options.guide_wavenumber = false;
    options.limits.required_gain_db = required_db;
    options.limits.band_low_hz = band_low_ghz * 1e9;
    options.limits.band_high_hz = band_high_ghz * 1e9;
    return options;
}

std::vector<std::string> codes(const HornAnalysis& analysis) {
    std::vector<std::string> result;
    for (const HornCheck& check : analysis.checks) result.push_back(check.code);
    return result;
}

using Codes = std::vector<std::string>;

}  // namespace

// The program's designs as they are today: the mouth's field with the exact
// path from each apex, its power radiated over the sphere, gives 11.2 dB for
// the 12 dB pyramidal horn, whose flares open at 50 and 53 degrees over
// 12.5 mm (the quadratic phase and the mouth's power gave 9.0 dB; a
// full-wave run 12.05 dB), 14.7 for 15 dB and 20.0 for 20 dB.
TEST(HornAnalysis, TodaysPyramidalDesigns) {
    const struct {
        double required_db, directivity_db;
    } rows[] = {{12, 11.24}, {15, 14.71}, {20, 19.98}, {25, 25.04}, {30, 30.04}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.required_db);
        const HornAnalysis analysis =
            analyse_horn(horn_from_design(pyramidal_design(10, row.required_db, 0.9, 0.4)), options_for(row.required_db, 8.2, 12.4));
        EXPECT_NEAR(analysis.directivity_db, row.directivity_db, 0.005);
    }
    const HornDimensions twelve = horn_from_design(pyramidal_design(10, 12, 0.9, 0.4));
    EXPECT_NEAR(twelve.axial_length_m, 0.0125, 5e-5);
    EXPECT_NEAR(horn_geometry(twelve).flare_half_angle_e_deg, 49.5, 0.05);
    EXPECT_NEAR(horn_geometry(twelve).flare_half_angle_h_deg, 53.1, 0.05);
}

// The table of designs with the checks each one fires; the message of each
// check names the figures and says what to do.
TEST(HornAnalysis, ChecksOfTheDesigns) {
    const struct {
        const char* name;
        HornDimensions horn;
        AnalysisOptions options;
        Codes expected;
    } rows[] = {
        // 11.2 dB, and a full-wave run 12.05 dB: no warning.
        {"pyramidal 12 dB", horn_from_design(pyramidal_design(10, 12, 0.9, 0.4)), options_for(12, 8.2, 12.4), {}},
        // 7.5 dB (a full-wave run: 8.9 dB), beyond its 1.5 dB uncertainty.
        {"pyramidal 10 dB", horn_from_design(pyramidal_design(10, 10, 0.9, 0.4)), options_for(10, 8.2, 12.4), {"gain_differs_from_required"}},
        {"pyramidal 15 dB", horn_from_design(pyramidal_design(10, 15, 0.9, 0.4)), options_for(15, 8.2, 12.4), {}},
        {"pyramidal 20 dB", horn_from_design(pyramidal_design(10, 20, 0.9, 0.4)), options_for(20, 8.2, 12.4), {}},
        {"pyramidal 25 dB", horn_from_design(pyramidal_design(10, 25, 0.9, 0.4)), options_for(25, 8.2, 12.4), {}},
        {"pyramidal 30 dB", horn_from_design(pyramidal_design(10, 30, 0.9, 0.4)), options_for(30, 8.2, 12.4), {}},
        // No root below 5.44 m: the flares end 5.3 and 6.4 m behind the mouth.
        {"pyramidal 35 dB", horn_from_design(pyramidal_design(10, 35, 0.9, 0.4)), options_for(35, 8.2, 12.4), {"flare_lengths_differ"}},
        // Apex in front of the mouth ("Axial length = -0.0 mm").
        {"pyramidal 9.75 dB", horn_from_design(pyramidal_design(10, 9.75, 0.9, 0.4)), options_for(9.75, 8.2, 12.4), {"no_real_horn"}},
        // A mouth of 15.9 mm for a 22.9 mm waveguide.
        {"pyramidal 5 dB", horn_from_design(pyramidal_design(10, 5, 0.9, 0.4)), options_for(5, 8.2, 12.4), {"no_real_horn"}},
        {"WG20 at 10 GHz", horn_from_design(pyramidal_design(10, 20, 0.42, 0.17)), options_for(20, 18, 26.5),
         {"waveguide_below_cutoff", "waveguide_out_of_band"}},
        {"WG14 at 10 GHz", horn_from_design(pyramidal_design(10, 20, 1.372, 0.622)), options_for(20, 5.85, 8.2),
         {"waveguide_higher_modes", "waveguide_out_of_band"}},
        {"WG16 at 8 GHz", horn_from_design(pyramidal_design(8, 20, 0.9, 0.4)), options_for(20, 8.2, 12.4),
         {"waveguide_near_cutoff", "waveguide_out_of_band"}},
        {"E-plane sectoral 17 dB", horn_from_design(e_sectoral_design(10, 17)), options_for(17, 8.2, 12.4), {}},
        {"H-plane sectoral 12 dB", horn_from_design(h_sectoral_design(10, 12)), options_for(12, 8.2, 12.4), {}},
        {"conical 20 dB", horn_from_design(conical_design(10, 20)), options_for(20, 0, 1e3), {}},
        // 14.7 dB: within a dB of the request.
        {"conical 15 dB", horn_from_design(conical_design(10, 15)), options_for(15, 0, 1e3), {}},
        // 10.9 dB, within the 1.7 dB that the cone's uncertainty allows.
        {"conical 12 dB", horn_from_design(conical_design(10, 12)), options_for(12, 0, 1e3), {}},
        // A 12.2 mm slant for a 33.2 mm mouth: "Metal segment angle 488.1 degrees".
        {"conical 8 dB", horn_from_design(conical_design(10, 8)), options_for(8, 0, 1e3), {"cone_cannot_exist"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const HornAnalysis analysis = analyse_horn(row.horn, row.options);
        EXPECT_EQ(codes(analysis), row.expected);
        for (const HornCheck& check : analysis.checks) EXPECT_EQ(check.message.back(), '.');
    }
}

TEST(HornAnalysis, CheckMessages) {
    const HornAnalysis ten = analyse_horn(horn_from_design(pyramidal_design(10, 10, 0.9, 0.4)), options_for(10, 8.2, 12.4));
    EXPECT_THAT(ten.checks[0].message, ::testing::HasSubstr("optimum-horn formulas hold above about 15 dB; this horn gives 7.5 dB"));
    const HornAnalysis wg20 = analyse_horn(horn_from_design(pyramidal_design(10, 20, 0.42, 0.17)), options_for(20, 18, 26.5));
    EXPECT_EQ(wg20.checks[0].message,
              "The waveguide is below cut-off at 10.00 GHz (its TE10 cut-off is 14.05 GHz) and attenuates the feed by 1.8 "
              "dB per mm; choose a waveguide whose band holds the frequency.");
    const HornAnalysis five = analyse_horn(horn_from_design(pyramidal_design(10, 5, 0.9, 0.4)), options_for(5, 8.2, 12.4));
    EXPECT_EQ(five.checks[0].message,
              "No horn can be built: the mouth (15.9 mm by 27.9 mm) is smaller than the waveguide (22.9 mm by 10.2 mm); "
              "ask for a higher gain or choose a smaller waveguide.");
}

// The whole analysis of the 20 dB design: gain is directivity less the
// copper's loss (a few thousandths of a dB); the beamwidths lie within 2 % of
// the design's approximations 54 lambda/B and 79 lambda/A (15.5 and 17.7
// degrees); each phase centre lies behind the mouth, short of its apex.
TEST(HornAnalysis, WholeAnalysisOfThe20dBDesign) {
    const HornDimensions horn = horn_from_design(pyramidal_design(10, 20, 0.9, 0.4));
    const HornAnalysis analysis = analyse_horn(horn, options_for(20, 8.2, 12.4));
    ASSERT_TRUE(analysis.horn_exists);
    EXPECT_NEAR(analysis.gain_db, analysis.directivity_db - analysis.loss.conductor_db, 1e-15);
    EXPECT_GT(analysis.loss.conductor_db, 0.001);
    EXPECT_LT(analysis.loss.conductor_db, 0.01);
    EXPECT_EQ(analysis.loss.evanescent_db, 0);
    EXPECT_NEAR(analysis.aperture_efficiency, 0.51, 0.005);
    EXPECT_NEAR(*analysis.e_plane.beamwidth_3db_deg, 15.5, 0.02 * 15.5);
    EXPECT_NEAR(*analysis.h_plane.beamwidth_3db_deg, 17.7, 0.02 * 17.7);
    EXPECT_GT(*analysis.e_plane.beamwidth_10db_deg, *analysis.e_plane.beamwidth_3db_deg);
    EXPECT_TRUE(analysis.e_plane.first_side_lobe_db.has_value());
    for (const BeamFigures* plane : {&analysis.e_plane, &analysis.h_plane}) {
        EXPECT_GT(*plane->phase_centre_behind_mouth_m, 0);
        EXPECT_LT(*plane->phase_centre_behind_mouth_m, horn.apex_to_mouth_e_m);
    }
    ASSERT_TRUE(analysis.feed.has_value());
    EXPECT_NEAR(analysis.feed->te10_cutoff_hz / 1e9, 6.557, 1e-3);
    EXPECT_TRUE(analysis.checks.empty());
}

// The figures at 0.1 degree steps against those at 0.005 degree steps: the
// widths agree to 0.003 degree, the side lobes to 1e-3 dB and the phase
// centres to 0.05 %; by aperture theory, and with the E-plane's edge
// diffraction and the H-plane's wavefront (whose cuts give no side lobes).
TEST(HornAnalysis, BeamFiguresConvergeWithTheStep) {
    for (bool added : {false, true})
    for (const HornDimensions& horn : {horn_from_design(pyramidal_design(10, 20, 0.9, 0.4)),
                                       horn_from_design(pyramidal_design(10, 30, 0.9, 0.4)),
                                       horn_from_design(conical_design(10, 20))}) {
        SCOPED_TRACE(horn.mouth_a_m + horn.mouth_diameter_m + added);
        AnalysisOptions coarse = aperture_theory_only();
        coarse.edge_diffraction = coarse.wavefront = coarse.guide_wavenumber = added;
        AnalysisOptions fine = coarse;
        fine.cuts.step_deg = 0.005;
        const HornAnalysis coarse_run = analyse_horn(horn, coarse), fine_run = analyse_horn(horn, fine);
        for (const auto& [coarse, finer] : {std::pair{coarse_run.e_plane, fine_run.e_plane}, std::pair{coarse_run.h_plane, fine_run.h_plane}}) {
            EXPECT_NEAR(*coarse.beamwidth_3db_deg, *finer.beamwidth_3db_deg, 0.003);
            EXPECT_NEAR(*coarse.beamwidth_10db_deg, *finer.beamwidth_10db_deg, 0.003);
            EXPECT_EQ(coarse.first_side_lobe_db.has_value(), finer.first_side_lobe_db.has_value());
            if (coarse.first_side_lobe_db) {
                EXPECT_NEAR(*coarse.first_side_lobe_db, *finer.first_side_lobe_db, 1e-3);
            }
            EXPECT_NEAR(*coarse.phase_centre_behind_mouth_m, *finer.phase_centre_behind_mouth_m,
                        0.0005 * *finer.phase_centre_behind_mouth_m);
        }
    }
}

// A horn that cannot be built gets its checks and geometry but no figures.
TEST(HornAnalysis, NoFiguresForAHornThatCannotBeBuilt) {
    const HornAnalysis analysis = analyse_horn(horn_from_design(conical_design(10, 8)), options_for(8, 0, 1e3));
    EXPECT_FALSE(analysis.horn_exists);
    EXPECT_EQ(analysis.directivity_db, 0);
    EXPECT_TRUE(analysis.cuts.e_plane.level_db.empty());
    EXPECT_FALSE(analysis.e_plane.beamwidth_3db_deg.has_value());
}

// A mouth wider than max_cut_mouth_wavelengths gets its directivity and
// checks at once, but no cuts (whose work grows with the mouth: an 80 dB
// horn took 40 s).
TEST(HornAnalysis, CutsOfAMouthTooWideAreNotIntegrated) {
    const struct {
        double gain_db;
        bool integrated;
    } cases[] = {{20, true}, {30, true}, {40, false}, {80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain_db);
        const HornDimensions horn = horn_from_design(e_sectoral_design(10, c.gain_db));
        ASSERT_EQ(mouth_wavelengths(horn) <= max_cut_mouth_wavelengths, c.integrated) << mouth_wavelengths(horn);
        const HornAnalysis analysis = analyse_horn(horn, options_for(c.gain_db, 8.2, 12.4));
        EXPECT_TRUE(analysis.horn_exists);
        EXPECT_GT(analysis.directivity_db, 0);
        EXPECT_EQ(analysis.cuts_integrated, c.integrated);
        EXPECT_EQ(analysis.cuts.e_plane.level_db.empty(), !c.integrated);
        EXPECT_EQ(analysis.e_plane.beamwidth_3db_deg.has_value(), c.integrated);
    }
}

// A sweep's cuts to their main beams give the whole cuts' beamwidths and
// phase centres to the last bit, in a fraction of the samples; a horn of
// wild phase error (a 200 mm mouth on a 20 mm flare) too, whichever way
// its cuts end.
TEST(HornAnalysis, MainBeamCutsGiveTheWholeCutsFigures) {
    RectangularMeasurement wild;
    wild.kind = HornKind::pyramidal;
    wild.frequency_hz = 10e9;
    wild.waveguide_a_m = 0.9 * inch;
    wild.waveguide_b_m = 0.4 * inch;
    wild.mouth_a_m = wild.mouth_b_m = 0.2;
    wild.axial_length_m = 0.02;
    const struct {
        const char* what;
        HornDimensions horn;
    } cases[] = {
        {"pyramidal 20 dB", horn_from_design(pyramidal_design(10, 20, 0.9, 0.4))},
        {"pyramidal 30 dB", horn_from_design(pyramidal_design(10, 30, 0.9, 0.4))},
        {"pyramidal 12 dB", horn_from_design(pyramidal_design(10, 12, 0.9, 0.4))},
        {"E-plane 17 dB", horn_from_design(e_sectoral_design(10, 17))},
        {"H-plane 12 dB", horn_from_design(h_sectoral_design(10, 12))},
        {"conical 20 dB", horn_from_design(conical_design(10, 20))},
        {"wild flare", horn_from_measurement(wild)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const double ghz : {8.2, 9.35, 10.0, 12.4}) {
            SCOPED_TRACE(ghz);
            HornDimensions horn = c.horn;
            horn.frequency_hz = ghz * 1e9;
            AnalysisOptions whole_options, beam_options;
            whole_options.calibrated = false;
            beam_options.calibrated = false;
            beam_options.cuts.main_beam_only = true;
            const HornAnalysis whole = analyse_horn(horn, whole_options);
            const HornAnalysis beam = analyse_horn(horn, beam_options);
            ASSERT_TRUE(whole.cuts_integrated);
            EXPECT_LE(beam.cuts.e_plane.level_db.size(), whole.cuts.e_plane.level_db.size());
            for (const auto& [w, b] : {std::pair{whole.e_plane, beam.e_plane}, std::pair{whole.h_plane, beam.h_plane}}) {
                EXPECT_EQ(w.beamwidth_3db_deg, b.beamwidth_3db_deg);
                EXPECT_EQ(w.beamwidth_10db_deg, b.beamwidth_10db_deg);
                EXPECT_EQ(w.phase_centre_behind_mouth_m, b.phase_centre_behind_mouth_m);
                EXPECT_FALSE(b.first_side_lobe_db.has_value());
            }
            EXPECT_EQ(whole.directivity_db, beam.directivity_db);
        }
    }
    // The 20 dB horn's cuts at 10 GHz end within 30 degrees.
    AnalysisOptions beam_options;
    beam_options.calibrated = false;
    beam_options.cuts.main_beam_only = true;
    const HornAnalysis beam = analyse_horn(horn_from_design(pyramidal_design(10, 20, 0.9, 0.4)), beam_options);
    EXPECT_LT(beam.cuts.e_plane.level_db.size(), 301u);
    EXPECT_LT(beam.cuts.h_plane.level_db.size(), 301u);
}

// The gain check takes the walls' loss off the directivity: a directivity
// on the request with a loss of 3 dB falls 2.8 dB short and fails; 0.2 dB
// of loss passes; a loss past 1000 dB is said without its figure.
TEST(HornChecks, TheGainCheckCountsTheWallsLoss) {
    const HornDimensions horn = horn_from_design(e_sectoral_design(10, 20));
    CheckLimits limits;
    limits.required_gain_db = 20;
    auto gain_message = [&](double loss_db) {
        for (const HornCheck& check : check_horn(horn, limits, 20.2, loss_db))
            if (check.code == "gain_differs_from_required") return check.message;
        return std::string();
    };
    EXPECT_EQ(gain_message(0.2), "");
    EXPECT_NE(gain_message(3).find("but 17.2 dB with its walls' loss of 3.0 dB, 2.8 dB below the 20.0 dB asked for"),
              std::string::npos)
        << gain_message(3);
    EXPECT_NE(gain_message(5000).find("its walls' loss is over 1000 dB"), std::string::npos) << gain_message(5000);
}

// The E-plane's edge diffraction and the H-plane's wavefront bring the
// short, wide pyramids that aperture theory leaves 0.8 to 1.4 dB low near
// their full-wave runs (calibration/reference/library.jsonl: 8.96, 12.01,
// 14.90 and 19.87 dB for the 10, 12, 15 and 20 dB designs), and leave the
// long ones where they were; the H-plane's widths follow the wavefront, the
// E-plane's -3 dB width the edges' pattern.
TEST(HornAnalysis, EdgeDiffractionAndWavefrontMeetTheFullWaveRuns) {
    const struct {
        double required_db, full_wave_db, within_db;
    } rows[] = {{10, 8.96, 0.5}, {12, 12.01, 0.15}, {15, 14.90, 0.15}, {20, 19.87, 0.2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.required_db);
        const HornDimensions horn = horn_from_design(pyramidal_design(10, row.required_db, 0.9, 0.4));
        AnalysisOptions options = options_for(row.required_db, 8.2, 12.4);
        const HornAnalysis aperture = analyse_horn(horn, options);
        options.edge_diffraction = options.wavefront = options.guide_wavenumber = true;
        const HornAnalysis both = analyse_horn(horn, options);
        EXPECT_NEAR(both.directivity_db, row.full_wave_db, row.within_db);
        EXPECT_NEAR(both.gain_db, both.directivity_db - both.loss.conductor_db, 1e-12);
        EXPECT_NE(*both.h_plane.beamwidth_3db_deg, *aperture.h_plane.beamwidth_3db_deg);
        EXPECT_NE(*both.e_plane.beamwidth_3db_deg, *aperture.e_plane.beamwidth_3db_deg);
        // A pyramid's -10 dB E-plane width stays aperture theory's (horn_analysis.cpp).
        EXPECT_EQ(both.e_plane.beamwidth_10db_deg, aperture.e_plane.beamwidth_10db_deg);
    }
    // A cone is left as it is.
    const HornDimensions cone = horn_from_design(conical_design(10, 20));
    AnalysisOptions options = options_for(20, 0, 1e3);
    const HornAnalysis aperture = analyse_horn(cone, options);
    options.edge_diffraction = options.wavefront = options.guide_wavenumber = true;
    EXPECT_EQ(analyse_horn(cone, options).directivity_db, aperture.directivity_db);
}

// The E-plane sectoral horns, whose wave runs at the guide's wavenumber
// (radiating_horn): two short ones of the reference library, 13.47 and 9.61
// dB full-wave, 2.1 and 1.2 dB above aperture theory, within half a dB
// with the E-plane's edges and the guide's wavenumber.
TEST(HornAnalysis, ESectoralHornsRadiateAtTheGuidesWavenumber) {
    const struct {
        double mouth_b_m, apex_m, axial_m, full_wave_db;
    } rows[] = {{0.122056, 0.12042743776046156, 0.110403, 13.47}, {0.048591, 0.015496117638980957, 0.012256, 9.61}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mouth_b_m);
        const HornDimensions horn{.kind = HornKind::e_sectoral, .frequency_hz = 10e9, .waveguide_a_m = 0.9 * inch,
                                  .waveguide_b_m = 0.4 * inch, .mouth_a_m = 0.9 * inch, .mouth_b_m = row.mouth_b_m,
                                  .apex_to_mouth_e_m = row.apex_m,
                                  .apex_to_mouth_h_m = std::numeric_limits<double>::infinity(),
                                  .axial_length_m = row.axial_m};
        const HornDimensions radiating = radiating_horn(horn);
        EXPECT_NEAR(radiating.apex_to_mouth_e_m / horn.apex_to_mouth_e_m, 1.325, 0.001);
        EXPECT_EQ(radiating.mouth_b_m, horn.mouth_b_m);
        AnalysisOptions options = aperture_theory_only();
        const double aperture_db = analyse_horn(horn, options).directivity_db;
        options.edge_diffraction = options.wavefront = options.guide_wavenumber = true;
        const double both_db = analyse_horn(horn, options).directivity_db;
        EXPECT_LT(aperture_db, row.full_wave_db - 1);
        EXPECT_NEAR(both_db, row.full_wave_db, 0.5);
    }
    // The other kinds radiate as built.
    const HornDimensions pyramid = horn_from_design(pyramidal_design(10, 20, 0.9, 0.4));
    EXPECT_EQ(radiating_horn(pyramid).apex_to_mouth_e_m, pyramid.apex_to_mouth_e_m);
}
