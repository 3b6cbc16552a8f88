#include "dishfeed/dish_budget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>

#include "analysis/bessel_j01.h"
#include "analysis/physical_constants.h"

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;
constexpr double degree = std::numbers::pi / 180;
constexpr long double boltzmann_j_per_k = 1.380649e-23L;  // exact (SI 2019)

using Complex = std::complex<double>;

std::size_t samples(const FeedPattern& p) { return std::min(p.e_plane.size(), p.h_plane.size()); }

// A cut at an angle, linear between its samples; 0 past its end.
Complex at(const std::vector<Complex>& cut, double step, double theta) {
    if (cut.size() < 2 || theta < 0) return cut.empty() ? Complex{} : cut[0];
    const double position = theta / step;
    if (position > static_cast<double>(cut.size() - 1) + 1e-9) return {};
    const std::size_t i = std::min(cut.size() - 2, static_cast<std::size_t>(position));
    const double t = position - static_cast<double>(i);
    return cut[i] + (cut[i + 1] - cut[i]) * t;
}

// The integral of f over [a, b] by Simpson's rule on n (even) parts.
template <class T>
T simpson(double a, double b, int n, const std::function<T(double)>& f) {
    if (!(b > a)) return T{};
    const double h = (b - a) / n;
    T sum = f(a) + f(b);
    for (int i = 1; i < n; ++i) sum += f(a + h * i) * (i % 2 ? 4.0 : 2.0);
    return sum * (h / 3);
}

// The parts an integral over the dish takes: a tenth of a degree or finer.
int parts(double a, double b) { return 2 * std::max(50, static_cast<int>(std::ceil((b - a) / degree * 5))); }

Complex co_polar(const FeedPattern& p, double theta) {
    return (at(p.e_plane, p.step_rad, theta) + at(p.h_plane, p.step_rad, theta)) / 2.0;
}

// The focal length of the paraboloid of the dish's diameter and half-angle
// (a prime-focus dish's own; an offset dish's equivalent).
double equivalent_focal_length(const DishGeometry& dish) {
    return dish.aperture_diameter_m / (4 * std::tan(dish.edge_half_angle_rad / 2));
}

// The aperture's far field at psi in the E-plane (sign -1) or the H-plane (+1).
double secondary_level(const FeedPattern& p, double theta0, double theta_b, double focal, double k, double psi, double sign) {
    const double s = std::sin(psi);
    const Complex field = simpson<Complex>(theta_b, theta0, parts(theta_b, theta0), [&](double theta) {
        const Complex a = at(p.e_plane, p.step_rad, theta), b = at(p.h_plane, p.step_rad, theta);
        const double x = k * 2 * focal * std::tan(theta / 2) * s;
        const BesselJ01 j = bessel_j01(x);
        return std::tan(theta / 2) * ((a + b) / 2.0 * j.j0 + sign * (a - b) / 2.0 * bessel_j2(x, j));
    });
    return std::abs(field) * (1 + std::cos(psi)) / 2;
}

// The full width where the level first falls to half the power on the axis.
double half_power_width_deg(const std::function<double(double)>& level, double step) {
    const double peak = level(0);
    if (!(peak > 0)) return 0;
    const double half = peak / std::sqrt(2.0);
    double low = 0, high = step;
    while (level(high) > half) {
        low = high;
        high += step;
        if (high > std::numbers::pi / 2) return 0;
    }
    for (int i = 0; i < 50; ++i) {
        const double middle = (low + high) / 2;
        (level(middle) > half ? low : high) = middle;
    }
    return 2 * (low + high) / 2 / degree;
}

// The path through the homogeneous shell of the atmosphere over a round
// earth, in its thickness: sqrt((R/H sin e)^2 + 2 R/H + 1) - R/H sin e.
long double air_masses(long double elevation_rad) {
    constexpr long double ratio = 6371.0L / 6.0L;  // the earth's radius over the shell's thickness
    const long double s = std::sin(elevation_rad);
    return std::sqrt(ratio * ratio * s * s + 2 * ratio + 1) - ratio * s;
}

double to_db(long double ratio) { return static_cast<double>(10 * std::log10(ratio)); }

}  // namespace

double ruze_efficiency(double rms_m, double wavelength_m) {
    const long double phase = 4 * pi * rms_m / wavelength_m;
    return static_cast<double>(std::exp(-phase * phase));
}

double mismatch_efficiency(double s11_db) {
    const long double gamma = std::pow(10.0L, static_cast<long double>(s11_db) / 20);
    return static_cast<double>(1 - gamma * gamma);
}

double lna_temperature_k(double noise_figure_db) {
    return static_cast<double>(ground_temperature_k * (std::pow(10.0L, static_cast<long double>(noise_figure_db) / 10) - 1));
}

double strut_blockage_efficiency(const FeedPattern& p, const DishGeometry& dish, double theta_b, int struts, double width_m) {
    const double theta0 = dish.edge_half_angle_rad;
    if (struts <= 0 || !(width_m > 0) || samples(p) < 2 || !(theta0 > 0)) return 1;
    auto tan_weighted = [&](double theta) { return co_polar(p, theta) * std::tan(theta / 2); };
    const Complex whole = simpson<Complex>(0, theta0, parts(0, theta0), tan_weighted);
    if (std::abs(whole) == 0) return 1;
    const double tb = std::min(theta_b, theta0);
    const Complex feed_share = simpson<Complex>(0, tb, parts(0, tb), tan_weighted) / whole;
    const Complex strips = simpson<Complex>(tb, theta0, parts(tb, theta0), [&](double theta) { return co_polar(p, theta); });
    const Complex strut_share = static_cast<double>(struts) * width_m * strips /
                                (4 * std::numbers::pi * equivalent_focal_length(dish) * whole);
    const double unblocked = std::norm(1.0 - feed_share);
    return unblocked > 0 ? std::norm(1.0 - feed_share - strut_share) / unblocked : 1;
}

DishBeamwidths dish_beamwidths(const FeedPattern& p, const DishGeometry& dish, double theta_b, double wavelength_m) {
    DishBeamwidths w;
    const double theta0 = dish.edge_half_angle_rad;
    if (samples(p) < 2 || !(theta0 > 0) || !(wavelength_m > 0)) return w;
    const double k = 2 * std::numbers::pi / wavelength_m, focal = equivalent_focal_length(dish);
    const double tb = std::min(theta_b, theta0);
    const double step = wavelength_m / dish.aperture_diameter_m / 20;  // a fortieth of the usual width
    w.e_deg = half_power_width_deg([&](double psi) { return secondary_level(p, theta0, tb, focal, k, psi, -1); }, step);
    w.h_deg = half_power_width_deg([&](double psi) { return secondary_level(p, theta0, tb, focal, k, psi, +1); }, step);
    return w;
}

std::optional<double> zenith_attenuation_db(double frequency_hz) {
    // Approximate values of ITU-R P.676's zenith attenuation of a clear
    // standard atmosphere (dry air and 7.5 g/m^3 of water vapour at the
    // ground, sea level): oxygen's wing rising slowly to 15 GHz, the water
    // line at 22.2 GHz, oxygen's band beyond 50 GHz.
    static constexpr std::array<std::array<double, 2>, 17> table{{
        {1, 0.033}, {2, 0.035}, {4, 0.038}, {6, 0.042}, {8, 0.046}, {10, 0.052}, {12, 0.060}, {15, 0.080}, {18, 0.12},
        {20, 0.18}, {22.2, 0.27}, {24, 0.22}, {26, 0.18}, {30, 0.17}, {35, 0.22}, {40, 0.30}, {50, 1.3}}};
    const double ghz = frequency_hz / 1e9;
    if (!(ghz >= table.front()[0] && ghz <= table.back()[0])) return std::nullopt;
    for (std::size_t i = 1; i < table.size(); ++i)
        if (ghz <= table[i][0]) {
            // Linear in the logarithm of the attenuation between the rows.
            const double t = (ghz - table[i - 1][0]) / (table[i][0] - table[i - 1][0]);
            return std::exp(std::log(table[i - 1][1]) + t * (std::log(table[i][1]) - std::log(table[i - 1][1])));
        }
    return table.back()[1];
}

double sky_temperature_k(double zenith_db, double elevation_deg) {
    const long double along = static_cast<long double>(zenith_db) * air_masses(elevation_deg * pi / 180);
    const long double through = std::pow(10.0L, -along / 10);
    return static_cast<double>(sky_mean_radiating_k * (1 - through) + cosmic_background_k * through);
}

double sun_size_correction(double beamwidth_deg) {
    if (!(beamwidth_deg > 0)) return 0;
    const long double ratio = sun_disc_deg / static_cast<long double>(beamwidth_deg);
    const long double x = std::numbers::ln2_v<long double> * ratio * ratio;
    return static_cast<double>(x > 1e-12L ? -std::expm1(-x) / x : 1);
}

FeedPattern stretched(const FeedPattern& p, double factor) {
    FeedPattern out = p;
    for (std::size_t i = 0; i < samples(p); ++i) {
        const double theta = std::min(std::numbers::pi, p.step_rad * static_cast<double>(i) / factor);
        out.e_plane[i] = at(p.e_plane, p.step_rad, theta);
        out.h_plane[i] = at(p.h_plane, p.step_rad, theta);
    }
    return out;
}

DishBudget dish_budget(const DishBudgetInput& in) {
    DishBudget b;
    const DishGeometry& dish = in.dish;
    const DishEfficiency& e = in.efficiency;
    const long double ratio = pi * dish.aperture_diameter_m / in.wavelength_m;
    b.ideal_gain_db = to_db(ratio * ratio);
    b.spillover = e.spillover;
    b.illumination = e.illumination;
    b.phase = e.phase;
    b.cross_polar = e.polarisation;
    b.feed_blockage = e.blockage;
    b.strut_blockage = strut_blockage_efficiency(in.pattern, dish, in.blocked_half_angle_rad, in.struts, in.strut_width_m);
    b.surface = in.surface_rms_m > 0 ? ruze_efficiency(in.surface_rms_m, in.wavelength_m) : 1;
    b.mismatch = in.s11_db ? mismatch_efficiency(*in.s11_db) : 1;
    const long double wall = std::pow(10.0L, static_cast<long double>(in.feed_loss_db) / 10);  // L >= 1
    b.feed_loss = static_cast<double>(1 / wall);
    const long double others = static_cast<long double>(b.strut_blockage) * b.surface * b.mismatch * b.feed_loss;
    b.total_efficiency = static_cast<double>(static_cast<long double>(e.aperture) * others);
    b.gain_db = b.total_efficiency > 0 ? to_db(ratio * ratio * b.total_efficiency) : -400;

    // The feed's uncertainty through its beam's widths.
    if (in.directivity_uncertainty_db && e.aperture > 0) {
        double worst = 0;
        for (const double sign : {-1.0, 1.0}) {
            const double factor = std::pow(10.0, sign * *in.directivity_uncertainty_db / 20);
            const DishEfficiency other =
                dish_efficiency(stretched(in.pattern, factor), dish.edge_half_angle_rad, in.blocked_half_angle_rad);
            if (other.aperture > 0) worst = std::max(worst, std::fabs(to_db(other.aperture / e.aperture)));
        }
        b.gain_uncertainty_db = worst;
    }

    const DishBeamwidths widths = dish_beamwidths(in.pattern, dish, in.blocked_half_angle_rad, in.wavelength_m);
    b.beamwidth_e_deg = widths.e_deg;
    b.beamwidth_h_deg = widths.h_deg;

    if (!in.elevation_deg) return b;
    const std::optional<double> zenith = zenith_attenuation_db(speed_of_light_m_per_s / in.wavelength_m);
    if (!zenith) return b;
    const long double elevation = *in.elevation_deg * pi / 180;
    const long double sky = sky_temperature_k(*zenith, *in.elevation_deg);
    b.sky_temperature_k = static_cast<double>(sky);
    // The feed's power past the rim, ring by ring; its whole power.
    const double theta0 = dish.edge_half_angle_rad;
    const long double alpha = -elevation + dish.feed_tilt_rad;
    auto power = [&](double theta) {
        return (std::norm(at(in.pattern.e_plane, in.pattern.step_rad, theta)) +
                std::norm(at(in.pattern.h_plane, in.pattern.step_rad, theta))) / 2 * std::sin(theta);
    };
    const double total = simpson<double>(0, std::numbers::pi, 1800, power);
    if (!(total > 0)) return b;
    long double ground = 0, above = 0;
    const int rings = 2 * static_cast<int>(std::ceil((std::numbers::pi - theta0) / degree * 2));
    const double h = (std::numbers::pi - theta0) / rings;
    for (int i = 0; i <= rings; ++i) {
        const double theta = theta0 + h * i;
        const double weight = (i == 0 || i == rings ? 1.0 : i % 2 ? 4.0 : 2.0) * h / 3 * power(theta) / total;
        // The ring's ground and sky apart: the ground's share first.
        constexpr int steps = 360;
        long double ground_share = 0, sky_part = 0;
        for (int j = 0; j < steps; ++j) {
            const long double phi = 2 * pi * (j + 0.5L) / steps;
            const long double sin_e = std::sin(alpha) * std::cos(static_cast<long double>(theta)) +
                                      std::cos(alpha) * std::sin(static_cast<long double>(theta)) * std::cos(phi);
            if (sin_e < 0) ground_share += 1.0L / steps;
            else sky_part += sky_temperature_k(*zenith, static_cast<double>(std::asin(std::min(1.0L, sin_e)) * 180 / pi)) / steps;
        }
        ground += weight * ground_share * ground_temperature_k;
        above += weight * sky_part;
    }
    // Each part as it reaches the feed's port, through the walls' loss, so
    // that the parts add up to the antenna's temperature.
    const long double dish_sky = static_cast<long double>(e.spillover) * sky;
    b.spill_ground_k = static_cast<double>(ground / wall);
    b.spill_sky_k = static_cast<double>(above / wall);
    b.dish_sky_k = static_cast<double>(dish_sky / wall);
    const long double lossless = dish_sky + ground + above;
    b.loss_k = static_cast<double>(ground_temperature_k * (1 - 1 / wall));
    const long double antenna = lossless / wall + b.loss_k;
    b.antenna_temperature_k = static_cast<double>(antenna);

    if (!in.lna_temperature_k) return b;
    const long double system = antenna + static_cast<long double>(*in.lna_temperature_k);
    b.system_temperature_k = static_cast<double>(system);
    b.g_over_t_db = b.gain_db - to_db(system);

    if (!in.solar_flux_sfu) return b;
    const double width = (b.beamwidth_e_deg + b.beamwidth_h_deg) / 2;
    b.sun_size_correction = sun_size_correction(width);
    const long double gain = std::pow(10.0L, static_cast<long double>(b.gain_db) / 10);
    const long double effective_area = gain * in.wavelength_m * in.wavelength_m / (4 * pi);
    const long double through = std::pow(10.0L, -static_cast<long double>(*zenith) * air_masses(elevation) / 10);
    const long double rise = static_cast<long double>(*b.sun_size_correction) * *in.solar_flux_sfu * 1e-22L *
                             effective_area / (2 * boltzmann_j_per_k) * through;
    b.sun_temperature_k = static_cast<double>(rise);
    b.sun_y_db = to_db(1 + rise / system);
    return b;
}
