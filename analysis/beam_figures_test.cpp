#include "analysis/beam_figures.h"

#include "analysis/far_field_cut.h"
#include "analysis/physical_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double lambda = 0.03;

// A cut sampled from a level function of the angle in degrees and a phase
// function of the angle in radians.
template <typename Level, typename Phase>
FarFieldCut sampled_cut(double step_deg, double max_deg, Level level, Phase phase) {
    FarFieldCut cut;
    cut.step_deg = step_deg;
    for (int i = 0; i * step_deg <= max_deg + 1e-9; ++i) {
        cut.level_db.push_back(level(i * step_deg));
        cut.phase_rad.push_back(phase(i * step_deg * pi / 180));
    }
    return cut;
}

HornDimensions line_sources(double a_m, double b_m, double rho_1_m, double rho_2_m) {
    return {.frequency_hz = speed_of_light_m_per_s / lambda, .mouth_a_m = a_m, .mouth_b_m = b_m,
            .apex_to_mouth_e_m = rho_1_m, .apex_to_mouth_h_m = rho_2_m};
}

}  // namespace

// A Gaussian beam, -12 (theta/20)^2 dB: its -3 dB and -10 dB full widths are 20
// and 36.51 degrees; the linear interpolation in dB errs by step^2 L''/(8 L').
TEST(BeamFigures, BeamwidthsOfAGaussianBeam) {
    const auto cut = sampled_cut(0.1, 90, [](double deg) { return -12 * (deg / 20) * (deg / 20); }, [](double) { return 0.0; });
    EXPECT_NEAR(*beamwidth_deg(cut, -3), 20.0, 1e-3);
    EXPECT_NEAR(*beamwidth_deg(cut, -10), 40 * std::sqrt(10.0 / 12), 1e-3);
    EXPECT_FALSE(first_side_lobe_db(cut).has_value());
}

// A cut that never falls so far has no such width; one whose peak lies off
// the axis is measured from the peak outwards.
TEST(BeamFigures, BeamwidthNotReachedOrPeakOffAxis) {
    const auto wide = sampled_cut(0.1, 90, [](double deg) { return -5 * (deg / 90) * (deg / 90); }, [](double) { return 0.0; });
    EXPECT_NEAR(*beamwidth_deg(wide, -3), 180 * std::sqrt(0.6), 1e-3);
    EXPECT_FALSE(beamwidth_deg(wide, -10).has_value());
    const auto split = sampled_cut(0.1, 90, [](double deg) { return -((deg - 10) / 5) * ((deg - 10) / 5); }, [](double) { return 0.0; });
    EXPECT_NEAR(*beamwidth_deg(split, -3), 2 * (10 + 5 * std::sqrt(3.0)), 1e-3);
}

// |sin u / u| with u = 10 sin theta: the first side lobe at u = 4.4934 lies
// 13.26 dB down; the parabola through the three samples around it finds it
// to 1e-4 dB at 0.1 degree steps.
TEST(BeamFigures, SideLobeOfASinc) {
    const auto cut = sampled_cut(0.1, 90, [](double deg) {
        const double u = 10 * std::sin(deg * pi / 180);
        return u == 0 ? 0.0 : 20 * std::log10(std::fabs(std::sin(u) / u));
    }, [](double) { return 0.0; });
    EXPECT_NEAR(*first_side_lobe_db(cut), 13.2615, 1e-4);
}

// A phase k d (1 - cos theta) + constant is exactly the one of a source d behind
// the mouth; its fitted phase centre is d, whatever the constant.
TEST(BeamFigures, PhaseCentreOfAPointSourceBehindTheMouth) {
    const double k = 2 * pi / lambda;
    for (double d : {0.0, 0.05, -0.02, 0.5}) {
        SCOPED_TRACE(d);
        const auto cut = sampled_cut(0.1, 90, [](double deg) { return -deg / 3; }, [&](double theta) { return 1.3 + k * d * (1 - std::cos(theta)); });
        EXPECT_NEAR(*phase_centre_behind_mouth_m(cut, lambda, 15.0), d, 1e-12);
    }
    const auto short_cut = sampled_cut(0.1, 0.1, [](double) { return 0.0; }, [](double) { return 0.0; });
    EXPECT_FALSE(phase_centre_behind_mouth_m(short_cut, lambda, 15.0).has_value());
}

// On real apertures: an in-phase mouth radiates from its own plane (d = 0);
// a mouth whose quadratic phase error is large radiates from near its apex,
// since each direction's field then comes from the point whose ray leaves the
// apex in that direction (stationary phase: psi ~ k rho sin^2(theta) / 2,
// which is k rho (1 - cos theta) to within (1 + cos theta)/2, 1.5 % at the
// beam's 14-degree edge).
TEST(BeamFigures, PhaseCentreOfApertures) {
    const double apex = 200 * lambda;
    const FarFieldCuts in_phase = far_field_cuts(line_sources(6 * lambda, 6 * lambda, INFINITY, INFINITY), {});
    EXPECT_NEAR(*beam_figures(in_phase.e_plane, lambda).phase_centre_behind_mouth_m, 0.0, 1e-12);
    EXPECT_NEAR(*beam_figures(in_phase.h_plane, lambda).phase_centre_behind_mouth_m, 0.0, 1e-12);
    // B = 100 lambda over rho = 200 lambda: phase error s = B^2 / (8 lambda rho) = 6.25 turns.
    const FarFieldCuts defocused = far_field_cuts(line_sources(6 * lambda, 100 * lambda, apex, INFINITY), {});
    EXPECT_NEAR(*beam_figures(defocused.e_plane, lambda).phase_centre_behind_mouth_m / apex, 1.0, 0.03);
}
