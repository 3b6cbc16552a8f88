#include "refinement/horn_run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dishfeed/revolved_feed.h"
#include "fullwave/full_wave_run.h"
#include "fullwave/horn_model.h"
#include "workshop/revolved_pieces.h"

// A run gives figures only when its field decayed to the model's end
// before the model's last time step, and its far field is a field.
TEST(UnconvergedRun, OnlyARunThatDecayedAndRadiatedGivesFigures) {
    FullWaveModel model;
    model.max_timesteps = 200000;
    model.end_energy_db = -40;
    FullWaveFigures good;
    good.complete = true;
    good.directivity_db = 12.1;
    good.gain_db = 12.0;
    FullWaveRun run;
    run.timesteps = 5000;
    run.last_energy_db = -95.3;
    run.radiated_power_w = 1e-3;
    EXPECT_EQ(unconverged_run(run, model, good), "");

    FullWaveRun out_of_steps = run;
    out_of_steps.timesteps = 199999;
    out_of_steps.last_energy_db = -0.0;
    EXPECT_NE(unconverged_run(out_of_steps, model, good).find("did not converge"), std::string::npos);
    FullWaveRun not_decayed = run;
    not_decayed.last_energy_db = -31;
    EXPECT_NE(unconverged_run(not_decayed, model, good).find("fell by 31.0 dB"), std::string::npos);
    // No progress line read (a run of a second): its steps decide.
    FullWaveRun unread = run;
    unread.last_energy_db = 0;
    EXPECT_EQ(unconverged_run(unread, model, good), "");

    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (double directivity : {nan, inf}) {
        FullWaveFigures diverged = good;
        diverged.directivity_db = directivity;
        EXPECT_NE(unconverged_run(run, model, diverged).find("diverged"), std::string::npos);
    }
    for (double power : {0.0, nan, inf}) {
        FullWaveRun no_field = run;
        no_field.radiated_power_w = power;
        EXPECT_NE(unconverged_run(no_field, model, good).find("diverged"), std::string::npos);
    }
    FullWaveFigures incomplete = good;
    incomplete.complete = false;
    EXPECT_NE(unconverged_run(run, model, incomplete).find("diverged"), std::string::npos);
}

// A choke feed through the real openEMS at the coarse mesh (some 53,000
// cells, seconds): it converges, its guide is matched into the open
// (S11 under -15 dB: the ring takes away the open guide's mismatch), and
// the ring makes the E-plane beam nearly as wide as the H-plane's
// (within 15 degrees at 10 dB), which is the ring's purpose (Kumar 1978).
TEST(RevolvedFeedRun, AChokeFeedConvergesMatchedWithNearlyEqualBeams) {
    if (!openems_installed(FullWaveJob{})) GTEST_SKIP() << "openEMS is not installed";
    HornRunRequest request;
    request.dimensions = revolved_feed_start(RevolvedFeed::choke, 10.368e9, prime_focus_dish(0.6, 0.24));
    request.mesh = MeshLevel::coarse;
    request.threads = 2;
    const HornRunOutcome out = run_horn_full_wave(request);
    ASSERT_TRUE(out.failure.empty()) << out.failure;
    ASSERT_TRUE(out.figures.complete);
    EXPECT_LT(out.figures.port.s11_db, -15);
    EXPECT_GT(out.figures.directivity_db, 7);
    EXPECT_LT(out.figures.directivity_db, 11);
    ASSERT_TRUE(out.figures.e_plane.beamwidth_10db_deg && out.figures.h_plane.beamwidth_10db_deg);
    EXPECT_NEAR(*out.figures.e_plane.beamwidth_10db_deg, *out.figures.h_plane.beamwidth_10db_deg, 15);
}

// The revolved feeds' probe model (fullwave/horn_model.h, probe_horn_model):
// the pin, its hole and the back short where the build sheet puts them
// (workshop/revolved_pieces.h: the input guide as the cone's throat tube,
// the pin a quarter of its TE11 guide wavelength in front of the short, a
// quarter wavelength long, the band's socket), and the choke's floor half
// a guide wavelength past the pin, as its build sheet has it.
namespace {

RevolvedPieces sheet_pieces(const HornDimensions& h) {
    RevolvedPiecesInput in;
    RevolvedFeedShape& s = in.shape;
    s.choke = h.revolved == RevolvedFeed::choke;
    s.frequency_ghz = h.frequency_hz / 1e9;
    s.throat_mm = h.throat_diameter_m * 1000;
    s.mouth_mm = h.mouth_diameter_m * 1000;
    s.step_mm = h.step_length_m * 1000;
    s.phasing_mm = h.phasing_length_m * 1000;
    s.depth_mm = h.choke_depth_m * 1000;
    s.width_mm = h.choke_width_m * 1000;
    s.setback_mm = h.choke_setback_m * 1000;
    s.wall_mm = 0.5L;  // the choke's walls; the sheet thin, as the model's walls are sheets
    in.thickness_mm = 0;
    in.connector = probe_connector(default_feed_band(s.frequency_ghz).high_ghz);
    return revolved_pieces(in);
}

bool on_a_line(const std::vector<double>& lines, double v) {
    return std::any_of(lines.begin(), lines.end(), [&](double l) { return std::fabs(l - v) < 1e-6; });
}

}  // namespace

TEST(RevolvedFeedProbe, ThePinAndTheShortStandWhereTheBuildSheetPutsThem) {
    for (RevolvedFeed kind : {RevolvedFeed::dual_mode, RevolvedFeed::choke}) {
        const HornDimensions h = revolved_feed_start(kind, 10.368e9, prime_focus_dish(1, 0.4));
        const RevolvedPieces sheet = sheet_pieces(h);
        const CircularThroat& g = sheet.guide_figures;
        ASSERT_TRUE(sheet.guide.connector.has_value());
        const CoaxConnector& k = *sheet.guide.connector;
        const ExcitationBand band = excitation_band(h, {});
        for (MeshLevel level : {MeshLevel::coarse, MeshLevel::normal}) {
            const std::string name = std::string(revolved_feed_name(kind)) + " " + mesh_level_name(level);
            const FullWaveModel m = probe_horn_model(h, band.low_hz, band.high_hz, level, build_sheet_probe(h));
            ASSERT_TRUE(m.failure.empty()) << name << ": " << m.failure;
            ASSERT_EQ(m.feed, FeedModel::probe);
            ASSERT_EQ(m.symmetry, ModelSymmetry::magnetic_half);
            const CoaxProbe& p = m.probe;
            const double r = static_cast<double>(g.diameter_mm) / 2;
            // The guide's wall where the pin enters, the socket's pin and bore.
            EXPECT_NEAR(p.wall_y_mm, -r, 1e-9) << name;
            EXPECT_NEAR(p.figures.pin_diameter_mm, static_cast<double>(k.pin_mm), 1e-9) << name;
            EXPECT_NEAR(p.figures.dielectric_diameter_mm, static_cast<double>(k.bore_mm), 1e-9) << name;
            // The pin's axis and its length as the sheet's, on lines.
            EXPECT_NEAR(p.axis_z_mm - m.port.short_z_mm, static_cast<double>(g.probe_from_short_mm), 1e-6) << name;
            EXPECT_NEAR(p.tip_y_mm - p.wall_y_mm, static_cast<double>(g.probe_length_mm), 1e-6) << name;
            EXPECT_TRUE(on_a_line(m.lines_mm[2], p.axis_z_mm) && on_a_line(m.lines_mm[2], m.port.short_z_mm)) << name;
            EXPECT_TRUE(on_a_line(m.lines_mm[1], p.wall_y_mm) && on_a_line(m.lines_mm[1], p.tip_y_mm)) << name;
            // Metal along the pin, the hole round it PTFE, the short across
            // the guide, the guide open in front of the pin.
            const double rp = p.figures.pin_diameter_mm / 2, ro = p.figures.dielectric_diameter_mm / 2;
            for (double y = p.wall_y_mm + 0.2; y < p.tip_y_mm; y += 0.5)
                EXPECT_TRUE(metal_at(m, {rp / 2, y, p.axis_z_mm}, 0)) << name << " pin at y " << y;
            EXPECT_FALSE(metal_at(m, {0, p.tip_y_mm + 0.5, p.axis_z_mm}, 0)) << name;
            EXPECT_FALSE(metal_at(m, {0, p.wall_y_mm, p.axis_z_mm + (rp + ro) / 2}, 0)) << name << " the hole";
            EXPECT_TRUE(dielectric_at(m, {0, p.wall_y_mm - 1, p.axis_z_mm + (rp + ro) / 2})) << name;
            EXPECT_TRUE(metal_at(m, {r / 2, 0, m.port.short_z_mm}, 1e-6)) << name;
            EXPECT_FALSE(metal_at(m, {r / 2, 0, p.axis_z_mm + 5}, 0)) << name;
            // The step's plane (z = 0: the dual-mode's taper, the choke's
            // floor) as far past the pin as the sheet's; the choke's floor's
            // metal there, out from the guide's wall across the cavity.
            EXPECT_NEAR(0 - p.axis_z_mm, static_cast<double>(sheet.step_from_short_mm - g.probe_from_short_mm), 1e-6)
                << name;
            if (kind == RevolvedFeed::choke) {
                EXPECT_TRUE(metal_at(m, {r + h.choke_width_m * 1000 / 2, 0, -0.1}, 0)) << name << " the floor";
            }
            EXPECT_LE(model_cells(m), max_model_cells);
        }
    }
}

// The choke's whole probe model through the real openEMS at the coarse
// mesh (some 210,000 cells, half a minute on two threads): it converges,
// with a finite S11 that is the probe's (the connector's, not the port's).
TEST(RevolvedFeedProbe, AChokeFedByItsProbeConvergesWithAFiniteMatch) {
    if (!openems_installed(FullWaveJob{})) GTEST_SKIP() << "openEMS is not installed";
    HornRunRequest request;
    request.dimensions = revolved_feed_start(RevolvedFeed::choke, 10.368e9, prime_focus_dish(1, 0.4));
    request.mesh = MeshLevel::coarse;
    request.threads = 2;
    request.feed = FeedModel::probe;
    const HornRunOutcome out = run_horn_full_wave(request);
    ASSERT_TRUE(out.failure.empty()) << out.failure;
    ASSERT_TRUE(out.figures.complete);
    EXPECT_EQ(out.model.feed, FeedModel::probe);
    EXPECT_FALSE(out.cascade.used);
    ASSERT_TRUE(std::isfinite(out.figures.port.s11_db));
    EXPECT_LT(out.figures.port.s11_db, -5);
    EXPECT_GT(out.figures.directivity_db, 7);
    EXPECT_LT(out.figures.directivity_db, 11);
}
