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
#include "command_line/dish_budget_report.h"
#include "command_line/feed_report.h"
#include "command_line/probe_matching.h"
#include "command_line/full_wave_verify.h"
#include "core/arithmetic.h"
#include "fullwave/full_wave_run.h"
#include "command_line/subcommands.h"
#include "core/program_end.h"
#include "dishfeed/revolved_feed.h"
#include "assessment/feed_choice.h"
#include "text/printed_text.h"
#include "refinement/feed_refinement.h"
#include "drawing/feed_plot.h"
#include "workshop/cover_flanges.h"

const char feed_help[] =
    "Usage: vantorix feed --frequency GHZ --dish-diameter D (--focal-length F | --f-over-d R) [OPTION]...\n"
    "       vantorix feed --frequency GHZ --dish-diameter LONGxWIDE\n"
    "                     (--focal-length F | --to-top T --to-bottom B | --depth C) [OPTION]...\n"
    "\n"
    "Chooses the horn that feeds a dish best: its mouth and length, free of the\n"
    "optimum-gain family, for the highest aperture efficiency of the dish, from\n"
    "the horn's E- and H-plane patterns with their phase integrated over the\n"
    "dish as seen from the focus: spillover, illumination (taper), phase with\n"
    "the focus at the best point on the horn's axis, the cross-polar loss and,\n"
    "for a prime-focus dish, the blockage of the feed's mouth. It reports the\n"
    "horn as analyse does, each efficiency and their product, the dish's gain,\n"
    "the edge taper in each plane, the half-angles, and where the focus lies\n"
    "behind the mouth; then the whole dish: its gain as a budget of each loss\n"
    "named (the feed's, the struts', the surface's, the mismatch), the gain's\n"
    "uncertainty from the feed's analysed directivity and the -3 dB beamwidths;\n"
    "with --elevation the antenna's noise temperature, with an LNA the system's\n"
    "and G/T, with a solar flux the Sun noise to expect. An offset dish is\n"
    "integrated as it is (the tilted feed's field reflected off the paraboloid,\n"
    "with its cross-polar part); its feed is placed by the mouth's distances to\n"
    "the top and the bottom of the rim, the point its axis meets on the dish and\n"
    "the axis's angle to the rim, and each rim's taper is given apart, for\n"
    "either polarisation.\n"
    "\n"
    "  -f, --frequency GHZ    the frequency, 10.368 or 10368MHz (0.3 to 300 GHz)\n"
    "      --dish-diameter D  a prime-focus dish's diameter (its rim across), 2\n"
    "                         wavelengths or more\n"
    "      --dish-diameter LONGxWIDE\n"
    "                         an offset dish's rim: its length along the offset\n"
    "                         (from the top edge to the bottom edge, straight\n"
    "                         across the face, a tape pulled taut; the longer\n"
    "                         one) and its width across (the shorter one)\n"
    "      --focal-length F   the focal length of the dish's paraboloid: a\n"
    "                         prime-focus dish's from its depth c at the centre,\n"
    "                         F = D^2 / (16 c); an offset dish's as its maker\n"
    "                         states it. An offset dish's may be measured\n"
    "                         instead, one of two ways:\n"
    "      --to-top T --to-bottom B\n"
    "                         the distances from the middle of the original\n"
    "                         LNB's mouth (about its phase centre, the focus) to\n"
    "                         the top and to the bottom edge of the rim, on its\n"
    "                         long axis; the top is the farther, by\n"
    "                         sqrt(LONG^2 - WIDE^2) (a paraboloid's points lie as\n"
    "                         far from its focus as from a plane): distances\n"
    "                         that disagree with the rim are refused\n"
    "      --depth C          the depth at the middle of the long axis: a\n"
    "                         straight edge laid across the rim from top to\n"
    "                         bottom, C from its middle to the dish, square to\n"
    "                         the edge\n"
    "      --f-over-d R       a prime-focus dish's focal length over diameter,\n"
    "                         0.2 to 1.5 (an offset dish's rim seen as by such a\n"
    "                         dish)\n"
    "      --kind conical|pyramidal|auto\n"
    "                         the horn's kind; auto (the default) the best of\n"
    "                         the four: the pyramid and the cone by the\n"
    "                         analysis, the dual-mode and choke feeds by the\n"
    "                         stored reference of their full-wave optima (a\n"
    "                         prime-focus dish of f/D 0.3 to 0.6, and no --save,\n"
    "                         --plot, --cuts, --match-probe or whole-dish option\n"
    "                         asked); with --full-wave every kind within the\n"
    "                         uncertainty of the best is refined on runs\n"
    "      --kind dual-mode|choke\n"
    "                         a dual-mode (Potter, W2IMU) horn or a choke-ring\n"
    "                         (Kumar, VE4MA) feed: where the stored reference\n"
    "                         covers the dish, its optimum with no run (or with\n"
    "                         --full-wave the search from it); else from their\n"
    "                         published proportions, one openEMS run of the\n"
    "                         start or with --full-wave the search over its four\n"
    "                         dimensions; the runs end with four at 0.94,\n"
    "                         0.97, 1.03 and 1.06 times the frequency for the\n"
    "                         band within 0.5 dB of the peak efficiency; --save\n"
    "                         writes the best horn's pieces (no --plot for them\n"
    "                         yet)\n"
    "      --full-wave        refine the horn on openEMS runs: the fast choice\n"
    "                         run at the normal mesh, for auto the other kind's\n"
    "                         too (a short cone's first on the coarse mesh), the\n"
    "                         better kind refined: its mouth and length moved by\n"
    "                         a simplex search, a cone of up to 2 wavelengths'\n"
    "                         on the coarse mesh with its best points run again\n"
    "                         at the normal mesh; each run scored by the dish's\n"
    "                         aperture efficiency from its own far field, the\n"
    "                         horn chosen the best normal run; the report gives\n"
    "                         the fast choice, the refined horn and the table of\n"
    "                         runs, --save the refined horn; each run is said on\n"
    "                         standard error; Ctrl-C ends the search with the\n"
    "                         best horn so far (then status 130)\n"
    "      --max-runs N       the most full-wave runs at the normal mesh (16 by\n"
    "                         default); a short cone's search makes at most 24\n"
    "                         more on the coarse mesh\n"
    "      --threads N        the solver's threads (default the machine's cores,\n"
    "                         at most 4: past that the solver slows down)\n"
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
    "                         focus lies (an offset dish's: where the feed goes,\n"
    "                         and how the dish is measured, with a sketch)\n"
    "      --paper a4|letter, --tabs LENGTH, --sheet LENGTH, --flange plate|cover,\n"
    "      --model step,stl, --wall LENGTH, --printer-volume XxYxZ, --band FROM-TO,\n"
    "      --match-probe\n"
    "                         as for design --save\n"
    "  -p, --plot FILE        also draw the horn's patterns with the rim marked,\n"
    "                         and the efficiencies against f/D, as FILE.svg or\n"
    "                         FILE.png\n"
    "      --surface-rms LENGTH\n"
    "                         the dish surface's rms deviation, normal to it:\n"
    "                         Ruze's loss exp(-(4 pi rms / lambda)^2)\n"
    "      --struts N         the feed's struts to the rim (0 to 12) of a\n"
    "                         prime-focus dish\n"
    "      --strut-width LENGTH\n"
    "                         their width across: their shadow on the aperture\n"
    "      --s11-db DB        the S11 measured at the probe's connector (below 0):\n"
    "                         the mismatch loss; without it a full-wave run's\n"
    "                         S11 at the guide's port, or none, is counted\n"
    "      --elevation DEG    the beam's elevation, 0 to 90: the sky (a clear\n"
    "                         standard atmosphere, 1 to 50 GHz), the spillover\n"
    "                         past the rim on the ground (290 K) and the sky, and\n"
    "                         the antenna's noise temperature\n"
    "      --lna-noise-figure DB, --lna-temperature K\n"
    "                         the LNA (with --elevation): the system temperature\n"
    "                         and G/T in dB/K\n"
    "      --solar-flux SFU   the Sun's flux at the frequency, in solar flux units\n"
    "                         (with an LNA): the Sun noise to expect, the Y-factor\n"
    "                         in dB, the Sun's 0.5 degree disc allowed for\n"
    "      --cuts FILE.csv    also write the feed's E- and H-plane cuts the dish's\n"
    "                         figures came from (a full-wave run's with\n"
    "                         --full-wave or --far-field), 0 to 180 degrees: the\n"
    "                         level (dB, against the axis) and the phase\n"
    "                         (degrees, referred to the focus) of each\n"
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
    if (!error && !(command.frequency_ghz >= min_feed_ghz && command.frequency_ghz <= max_feed_ghz))
        error = UsageError{usage_prefix(options) + quoted_value("--frequency", *options.frequency) +
                           ": a feed is designed from 0.3 to 300 GHz"};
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
    // An offset dish's focus measured on it: its distances to the rim, or its depth.
    const bool distances = options.to_top || options.to_bottom, measured = distances || options.depth;
    if (!error && measured && !offset)
        error = refused_option(options, options.depth ? "--depth" : options.to_top ? "--to-top" : "--to-bottom",
                               "measures an offset dish (--dish-diameter LONGxWIDE); a prime-focus dish's focal length "
                               "is F = D^2 / (16 c) from its depth c at the centre");
    if (!error && measured && (options.focal_length || options.f_over_d || (distances && options.depth)))
        error = refused_option(options, options.depth ? "--depth" : "--to-top",
                               "give one of --focal-length, --to-top with --to-bottom, or --depth");
    if (!error && distances && !options.to_top)
        error = missing_option(options, "--to-top", "the distance from the LNB's mouth to the top of the rim");
    if (!error && distances && !options.to_bottom)
        error = missing_option(options, "--to-bottom", "the distance from the LNB's mouth to the bottom of the rim");
    long double to_top = 0, to_bottom = 0, depth = 0;
    if (!error && options.to_top)
        error = take_value(options, "--to-top", options.to_top, read_length_m(*options.to_top, options.unit), to_top);
    if (!error && options.to_bottom)
        error = take_value(options, "--to-bottom", options.to_bottom, read_length_m(*options.to_bottom, options.unit), to_bottom);
    if (!error && options.depth)
        error = take_value(options, "--depth", options.depth, read_length_m(*options.depth, options.unit), depth);
    if (!error && options.focal_length && options.f_over_d)
        error = refused_option(options, "--f-over-d", "give the focal length or f/D, not both");
    if (!error && !measured && !options.focal_length && !options.f_over_d)
        error = missing_option(options, "--focal-length",
                               offset ? "the offset dish's focal length, or what measures it: --to-top with --to-bottom, or --depth"
                                      : "the dish's focal length (or --f-over-d for a prime-focus dish)");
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
        const double l = static_cast<double>(rim_length), w = static_cast<double>(rim_width);
        const char* option = "--dish-diameter";
        if (!offset) command.dish = prime_focus_dish(static_cast<double>(diameter), static_cast<double>(focal));
        else if (distances) command.dish = offset_dish_from_distances(l, w, static_cast<double>(to_top), static_cast<double>(to_bottom));
        else if (options.depth) command.dish = offset_dish_from_depth(l, w, static_cast<double>(depth));
        else command.dish = offset_dish(l, w, static_cast<double>(focal));
        if (command.dish.f_over_d_outside && command.dish.focal_length_from.empty())  // the focal length as given
            option = "--focal-length";
        else if (!(w > 0 && l > w)) option = "--dish-diameter";
        else if (distances) option = "--to-top";
        else if (options.depth) option = "--depth";
        const std::string small = dish_size_failure(command.dish, static_cast<double>(command.frequency_ghz) * 1e9);
        if (!small.empty() && command.dish.aperture_diameter_m > 0)
            error = refused_option(options, "--dish-diameter", small.c_str());
        else if (!command.dish.failure.empty())
            error = refused_option(options, option, command.dish.failure.c_str());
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
    // --flange cover where no cover flange can be: a conical feed, or a guide
    // the flanges' table has none for (as design refuses it).
    if (!error && options.joint == FeedJoint::cover) {
        if (command.kind == FeedKind::conical)
            error = refused_option(options, "--flange cover", "the conical horn's round throat guide has no cover flange");
        else if (revolved_feed_of(command.kind) != RevolvedFeed::none)
            error = refused_option(options, "--flange cover", "the feed's round guide has no cover flange");
        else if (!cover_flange(command.guide.wg_number))
            error = refused_option(options, "--flange cover",
                                   command.guide.wg_number
                                       ? ("WG" + std::to_string(command.guide.wg_number) +
                                          " has no cover flange in the table (WG16 to WG22 have)")
                                             .c_str()
                                       : "a custom guide has no standard flange");
    }
    DishBudgetOptions budget;
    if (!error) error = read_dish_budget_options(options, command, budget);
    if (error) {
        say(error->line);
        return subcommand_usage_status;
    }
    int max_runs = 16;
    const int threads = options.threads ? options.threads : 4;
    if (const std::optional<UsageError> runs_error = read_max_runs(options, max_runs)) {
        say(runs_error->line);
        return subcommand_usage_status;
    }
    auto revolved_save_request = [&] {
        SaveRequest request;
        request.directory = *options.save;
        request.paper = options.paper;
        request.workshop = workshop;
        request.model = model_choice(options, workshop);
        return request;
    };
    if (const RevolvedFeed revolved = revolved_feed_of(command.kind); revolved != RevolvedFeed::none) {
        // Designed on full-wave runs alone: where the stored reference of
        // their optima covers the dish, its optimum, given with no run or
        // the start of the --full-wave search; else one run of the published
        // start, or the search from it; then the band.
        const std::optional<ReferenceFeed> reference =
            revolved_reference_feed(revolved, static_cast<double>(command.frequency_ghz) * 1e9, command.dish);
        if (reference && !options.full_wave) {
            const FigureReport report = reference_feed_report(command, *reference, nullptr);
            if (!write_standard_output(formatted(report, options))) return 1;
            int status = report_status(report);
            if (options.save) {
                SaveRequest request = revolved_save_request();
                status = with_save_status(status,
                                          save_revolved_feed(command, reference->horn, reference_evaluation(*reference), request));
            }
            return status;
        }
        RefinementSettings settings;
        settings.max_runs = options.full_wave ? max_runs : 1;
        settings.threads = threads;
        const RefinedRevolvedFeed refined =
            refine_revolved_feed(command, settings, {0.94, 0.97, 1.03, 1.06}, reference ? &reference->horn : nullptr);
        if (!refined.failure.empty()) {
            if (refined.refinement.stop_signal) end_program_on_signal(refined.refinement.stop_signal);
            say(refined.failure);
            return refined.status;
        }
        const FigureReport report = revolved_feed_report(command, refined);
        if (!write_standard_output(formatted(report, options))) return 1;
        int status = report_status(report);
        if (options.save) {
            SaveRequest request = revolved_save_request();
            status = with_save_status(status, save_revolved_feed(command, refined, request));
        }
        if (refined.refinement.stop_signal) return 128 + refined.refinement.stop_signal;
        if (refined.band.stop_signal) return 128 + refined.band.stop_signal;
        return status;
    }
    // Auto over the four kinds: the dual-mode and choke feeds by the stored
    // reference of their full-wave optima, where it covers the dish and
    // nothing asked needs what they do not have yet (a plot, the cuts, a
    // matched probe, a cover flange, the whole dish's budget from the
    // feed's pattern).
    const bool budget_asked = budget.surface_rms_m > 0 || budget.struts > 0 || budget.s11_db || budget.elevation_deg ||
                              budget.lna_noise_figure_db || budget.lna_temperature_k || budget.solar_flux_sfu;
    std::optional<AutoFeedChoice> choice;
    if (!simulated && command.kind == FeedKind::automatic && !command.dish.offset && !options.plot && !options.joint_given &&
        !options.cuts && !options.match_probe && !budget_asked)
        choice = choose_auto_feed(command, true);
    const DesignedFeed fast = simulated ? simulated->feed : choice ? choice->plain : design_feed(command);
    const std::vector<double> band_ratios{0.94, 0.97, 1.03, 1.06};
    if (choice && !options.full_wave && revolved_feed_of(choice->best) != RevolvedFeed::none) {
        // A revolved kind chosen: its reference design, with no run.
        const ReferenceFeed& reference = *kind_figure(*choice, choice->best).reference;
        const FigureReport report = reference_feed_report(command, reference, &*choice);
        if (!write_standard_output(formatted(report, options))) return 1;
        int status = report_status(report);
        if (options.save) {
            SaveRequest request = revolved_save_request();
            FeedRequest chosen = command;
            chosen.kind = choice->best;
            status = with_save_status(status, save_revolved_feed(chosen, reference.horn, reference_evaluation(reference), request));
        }
        return status;
    }
    // With --full-wave, every kind within the uncertainty of the best is
    // refined on runs, and the best run kept.
    std::optional<RefinedFeed> plain_refined;
    std::string refined_others;  // the revolved kinds refined and not chosen, with their best runs
    if (choice && options.full_wave) {
        bool plain_close = false, revolved_close = false;
        for (FeedKind k : choice->close) (revolved_feed_of(k) == RevolvedFeed::none ? plain_close : revolved_close) = true;
        RefinementSettings settings;
        settings.max_runs = max_runs;
        settings.threads = threads;
        double plain_figure = -1;
        if (plain_close) {
            plain_refined = refine_designed_feed(command, fast, settings);
            if (!plain_refined->failure.empty()) {
                if (plain_refined->refinement.stop_signal) end_program_on_signal(plain_refined->refinement.stop_signal);
                say(plain_refined->failure);
                return plain_refined->status;
            }
            plain_figure = plain_refined->refinement.runs.at(static_cast<std::size_t>(plain_refined->refinement.best)).figure;
        }
        std::optional<RefinedRevolvedFeed> revolved;
        FeedRequest revolved_request = command;
        std::string others;  // the kinds refined and not chosen, with their best runs
        if (revolved_close && !(plain_refined && plain_refined->refinement.stop_signal)) {
            for (FeedKind k : choice->close) {
                if (revolved_feed_of(k) == RevolvedFeed::none) continue;
                FeedRequest r = command;
                r.kind = k;
                const KindFigure& figure = kind_figure(*choice, k);
                RefinedRevolvedFeed refined = refine_revolved_feed(r, settings, {}, &figure.reference->horn);
                if (!refined.failure.empty()) {
                    if (refined.refinement.stop_signal) end_program_on_signal(refined.refinement.stop_signal);
                    if (plain_refined) continue;  // the plain horn's runs stand
                    say(refined.failure);
                    return refined.status;
                }
                const double f = refined.refinement.runs.at(static_cast<std::size_t>(refined.refinement.best)).figure;
                const double held = revolved ? revolved->refinement.runs.at(static_cast<std::size_t>(revolved->refinement.best)).figure : -1;
                if (f > held) {
                    if (revolved) others += printed("%s%s %.3f", others.empty() ? "" : ", ", feed_kind_name(revolved_request.kind), held);
                    revolved = refined;
                    revolved_request = r;
                } else {
                    others += printed("%s%s %.3f", others.empty() ? "" : ", ", feed_kind_name(k), f);
                }
                if (refined.refinement.stop_signal) break;
            }
        }
        const double revolved_figure =
            revolved ? revolved->refinement.runs.at(static_cast<std::size_t>(revolved->refinement.best)).figure : -1;
        if (revolved && revolved_figure > plain_figure) {
            if (plain_refined)
                others += printed("%s%s horn %.3f", others.empty() ? "" : ", ",
                                  plain_refined->feed.conical ? "conical" : "pyramidal", plain_figure);
            add_revolved_band(*revolved, revolved_request, settings, band_ratios);
            FigureReport report = revolved_feed_report(revolved_request, *revolved);
            choice->best = revolved_request.kind;  // chosen by the runs
            add_auto_choice(report, *choice);
            report.notes.push_back("Auto refined on runs the kinds within the uncertainty of the best; the best runs of "
                                   "those not chosen: " + (others.empty() ? std::string("none") : others) + ".");
            if (!write_standard_output(formatted(report, options))) return 1;
            int status = report_status(report);
            if (options.save) {
                SaveRequest request = revolved_save_request();
                status = with_save_status(status, save_revolved_feed(revolved_request, *revolved, request));
            }
            if (revolved->refinement.stop_signal) return 128 + revolved->refinement.stop_signal;
            if (revolved->band.stop_signal) return 128 + revolved->band.stop_signal;
            return status;
        }
        if (!plain_refined) {
            // The revolved kinds' runs failed and no plain horn was refined: the plain horn's refinement.
            plain_refined = refine_designed_feed(command, fast, settings);
            if (!plain_refined->failure.empty()) {
                if (plain_refined->refinement.stop_signal) end_program_on_signal(plain_refined->refinement.stop_signal);
                say(plain_refined->failure);
                return plain_refined->status;
            }
        }
        if (revolved)
            others += printed("%s%s %.3f", others.empty() ? "" : ", ", feed_kind_name(revolved_request.kind), revolved_figure);
        choice->best = plain_refined->feed.conical ? FeedKind::conical : FeedKind::pyramidal;
        if (revolved_close) refined_others = others.empty() ? "none gave a figure" : others;
    }
    DesignedFeed outcome = fast;
    FigureReport report;
    int stop_signal = 0;
    std::optional<double> run_s11_db;  // the refined horn's run's, at its guide's port
    if (simulated) {
        command = simulated->request;
        report = feed_report(command, outcome);
        for (std::string& note : report.notes)
            if (note.starts_with("The horn's mouth and length are chosen"))
                note = "The dish's figures are those of the far field that vantorix verify kept in " + *options.far_field +
                       " (the horn as it modelled it); place the mouth so that the focus lies the stated distance "
                       "behind it, on the horn's axis" +
                       std::string(command.dish.offset ? offset_placement_note : ".");
    } else if (options.full_wave) {
        RefinementSettings settings;
        settings.max_runs = max_runs;
        settings.threads = threads;
        const RefinedFeed refined = plain_refined ? *plain_refined : refine_designed_feed(command, fast, settings);
        if (!refined.failure.empty()) {
            if (refined.refinement.stop_signal) end_program_on_signal(refined.refinement.stop_signal);
            say(refined.failure);
            return refined.status;
        }
        outcome = refined.feed;
        report = refined_feed_report(command, fast, outcome, refined.refinement, refined.fast_run);
        if (choice) add_auto_choice(report, *choice);
        if (!refined_others.empty())
            report.notes.push_back("Auto refined on runs the kinds within the uncertainty of the best; the best runs of "
                                   "those not chosen: " + refined_others + ".");
        stop_signal = refined.refinement.stop_signal;
        const double s11 = refined.refinement.runs.at(static_cast<std::size_t>(refined.refinement.best)).figures.port.s11_db;
        if (std::isfinite(s11) && s11 < 0) run_s11_db = s11;
    } else {
        report = feed_report(command, outcome);
        if (choice) add_auto_choice(report, *choice);
    }
    // The probe matched over the band: its return loss at the frequency is
    // the mismatch the budget counts.
    std::optional<ProbeMatchOutcome> matched;
    if (options.match_probe && !feed_connector(outcome.record, workshop)) {
        say(usage_prefix(options) + "--match-probe: no coax socket is rated over the feed's band (above 40 GHz the "
                                    "guide is fed from a waveguide flange, with no probe)");
        return subcommand_usage_status;
    }
    if (options.match_probe) {
        // --max-runs is the search's when the feed is not refined full-wave too.
        const int probe_runs = options.max_runs && !options.full_wave ? max_runs : default_probe_runs;
        matched = match_horn_probe(outcome.dimensions, feed_band(outcome.record, workshop),
                                   options.threads ? options.threads : 4, probe_runs, true);
        add_probe_match(report, *matched);
        workshop.matched_probe = matched->matched;
        if (matched->matched) run_s11_db = -static_cast<double>(matched->matched->centre_return_loss_db);
        else say("vantorix feed: the probe was not matched: " + matched->failure);
    }
    add_dish_budget(report, command, outcome, budget, simulated || options.full_wave, run_s11_db);
    if (!write_standard_output(formatted(report, options))) return 1;
    int status = report_status(report);
    if (matched && !matched->matched && !matched->match.stopped) status = std::max(status, 3);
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
    if (options.cuts) {
        const std::string failure = write_feed_cuts_csv(outcome, *options.cuts);
        if (!failure.empty()) {
            say("vantorix feed: the cuts " + *options.cuts + " could not be written: " + failure);
            status = std::max(status, save_failure_status);
        }
    }
    // A search stopped by a signal has reported and saved its best horn;
    // the status says that it was stopped.
    if (stop_signal) return 128 + stop_signal;
    return status;
}
