#include "command_line/feed_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

#include "analysis/physical_constants.h"
#include "command_line/feed_report.h"
#include "command_line/full_wave_verify.h"
#include "core/arithmetic.h"
#include "fullwave/full_wave_run.h"
#include "command_line/subcommands.h"
#include "core/program_end.h"
#include "dishfeed/revolved_feed.h"
#include "refinement/feed_refinement.h"
#include "drawing/feed_plot.h"

const char feed_help[] =
    "Usage: vantorix feed --frequency GHZ --dish-diameter D (--focal-length F | --f-over-d R) [OPTION]...\n"
    "       vantorix feed --frequency GHZ --dish-diameter LONGxWIDE --focal-length F [OPTION]...\n"
    "\n"
    "Chooses the horn that feeds a dish best: its mouth and length, free of the\n"
    "optimum-gain family, for the highest aperture efficiency of the dish, from\n"
    "the horn's E- and H-plane patterns with their phase integrated over the\n"
    "dish as seen from the focus: spillover, illumination (taper), phase with\n"
    "the focus at the best point on the horn's axis, the cross-polar loss and,\n"
    "for a prime-focus dish, the blockage of the feed's mouth. It reports the\n"
    "horn as analyse does, each efficiency and their product, the dish's gain,\n"
    "the edge taper in each plane, the half-angles, and where the focus lies\n"
    "behind the mouth.\n"
    "\n"
    "  -f, --frequency GHZ    the frequency, 10.368 or 10368MHz\n"
    "      --dish-diameter D  a prime-focus dish's diameter (its rim across)\n"
    "      --dish-diameter LONGxWIDE\n"
    "                         an offset dish's rim: its length along the offset\n"
    "                         (top to bottom over the surface, the longer one)\n"
    "                         and its width across (the shorter one)\n"
    "      --focal-length F   the focal length of the dish's paraboloid: a\n"
    "                         prime-focus dish's from its depth c at the centre,\n"
    "                         F = D^2 / (16 c); an offset dish's as its maker\n"
    "                         states it, or as measured from its original feed\n"
    "                         (the focus is where the LNB's horn had its mouth's\n"
    "                         phase centre, about its mouth)\n"
    "      --f-over-d R       a prime-focus dish's focal length over diameter\n"
    "      --kind conical|pyramidal|auto\n"
    "                         the horn's kind; auto (the default) tries both\n"
    "      --kind dual-mode|choke\n"
    "                         a dual-mode (Potter, W2IMU) horn or a choke-ring\n"
    "                         (Kumar, VE4MA) feed, from their published\n"
    "                         proportions; designed on openEMS runs alone: one\n"
    "                         run of the start, or with --full-wave the search\n"
    "                         over its four dimensions; then four runs at 0.94,\n"
    "                         0.97, 1.03 and 1.06 times the frequency for the\n"
    "                         band within 0.5 dB of the peak efficiency (no\n"
    "                         --save or --plot for them yet)\n"
    "      --full-wave        refine the horn on openEMS runs at the normal mesh:\n"
    "                         from the fast choice of each kind (both for auto,\n"
    "                         the better refined), its mouth and length moved by\n"
    "                         a simplex search, each run scored by the dish's\n"
    "                         aperture efficiency from its own far field; the\n"
    "                         report gives the fast choice, the refined horn and\n"
    "                         the table of runs, --save the refined horn; each\n"
    "                         run is said on standard error; Ctrl-C ends the\n"
    "                         search with the best horn so far (then status 130)\n"
    "      --max-runs N       the most full-wave runs (16 by default)\n"
    "      --threads N        the solver's threads in each run (4 by default)\n"
    "      --far-field DIR    the dish's figures of a horn already run full-wave:\n"
    "                         DIR is the folder of a vantorix verify --save run\n"
    "                         of a pyramidal or conical horn at --frequency (its\n"
    "                         far field and vantorix-horn.json); no search\n"
    "  -w, --waveguide NAME   the pyramidal horn's feed: WG16, WR90, R100 or AxB;\n"
    "                         without it the one whose band holds the frequency\n"
    "  -u, --units mm|in      lengths in millimetres (the default) or inches\n"
    "      --format text|json|csv\n"
    "                         a readable report (the default), JSON or CSV\n"
    "      --metal NAME       the walls: copper (the default), brass, aluminium\n"
    "  -s, --save DIR         also write the horn's templates into DIR, named\n"
    "                         feed-DISH-KIND-... ; the build sheet says where the\n"
    "                         focus lies\n"
    "      --paper a4|letter, --tabs LENGTH, --sheet LENGTH, --flange plate|cover,\n"
    "      --model step,stl, --wall LENGTH, --printer-volume XxYxZ, --band FROM-TO\n"
    "                         as for design --save\n"
    "  -p, --plot FILE        also draw the horn's patterns with the rim marked,\n"
    "                         and the efficiencies against f/D, as FILE.svg or\n"
    "                         FILE.png\n"
    "  -h, --help             show this help and exit\n"
    "\n"
    "Exit status: 0; 1 when the output could not be written; 2 for a wrong\n"
    "command line (one line on standard error, nothing on standard output);\n"
    "3 when a saved file could not be written; 4 when the horn fails a check;\n"
    "5 for both.\n";

namespace {

// The horn a verify run kept in its folder, as a feed of the dish.
struct SimulatedFeed {
    FeedRequest request;
    DesignedFeed feed;
    std::string failure;
};

SimulatedFeed simulated_feed(const FeedRequest& asked, const std::string& folder) {
    SimulatedFeed out;
    const std::filesystem::path file = std::filesystem::path(folder) / "vantorix-horn.json";
    std::string text;
    if (std::FILE* in = std::fopen(file.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; text.size() < 65536 && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
        std::fclose(in);
    } else {
        out.failure = "holds no vantorix-horn.json (the folder of a vantorix verify --save run)";
        return out;
    }
    const ModelledHorn horn = read_modelled_horn(text);
    if (!horn.failure.empty()) {
        out.failure = "its vantorix-horn.json " + horn.failure;
        return out;
    }
    const HornDimensions& d = horn.dimensions;
    const double asked_hz = static_cast<double>(asked.frequency_ghz) * 1e9;
    if (std::fabs(asked_hz - d.frequency_hz) > 1e-4 * d.frequency_hz) {
        char why[160];
        std::snprintf(why, sizeof why, "the horn was run at %.6g GHz, not at --frequency", d.frequency_hz / 1e9);
        out.failure = why;
        return out;
    }
    const FullWaveRun far = read_full_wave_far_field(folder);
    if (!far.failure.empty()) {
        out.failure = far.failure;
        return out;
    }
    FullWaveModel model;
    model.frequency_hz = d.frequency_hz;
    model.mouth_z_mm = d.axial_length_m * 1000;
    const FarFieldCuts cuts = full_wave_feed_cuts(far, model);
    if (cuts.e_plane.level_db.empty()) {
        out.failure = "its far field has no two cuts from 0 to 180 degrees by 1";
        return out;
    }
    out.request = asked;
    out.request.kind = d.kind == HornKind::conical ? FeedKind::conical : FeedKind::pyramidal;
    out.request.guide = FeedWaveguide{0, store(d.waveguide_a_m), store(d.waveguide_b_m)};
    FeedResult result;
    result.best = evaluate_feed_cuts(d, cuts, asked.dish);
    result.evaluated = 1;
    out.feed = designed_feed_of(out.request, result);
    return out;
}

}  // namespace

int run_feed_command(const Options& options) {
    FeedRequest command;
    command.metal = options.metal;
    WorkshopSettings workshop;
    std::optional<UsageError> error = read_workshop_settings(options, workshop);
    if (!error && !options.frequency) error = missing_option(options, "--frequency", "the frequency in GHz");
    if (!error) error = take_value(options, "--frequency", options.frequency, read_frequency_ghz(*options.frequency), command.frequency_ghz);
    if (!error && !options.dish)
        error = missing_option(options, "--dish-diameter", "the dish's diameter, or an offset dish's rim LONGxWIDE");
    if (!error && options.feed_kind) {
        if (strcasecmp(options.feed_kind->c_str(), "conical") == 0) command.kind = FeedKind::conical;
        else if (strcasecmp(options.feed_kind->c_str(), "pyramidal") == 0) command.kind = FeedKind::pyramidal;
        else if (strcasecmp(options.feed_kind->c_str(), "auto") == 0) command.kind = FeedKind::automatic;
        else if (strcasecmp(options.feed_kind->c_str(), "dual-mode") == 0) command.kind = FeedKind::dual_mode;
        else if (strcasecmp(options.feed_kind->c_str(), "choke") == 0) command.kind = FeedKind::choke;
        else error = UsageError{usage_prefix(options) + quoted_value("--kind", *options.feed_kind) +
                                ": is not conical, pyramidal, dual-mode, choke or auto"};
    }
    bool offset = false;
    long double diameter = 0, rim_length = 0, rim_width = 0, focal = 0;
    if (!error) {
        offset = options.dish->find_first_of("xX*") != std::string::npos;
        if (offset) {
            LengthPair rim;
            error = take_value(options, "--dish-diameter", options.dish, read_length_pair_m(*options.dish, options.unit), rim);
            rim_length = rim.first_m;
            rim_width = rim.second_m;
        } else {
            error = take_value(options, "--dish-diameter", options.dish, read_length_m(*options.dish, options.unit), diameter);
        }
    }
    if (!error && options.focal_length && options.f_over_d)
        error = refused_option(options, "--f-over-d", "give the focal length or f/D, not both");
    if (!error && !options.focal_length && !options.f_over_d)
        error = missing_option(options, "--focal-length", "the dish's focal length (or --f-over-d for a prime-focus dish)");
    if (!error && options.focal_length)
        error = take_value(options, "--focal-length", options.focal_length, read_length_m(*options.focal_length, options.unit), focal);
    if (!error && options.f_over_d) {
        if (offset) error = refused_option(options, "--f-over-d", "an offset dish is given by its focal length");
        else if (const std::optional<long double> r = read_decimal(*options.f_over_d);
                 r && *r >= min_f_over_d && *r <= max_f_over_d)
            focal = *r * diameter;
        else error = UsageError{usage_prefix(options) + quoted_value("--f-over-d", *options.f_over_d) +
                                ": needs a ratio from 0.2 to 1.5, the f/D of real dishes (0.25 to 0.45 is usual)"};
    }
    if (!error) {
        command.dish = offset ? offset_dish(static_cast<double>(rim_length), static_cast<double>(rim_width), static_cast<double>(focal))
                              : prime_focus_dish(static_cast<double>(diameter), static_cast<double>(focal));
        if (!command.dish.failure.empty())
            error = refused_option(options, command.dish.failure.starts_with("its f/D") ? "--focal-length" : "--dish-diameter",
                                   command.dish.failure.c_str());
    }
    // A horn already run full-wave: the dish's figures from its far field.
    std::optional<SimulatedFeed> simulated;
    if (!error && options.far_field) {
        if (options.full_wave) error = refused_option(options, "--full-wave", "the horn of --far-field is the one given");
        else if (options.feed_kind) error = refused_option(options, "--kind", "the horn of --far-field is the one it ran");
        else if (options.waveguide) error = refused_option(options, "--waveguide", "the horn of --far-field has the guide it ran with");
        if (!error) {
            simulated = simulated_feed(command, *options.far_field);
            if (!simulated->failure.empty()) error = UsageError{usage_prefix(options) + quoted_value("--far-field", *options.far_field) + ": " + simulated->failure};
        }
    } else if (!error && revolved_feed_of(command.kind) != RevolvedFeed::none) {
        if (options.waveguide) error = refused_option(options, "--waveguide", "the feed grows from its own circular guide");
        else if (options.save)
            error = refused_option(options, "--save",
                                   ("the drawings are not made for the " + std::string(revolved_feed_name(revolved_feed_of(command.kind))) +
                                    " feed yet (its dimensions are in the report)").c_str());
        else if (options.plot)
            error = refused_option(options, "--plot",
                                   ("the plot is not made for the " + std::string(revolved_feed_name(revolved_feed_of(command.kind))) +
                                    " feed yet").c_str());
    } else if (!error && command.kind != FeedKind::conical) {
        if (options.waveguide) {
            error = take_value(options, "--waveguide", options.waveguide, read_feed_waveguide(*options.waveguide, options.unit), command.guide);
        } else {
            HornInput input;
            apply_frequency_ghz(input, command.frequency_ghz);
            const std::optional<WaveguideRow> row = find_waveguide_for_frequency(input.freq_mhz);
            if (!row) error = UsageError{usage_prefix(options) + quoted_value("--frequency", *options.frequency) +
                                         ": no waveguide of the table has it in its band; name one with --waveguide"};
            else command.guide = feed_waveguide(*row);
        }
        if (!error && !(speed_of_light_m_per_s / (2 * static_cast<double>(command.guide.wg_a_m)) <
                        static_cast<double>(command.frequency_ghz) * 1e9))
            error = refused_option(options, "--waveguide", "the waveguide is below cut-off at the frequency");
    } else if (!error && options.waveguide) {
        error = refused_option(options, "--waveguide", "a conical feed grows from its own circular throat");
    }
    if (error) {
        say(error->line);
        return subcommand_usage_status;
    }
    int max_runs = 16, threads = 4;
    if (const std::optional<UsageError> runs_error = read_max_runs(options, max_runs)) {
        say(runs_error->line);
        return subcommand_usage_status;
    }
    if (const std::optional<UsageError> threads_error = read_threads(options, threads)) {
        say(threads_error->line);
        return subcommand_usage_status;
    }
    if (const RevolvedFeed revolved = revolved_feed_of(command.kind); revolved != RevolvedFeed::none) {
        // Designed on full-wave runs alone: one run of the published start,
        // or with --full-wave the search from it, then the band.
        RefinementSettings settings;
        settings.max_runs = options.full_wave ? max_runs : 1;
        settings.threads = threads;
        const RefinedRevolvedFeed refined = refine_revolved_feed(command, settings, {0.94, 0.97, 1.03, 1.06});
        if (!refined.failure.empty()) {
            if (refined.refinement.stop_signal) end_program_on_signal(refined.refinement.stop_signal);
            say(refined.failure);
            return refined.status;
        }
        const FigureReport report = revolved_feed_report(command, refined);
        if (!write_standard_output(formatted(report, options))) return 1;
        if (refined.refinement.stop_signal) return 128 + refined.refinement.stop_signal;
        if (refined.band.stop_signal) return 128 + refined.band.stop_signal;
        return report_status(report);
    }
    const DesignedFeed fast = simulated ? simulated->feed : design_feed(command);
    DesignedFeed outcome = fast;
    FigureReport report;
    int stop_signal = 0;
    if (simulated) {
        command = simulated->request;
        report = feed_report(command, outcome);
        for (std::string& note : report.notes)
            if (note.starts_with("The horn's mouth and length are chosen"))
                note = "The dish's figures are those of the far field that vantorix verify kept in " + *options.far_field +
                       " (the horn as it modelled it); place the mouth so that the focus lies the stated distance "
                       "behind it, on the horn's axis" +
                       std::string(command.dish.offset ? ", the axis aimed at the rim's middle (the stated tilt)." : ".");
    } else if (options.full_wave) {
        RefinementSettings settings;
        settings.max_runs = max_runs;
        settings.threads = threads;
        const RefinedFeed refined = refine_designed_feed(command, fast, settings);
        if (!refined.failure.empty()) {
            if (refined.refinement.stop_signal) end_program_on_signal(refined.refinement.stop_signal);
            say(refined.failure);
            return refined.status;
        }
        outcome = refined.feed;
        report = refined_feed_report(command, fast, outcome, refined.refinement, refined.fast_run);
        stop_signal = refined.refinement.stop_signal;
    } else {
        report = feed_report(command, outcome);
    }
    if (!write_standard_output(formatted(report, options))) return 1;
    int status = report_status(report);
    if (options.save) {
        SaveRequest request;
        request.directory = *options.save;
        request.paper = options.paper;
        request.workshop = workshop;
        std::vector<std::string> checks;
        for (const HornCheck& check : report.checks) checks.push_back(check.message);
        request.analysis_checks = checks;
        request.model = model_choice(options, workshop);
        status = with_save_status(status, save_feed_drawings(outcome, request));
    }
    if (options.plot) {
        // The patterns with the rim, and the efficiencies of the same horn
        // over dishes of other f/D (the offset dish's equivalent).
        FeedPlot plot;
        plot.title = report.title;
        const FeedEvaluation& best = outcome.result.best;
        for (std::size_t i = 0; i < best.pattern.e_plane.size(); ++i) {
            const double angle = static_cast<double>(i) * best.pattern.step_rad * 180 / std::numbers::pi;
            const double e = std::abs(best.pattern.e_plane[i]), h = std::abs(best.pattern.h_plane[i]);
            const double e0 = std::abs(best.pattern.e_plane[0]), h0 = std::abs(best.pattern.h_plane[0]);
            plot.e_plane.angle_deg.push_back(angle);
            plot.h_plane.angle_deg.push_back(angle);
            plot.e_plane.level_db.push_back(e > 0 ? 20 * std::log10(e / e0) : -400);
            plot.h_plane.level_db.push_back(h > 0 ? 20 * std::log10(h / h0) : -400);
        }
        const DishGeometry& dish = command.dish;
        plot.edge_half_angle_deg = dish.edge_half_angle_rad * 180 / std::numbers::pi;
        plot.chosen_f_over_d = dish_f_over_d(dish);
        for (double r = 0.25; r <= 1.2 + 1e-9; r += 0.025) {
            DishGeometry other = prime_focus_dish(dish.aperture_diameter_m, r * dish.aperture_diameter_m);
            other.offset = dish.offset;  // an offset dish's feed blocks nothing
            const FeedEvaluation e = evaluate_feed(best.horn, other);
            plot.f_over_d.push_back(r);
            plot.aperture.push_back(e.efficiency.aperture);
            plot.spillover.push_back(e.efficiency.spillover);
            plot.illumination.push_back(e.efficiency.illumination);
        }
        const std::string failure = write_feed_plot(plot, *options.plot);
        if (!failure.empty()) {
            say("vantorix feed: the plot " + *options.plot + " could not be written: " + failure);
            status = std::max(status, save_failure_status);
        }
    }
    // A search stopped by a signal has reported and saved its best horn;
    // the status says that it was stopped.
    if (stop_signal) return 128 + stop_signal;
    return status;
}
