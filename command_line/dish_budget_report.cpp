/*
 * Reads the options of a dish's link budget, adds the budget to a feed's report and writes the
 * feed's pattern cuts as CSV. The options are checked first, stopping at the first one refused,
 * and fill a DishBudgetOptions in metres, dB, degrees and kelvin. The report step then copies
 * these and the feed's best evaluation into one input, calls dish_budget once, and lays its
 * results out as sections and notes. Both the budget and the CSV take the pattern with its phase
 * moved to the focus, so the two describe the same fields.
 */
#include "command_line/dish_budget_report.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "analysis/physical_constants.h"
#include "dishfeed/dish_budget.h"
#include "documents/file_output.h"

namespace {

// Multiplies radians to give degrees: 1 rad becomes about 57.3.
constexpr double degrees = 180 / std::numbers::pi;

// A number of an option from low to high; the usage line otherwise.
std::optional<UsageError> read_number(const Options& options, const char* option, const std::optional<std::string>& text,
                                      double low, double high, const char* range, std::optional<double>& value) {
    // An option not given is no error: value stays as it was, so callers can tell "not given" from
    // a number by whether it is set.
    if (!text) return std::nullopt;
    const std::optional<long double> number = read_decimal(*text);
    // Both ends of the range are accepted. The comparison is written as a negation so that a NaN,
    // which fails every comparison, is refused along with text that is no number.
    if (!number || !(*number >= low && *number <= high))
        return UsageError{usage_prefix(options) + quoted_value(option, *text) + ": " + range};
    value = static_cast<double>(*number);
    return std::nullopt;
}

// A power ratio in dB, as 0.5 gives -3.01. Zero, negative and NaN ratios have no logarithm, so
// they give no value instead of an infinite or undefined one.
std::optional<long double> in_db(double ratio) {
    if (!(ratio > 0)) return std::nullopt;
    return 10 * std::log10(static_cast<long double>(ratio));
}

// Folds "not computed" and "not finite" into one empty value, so that neither an infinity nor a
// NaN reaches a report figure.
std::optional<long double> given(const std::optional<double>& value) {
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return *value;
}

// The pattern's phase referred to the focus (the figures' reference).
FeedPattern at_focus(const FeedEvaluation& best) {
    // The shift is the negative of the evaluation's own focus distance, at the wavelength of the
    // horn that was evaluated.
    return shifted(best.pattern, -best.focus_behind_mouth_m, wavelength_m(best.horn));
}

}  // namespace

// Returns the first error met, or nothing when all options hold. The order matters: later checks
// lean on fields that earlier ones have filled, the struts before their width, the elevation
// before the LNA, the LNA before the Sun. On an error the budget may already be partly filled, so
// it is to be used only when nothing is returned.
std::optional<UsageError> read_dish_budget_options(const Options& options, const FeedRequest& request,
                                                   DishBudgetOptions& budget) {
    // The free-space wavelength in metres, from a frequency in GHz: 10 GHz gives 0.02998 m, so the
    // surface rms below may be at most 3.75 mm.
    const double lambda = speed_of_light_m_per_s / (static_cast<double>(request.frequency_ghz) * 1e9);
    const DishGeometry& dish = request.dish;
    // The name is tested here, with the other options, so a wrong ending is refused along with
    // them and not when the cuts are written.
    if (options.cuts) {
        std::string name = std::filesystem::path(*options.cuts).filename().string();
        // Only this copy is lowered, so "Cuts.CSV" passes and the path keeps its case. The cast to
        // unsigned char is needed because tolower is undefined for negative char values, which
        // bytes outside ASCII can be.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!name.ends_with(".csv"))
            return UsageError{usage_prefix(options) + quoted_value("--cuts", *options.cuts) + ": its name must end in .csv"};
    }
    if (options.surface_rms) {
        long double rms = 0;
        if (std::optional<UsageError> error = take_value(options, "--surface-rms", options.surface_rms,
                                                         read_length_m(*options.surface_rms, options.unit), rms))
            return error;
        // Ruze's theory holds for errors small beside the wavelength; an
        // eighth already costs 10.7 dB.
        if (rms > lambda / 8)
            return refused_option(options, "--surface-rms",
                                  "more than an eighth of the wavelength: Ruze's loss holds for errors small beside it "
                                  "(the rms of the surface's deviation normal to it)");
        // Stored only when the option is given and within the limit; otherwise the budget keeps
        // its default.
        budget.surface_rms_m = static_cast<double>(rms);
    }
    // Tested before the struts are read, so a width alone is refused instead of being silently
    // ignored.
    if (options.strut_width && !options.struts) return refused_option(options, "--strut-width", "belongs to --struts");
    if (options.struts) {
        std::optional<double> count;
        if (std::optional<UsageError> error =
                read_number(options, "--struts", options.struts, 0, 12, "needs a whole number of struts from 0 to 12", count))
            return error;
        // read_number checks the range only: 2.5 lies between 0 and 12 and would be cut to 2 by
        // the cast below.
        if (*count != std::floor(*count))
            return UsageError{usage_prefix(options) + quoted_value("--struts", *options.struts) +
                              ": needs a whole number of struts from 0 to 12"};
        budget.struts = static_cast<int>(*count);
        // A count of 0 passes for an offset dish, and needs no width either.
        if (budget.struts > 0 && dish.offset)
            return refused_option(options, "--struts", "an offset dish's feed arm lies outside its beam: it blocks nothing");
        if (budget.struts > 0 && !options.strut_width)
            return missing_option(options, "--strut-width", "the struts' width across (the shadow each casts)");
        if (options.strut_width) {
            long double width = 0;
            if (std::optional<UsageError> error = take_value(options, "--strut-width", options.strut_width,
                                                             read_length_m(*options.strut_width, options.unit), width))
                return error;
            // The widths are summed over the struts: with 4 struts on a 1 m dish, each must be
            // narrower than 125 mm. With 0 struts the sum is 0 and this test refuses no width.
            if (width * budget.struts >= dish.aperture_diameter_m / 2)
                return refused_option(options, "--strut-width", "the struts together would be wider than the dish's radius");
            budget.strut_width_m = static_cast<double>(width);
        }
    }
    // The upper end stops short of 0 dB, where all power is reflected, 1 - |S11|^2 is zero and the
    // mismatch has no value in dB. At -0.01 dB some 0.23 % of the power still passes.
    if (std::optional<UsageError> error = read_number(options, "--s11-db", options.s11_db, -100, -0.01,
                                                      "needs the probe's reflection in dB, below 0 (-15 for a return loss of 15 dB)",
                                                      budget.s11_db))
        return error;
    if (std::optional<UsageError> error = read_number(options, "--elevation", options.elevation, 0, 90,
                                                      "needs the beam's elevation above the horizon, 0 to 90 degrees",
                                                      budget.elevation_deg))
        return error;
    // The attenuation itself is not used: the call serves to ask whether the sky's model covers
    // the frequency, which it takes in Hz. An empty answer means that it does not.
    if (budget.elevation_deg && !zenith_attenuation_db(static_cast<double>(request.frequency_ghz) * 1e9))
        return refused_option(options, "--elevation", "the sky's model spans 1 to 50 GHz, and the frequency lies outside it");
    // Must come before the conversion below, which would otherwise overwrite a typed temperature
    // with the one from the noise figure.
    if (options.lna_noise_figure && options.lna_temperature)
        return refused_option(options, "--lna-temperature", "give the LNA's noise figure or its temperature, not both");
    if (std::optional<UsageError> error = read_number(options, "--lna-noise-figure", options.lna_noise_figure, 0, 20,
                                                      "needs the LNA's noise figure in dB, 0 to 20", budget.lna_noise_figure_db))
        return error;
    if (std::optional<UsageError> error = read_number(options, "--lna-temperature", options.lna_temperature, 0, 30000,
                                                      "needs the LNA's noise temperature in kelvin, 0 to 30000",
                                                      budget.lna_temperature_k))
        return error;
    // From here on the temperature alone stands for the LNA, whichever option gave it. The noise
    // figure is kept too, so that the report can show it.
    if (budget.lna_noise_figure_db) budget.lna_temperature_k = lna_temperature_k(*budget.lna_noise_figure_db);
    // One test serves both LNA options because of the conversion above; the message names the one
    // that was typed.
    if (budget.lna_temperature_k && !budget.elevation_deg)
        return refused_option(options, options.lna_noise_figure ? "--lna-noise-figure" : "--lna-temperature",
                              "needs --elevation (the system's temperature holds the sky's)");
    if (std::optional<UsageError> error = read_number(options, "--solar-flux", options.solar_flux, 1, 100000,
                                                      "needs the Sun's flux in solar flux units, 1 to 100000 (some 70 to 300 "
                                                      "at 10.7 cm as the observatories give it)",
                                                      budget.solar_flux_sfu))
        return error;
    // Testing the LNA is enough: an LNA temperature without an elevation has already been refused,
    // so one that is set here implies both.
    if (budget.solar_flux_sfu && !budget.lna_temperature_k)
        return refused_option(options, "--solar-flux",
                              "needs --lna-noise-figure or --lna-temperature and --elevation (the Sun's noise is over the "
                              "system's temperature)");
    return std::nullopt;
}

// Appends to the report one section for the dish's gain, a second for the noise when an elevation
// was given, and the notes that say what was and was not counted. It relies on the dependencies
// checked by read_dish_budget_options and does not test them again. run_s11_db is the reflection
// from a full-wave run, empty when there is none.
void add_dish_budget(FigureReport& report, const FeedRequest& request, const DesignedFeed& feed,
                     const DishBudgetOptions& options, bool from_full_wave, std::optional<double> run_s11_db) {
    const FeedEvaluation& best = feed.result.best;
    DishBudgetInput in;
    in.dish = request.dish;
    in.wavelength_m = wavelength_m(feed.dimensions);
    in.pattern = at_focus(best);
    in.efficiency = best.efficiency;
    in.blocked_half_angle_rad = best.blocked_half_angle_rad;
    // A wall loss that is not finite counts as 0 dB, since it would otherwise make the whole gain
    // meaningless.
    in.feed_loss_db = std::isfinite(feed.analysis.loss.conductor_db) ? feed.analysis.loss.conductor_db : 0;
    // The uncertainty belongs to the analysed directivity, so it is left unset when the pattern
    // comes from a full-wave run. The note at the end tells the reader so.
    if (!from_full_wave && std::isfinite(feed.analysis.directivity_uncertainty_db))
        in.directivity_uncertainty_db = feed.analysis.directivity_uncertainty_db;
    in.surface_rms_m = options.surface_rms_m;
    in.struts = options.struts;
    in.strut_width_m = options.strut_width_m;
    // The S11 typed (measured at the connector: the probe and the horn) or
    // else the run's at the guide's port (the horn's own).
    in.s11_db = options.s11_db ? options.s11_db : run_s11_db;
    in.elevation_deg = options.elevation_deg;
    in.lna_temperature_k = options.lna_temperature_k;
    in.solar_flux_sfu = options.solar_flux_sfu;
    const DishBudget b = dish_budget(in);

    // The rows run from the inputs through the ideal gain and each loss to the total, so the
    // budget can be followed down the table.
    ReportSection whole{"Whole dish", {}};
    std::vector<Figure>& w = whole.figures;
    // An rms of 0 is shown as no value, not as a surface of zero error.
    w.push_back(length_figure("surface_rms", "Surface rms (normal to it)",
                              options.surface_rms_m > 0 ? std::optional<long double>(options.surface_rms_m) : std::nullopt, 2));
    w.push_back(ratio_figure("struts", "Struts", options.struts, 0));
    w.push_back(length_figure("strut_width", "Strut width",
                              options.struts > 0 ? std::optional<long double>(options.strut_width_m) : std::nullopt));
    // Shows the typed S11 only. A run's S11 can still enter the mismatch row, and the note then
    // says where it came from.
    w.push_back(level_figure("probe_s11", "Probe's S11", given(options.s11_db)));
    w.push_back(level_figure("budget_ideal_gain", "Ideal gain, (pi D / lambda)^2", b.ideal_gain_db));
    // The budget gives its efficiencies as ratios, turned here into dB: a spillover efficiency of
    // 0.9 reads -0.46 dB. The ideal and total gains are in dB already and are passed as they are.
    w.push_back(level_figure("budget_spillover", "Spillover", in_db(b.spillover)));
    w.push_back(level_figure("budget_illumination", "Illumination (taper)", in_db(b.illumination)));
    w.push_back(level_figure("budget_phase", "Phase", in_db(b.phase)));
    w.push_back(level_figure("budget_cross_polar", "Cross-polar", in_db(b.cross_polar)));
    w.push_back(level_figure("budget_feed_blockage", "Feed's blockage", in_db(b.feed_blockage)));
    w.push_back(level_figure("budget_strut_blockage", "Struts' blockage", in_db(b.strut_blockage)));
    w.push_back(level_figure("budget_surface", "Surface (Ruze)", in_db(b.surface)));
    // Tests the S11 actually used, typed or from the run. Without one the row stays empty, so that
    // an uncounted mismatch is not read as a perfect match.
    w.push_back(level_figure("budget_mismatch", "Mismatch", in.s11_db ? in_db(b.mismatch) : std::nullopt));
    w.push_back(level_figure("budget_feed_walls", "Horn's walls", in_db(b.feed_loss)));
    w.push_back(level_figure("whole_dish_gain", "Dish gain, all counted", b.gain_db));
    w.push_back(level_figure("whole_dish_gain_uncertainty", "Its uncertainty (+/-)", given(b.gain_uncertainty_db)));
    w.push_back(ratio_figure("whole_dish_efficiency", "Efficiency, all counted", b.total_efficiency));
    w.push_back(angle_figure("dish_beamwidth_3db_e", "Dish beamwidth -3 dB E", b.beamwidth_e_deg, 2));
    w.push_back(angle_figure("dish_beamwidth_3db_h", "Dish beamwidth -3 dB H", b.beamwidth_h_deg, 2));
    const double lambda_over_d = in.wavelength_m / request.dish.aperture_diameter_m;
    // The mean of the two planes' widths, freed of the dish's size: a 2 degree beam from a dish 35
    // wavelengths across gives 70.
    w.push_back(ratio_figure("dish_beamwidth_per_lambda_over_d", "Beamwidth over lambda / D (deg)",
                             (b.beamwidth_e_deg + b.beamwidth_h_deg) / 2 / lambda_over_d, 1));
    report.sections.push_back(whole);

    // Every figure of this section depends on where the beam points, so without an elevation the
    // section is left out entirely.
    if (options.elevation_deg) {
        char heading[80];
        std::snprintf(heading, sizeof heading, "On the sky at %.1f deg elevation", *options.elevation_deg);
        ReportSection sky{heading, {}};
        std::vector<Figure>& s = sky.figures;
        s.push_back(angle_figure("elevation", "Elevation", *options.elevation_deg));
        s.push_back(temperature_figure("sky_temperature", "Sky at the elevation", given(b.sky_temperature_k)));
        s.push_back(temperature_figure("dish_sky_temperature", "Sky seen over the dish", b.dish_sky_k));
        s.push_back(temperature_figure("spillover_ground_temperature", "Spillover onto the ground", b.spill_ground_k));
        s.push_back(temperature_figure("spillover_sky_temperature", "Spillover to the sky", b.spill_sky_k));
        s.push_back(temperature_figure("feed_walls_temperature", "Horn's walls", b.loss_k, 2));
        s.push_back(temperature_figure("antenna_temperature", "Antenna temperature", given(b.antenna_temperature_k)));
        if (options.lna_temperature_k) {
            s.push_back(level_figure("lna_noise_figure", "LNA noise figure", given(options.lna_noise_figure_db)));
            s.push_back(temperature_figure("lna_temperature", "LNA temperature", *options.lna_temperature_k));
            s.push_back(temperature_figure("system_temperature", "System temperature", given(b.system_temperature_k)));
            Figure g_over_t = level_figure("g_over_t", "G/T", given(b.g_over_t_db));
            // level_figure makes a level, but G/T is a gain over a temperature, so its quantity is
            // replaced before the figure is added.
            g_over_t.quantity = Quantity::db_per_k;
            s.push_back(g_over_t);
        }
        // Stands beside the LNA's block, not inside it; the options reader has already made sure
        // that a flux comes with an LNA temperature.
        if (options.solar_flux_sfu) {
            s.push_back(ratio_figure("solar_flux_sfu", "Solar flux (SFU)", *options.solar_flux_sfu, 0));
            s.push_back(ratio_figure("sun_size_correction", "Share of the Sun's disc seen", given(b.sun_size_correction)));
            s.push_back(temperature_figure("sun_temperature_rise", "Sun's rise of temperature", given(b.sun_temperature_k)));
            s.push_back(level_figure("sun_noise", "Sun noise (Y-factor)", given(b.sun_y_db)));
        }
        report.sections.push_back(sky);
    }

    std::string note =
        "The whole dish's gain multiplies (pi D / lambda)^2 by the feed's efficiencies, the struts' optical shadow "
        "weighted by the illumination ((1 - C)^2, Kildal), Ruze's exp(-(4 pi rms / lambda)^2) with the rms taken as the "
        "effective deviation normal to the surface, the mismatch 1 - |S11|^2 and the horn's wall loss.";
    // Three cases: no S11 at all, so the gain leaves the mismatch out; the run's S11, which lacks
    // the probe; or a typed one, which needs no remark.
    if (!in.s11_db) {
        note += " The mismatch is not counted: the probe's S11 is not known (--s11-db).";
    } else if (!options.s11_db) {
        char run[240];
        std::snprintf(run, sizeof run,
                      " The mismatch is the full-wave run's S11 at the guide's port (%.1f dB), the horn's own: the "
                      "probe is not in the model (--s11-db takes the S11 measured at the connector, which holds both).",
                      *in.s11_db);
        note += run;
    }
    // Follows whether the budget returned an uncertainty. When it did not, a reason is given only
    // for a full-wave feed.
    if (b.gain_uncertainty_db) {
        char carried[320];
        std::snprintf(carried, sizeof carried,
                      " Its uncertainty is the feed's analysed directivity's (%.1f dB) carried through the feed's beam "
                      "widths, the surface, struts and S11 taken as given; aperture theory's patterns of a horn of a "
                      "feed's size may be off by more than their directivity shows (--full-wave runs it).",
                      feed.analysis.directivity_uncertainty_db);
        note += carried;
    }
    else if (from_full_wave)
        note += " No uncertainty is given: the feed's cuts are a full-wave run's, whose own has not been measured.";
    report.notes.push_back(note);
    if (options.elevation_deg)
        report.notes.push_back(
            "On the sky: the feed's power on the dish sees the sky at the beam's elevation, the power past the rim the "
            "ground (290 K) below the horizon and the sky above it (a clear standard atmosphere, ITU-R P.676 and P.618); "
            "T_sys adds the LNA's temperature, the stages after it left out." +
            std::string(request.dish.offset ? " The offset dish is taken as mounted with its feed arm below." : ""));
}

// Writes one row per angle with both planes' level and phase. The string returned tells of a
// failure: no cuts, a file that could not be opened, or what closing it reports.
std::string write_feed_cuts_csv(const DesignedFeed& feed, const std::string& file) {
    const FeedEvaluation& best = feed.result.best;
    const FeedPattern pattern = at_focus(best);
    // The rows pair the two planes by index, so they stop at the shorter cut. The test for none
    // comes before sample 0 is read below.
    const std::size_t n = std::min(pattern.e_plane.size(), pattern.h_plane.size());
    if (n == 0) return "the feed has no cuts";
    // The E-plane's first sample is the 0 dB reference for both planes, so any difference between
    // them on the axis stays visible in the H-plane's column.
    const double axis = std::abs(pattern.e_plane[0]);
    auto level = [&](std::complex<double> value) {
        const double a = std::abs(value);
        // Half the axis amplitude gives -6.02 dB. A null, or an axis without field, has no
        // logarithm and is written as -400, which is also the floor for weaker samples, so each
        // row holds a finite number.
        return a > 0 && axis > 0 ? std::max(-400.0, 20 * std::log10(a / axis)) : -400.0;
    };
    // The phase is wrapped to within 180 degrees either way, not unrolled along the cut. A sample
    // of zero has no phase and is written as 0.
    auto phase = [](std::complex<double> value) { return std::abs(value) > 0 ? std::arg(value) * degrees : 0.0; };
    std::string text = "angle_deg,e_level_db,e_phase_deg,h_level_db,h_phase_deg\n";
    // The angle is the index times the pattern's step, counted from the axis: with a step of 1
    // degree, row 30 is at 30 degrees.
    for (std::size_t i = 0; i < n; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "%.6g,%.4f,%.3f,%.4f,%.3f\n", static_cast<double>(i) * pattern.step_rad * degrees,
                      level(pattern.e_plane[i]), phase(pattern.e_plane[i]), level(pattern.h_plane[i]),
                      phase(pattern.h_plane[i]));
        text += line;
    }
    // The text is complete before the file is opened, so a feed without cuts returns above without
    // touching the file.
    OutputFile out = open_output_file(file);
    if (!out.failure.empty()) return out.failure;
    write_output(out, text.data(), text.size());
    return close_output_file(out);
}
