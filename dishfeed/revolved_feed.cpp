#include "dishfeed/revolved_feed.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;
constexpr long double c_m_per_s = 299792458.0L;

// The roots that set the circular guide's cut-offs, lambda_c = pi d / x
// (Pozar, Microwave Engineering, 4th ed., tables 3.3 and 3.4): TE11 by
// J1'(x) = 0, TM01 by J0, TM11 by J1, TE12 by J1' again.
constexpr long double te11 = 1.841184L, tm01 = 2.404826L, tm11 = 3.831706L, te12 = 5.331443L;

// The guide's diameter whose mode of root x is cut off at the wavelength.
constexpr long double cutoff_diameter(long double root) { return root / pi; }  // in wavelengths

long double wavelength(double frequency_hz) { return c_m_per_s / static_cast<long double>(frequency_hz); }

// beta / k of the mode of root x in a guide of diameter d wavelengths.
long double slowness(long double root, long double d) {
    const long double r = root / (pi * d);
    return r < 1 ? std::sqrt(1 - r * r) : 0;
}

}  // namespace

HornDimensions dual_mode_horn(double frequency_hz, double throat_m, double mouth_m, double step_m, double phasing_m) {
    HornDimensions h;
    h.kind = HornKind::conical;
    h.revolved = RevolvedFeed::dual_mode;
    h.frequency_hz = frequency_hz;
    h.throat_diameter_m = throat_m;
    h.mouth_diameter_m = mouth_m;
    h.step_length_m = step_m > 0 ? step_m : 0;
    h.phasing_length_m = phasing_m;
    h.axial_length_m = h.step_length_m + phasing_m;
    // No apex: the plain cone's figure set so that the horn reads as one.
    h.cone_apex_to_mouth_m = h.axial_length_m;
    return h;
}

HornDimensions choke_horn(double frequency_hz, double guide_m, double depth_m, double width_m, double setback_m) {
    HornDimensions h;
    h.kind = HornKind::conical;
    h.revolved = RevolvedFeed::choke;
    h.frequency_hz = frequency_hz;
    const double wall = static_cast<double>(wavelength(frequency_hz)) * choke_wall_wavelengths;
    h.throat_diameter_m = guide_m;
    h.choke_depth_m = depth_m;
    h.choke_width_m = width_m;
    h.choke_setback_m = setback_m;
    // The ring's outside: the guide's wall, the cavity, the ring's wall.
    h.mouth_diameter_m = guide_m + 2 * (2 * wall + width_m);
    // From the cavity's floor to the guide's mouth.
    h.axial_length_m = depth_m + setback_m;
    h.cone_apex_to_mouth_m = h.axial_length_m;
    return h;
}

std::vector<double> revolved_feed_dimensions(const HornDimensions& h) {
    if (h.revolved == RevolvedFeed::dual_mode)
        return {h.throat_diameter_m, h.mouth_diameter_m, h.step_length_m, h.phasing_length_m};
    return {h.throat_diameter_m, h.choke_depth_m, h.choke_width_m, h.choke_setback_m};
}

HornDimensions revolved_feed_horn(RevolvedFeed kind, double frequency_hz, const std::vector<double>& x) {
    if (kind == RevolvedFeed::dual_mode) return dual_mode_horn(frequency_hz, x.at(0), x.at(1), x.at(2), x.at(3));
    return choke_horn(frequency_hz, x.at(0), x.at(1), x.at(2), x.at(3));
}

RevolvedFeedRange revolved_feed_range(RevolvedFeed kind) {
    if (kind == RevolvedFeed::dual_mode) {
        // The input guide carries TE11 and not TM11 (nor TM01, which the
        // symmetric step would not excite anyway): 0.586 to 0.766
        // wavelengths, kept 5 % clear of TE11's (the run's excitation
        // band must stay clear of the guide's cut-off) and 1 % of TM01's. The main guide carries TM11
        // (above 1.220) and not TE12 (1.697), which the step would excite
        // with the wrong taper. The step from a sheer one to a 1.5
        // wavelength taper, the phasing length from a third of a
        // wavelength to three.
        return {{static_cast<double>(cutoff_diameter(te11) * 1.05L), static_cast<double>(cutoff_diameter(tm11) * 1.01L), 0.0, 0.3},
                {static_cast<double>(cutoff_diameter(tm01) * 0.99L), static_cast<double>(cutoff_diameter(te12) * 0.98L), 1.5, 3.0}};
    }
    // The guide above TE11's cut-off and below TM11's (the next mode of the
    // cos phi symmetry that TE11 has), 4 % clear of TE11's as the input
    // guide; the cavity from 0.15 to 0.45
    // wavelengths deep (its quarter guide wavelength lies near 0.26, below),
    // 0.1 to 0.9 wide; its face from 0.1 ahead of the guide's mouth (the
    // guide still stands out of the cavity's floor) to half a wavelength
    // behind.
    return {{static_cast<double>(cutoff_diameter(te11) * 1.04L), 0.15, 0.10, -0.1},
            {static_cast<double>(cutoff_diameter(tm11) * 0.95L), 0.45, 0.90, 0.5}};
}

HornDimensions revolved_feed_start(RevolvedFeed kind, double frequency_hz, const DishGeometry& dish) {
    const long double lambda = wavelength(frequency_hz);
    if (kind == RevolvedFeed::dual_mode) {
        // The W2IMU's proportions as the amateur books give them: the main
        // guide some 1.31 wavelengths across, just over TM11's cut-off
        // (1.220) so that the step converts a useful share into it, the
        // input guide about 0.71 (single-mode TE11, between 0.586 and
        // 0.766), joined by a taper of about 30 degrees' half-angle.
        const long double throat = 0.71L, mouth = 1.31L;
        const long double step = (mouth - throat) / 2 / std::tan(30 * pi / 180);
        // The phasing length: the two modes leave the step together and
        // must reach the mouth in phase (Potter), a slip of one turn
        // between TE11's and TM11's propagation constants over the main
        // guide, L = lambda / (beta_TE11 / k - beta_TM11 / k); 1.89
        // wavelengths at 1.31 across. The TM11 made along the taper's
        // wide end slips less, so the search takes it from there.
        const long double phasing = 1 / (slowness(te11, mouth) - slowness(tm11, mouth));
        return dual_mode_horn(frequency_hz, static_cast<double>(throat * lambda), static_cast<double>(mouth * lambda),
                              static_cast<double>(step * lambda), static_cast<double>(phasing * lambda));
    }
    // Kumar's and the VE4MA's feed: the open guide sets the beam, so it is
    // narrower for a deeper dish; about 0.70 wavelengths for a rim at 80
    // degrees (f/D 0.3) to 0.80 at 58 (f/D 0.45), between the cut-offs of
    // TE11 (0.586) and TM11 (1.220), kept from 0.66 to 0.85 at the start:
    // an open guide's beam narrows as it widens.
    const long double rim_deg = static_cast<long double>(dish.edge_half_angle_rad) * 180 / pi;
    long double guide = 0.70L + (80 - rim_deg) / (80 - 58) * 0.10L;
    guide = std::fmax(0.66L, std::fmin(0.85L, guide));
    // The cavity a quarter of its own guide wavelength deep: it carries the
    // coaxial TE11 between the guide's outside (radius a) and the ring's
    // inside (b), cut off near lambda_c = pi (a + b) (Marcuvitz, Waveguide
    // Handbook, sect. 2.4), so its guide wavelength is a little over the
    // free one's: 0.26 wavelengths for the start's ring. Its width about
    // 0.45 wavelengths, the ring's outside some 1.7 across; its face 0.1
    // wavelengths behind the guide's mouth, as the amateur feeds set it
    // (the search moves both).
    const long double width = 0.45L, wall = choke_wall_wavelengths;
    const long double a = guide / 2 + wall, b = a + width;
    const long double cut = pi * (a + b);
    const long double depth = 0.25L / std::sqrt(1 - 1 / (cut * cut));
    return choke_horn(frequency_hz, static_cast<double>(guide * lambda), static_cast<double>(depth * lambda),
                      static_cast<double>(width * lambda), static_cast<double>(0.1L * lambda));
}

const char* revolved_feed_name(RevolvedFeed kind) {
    return kind == RevolvedFeed::dual_mode ? "dual-mode" : kind == RevolvedFeed::choke ? "choke" : "conical";
}
