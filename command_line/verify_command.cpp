#include "command_line/verify_command.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "command_line/feed_report.h"
#include "command_line/full_wave_verify.h"
#include "dishfeed/revolved_feed.h"
#include "refinement/horn_run.h"
#include "documents/file_output.h"
#include "command_line/subcommands.h"
#include "drawing/verify_plot.h"
#include "workshop/coax_connectors.h"

const char verify_help[] =
    "Usage: vantorix verify KIND --frequency GHZ --gain DB [OPTION]...\n"
    "       vantorix verify KIND --frequency GHZ --mouth AxB --length L --waveguide NAME [OPTION]...\n"
    "       vantorix verify conical --frequency GHZ --diameter D --throat D --length L [OPTION]...\n"
    "       vantorix verify dual-mode|choke --frequency GHZ [--throat D] [--diameter D] [OPTION]...\n"
    "       vantorix verify dual-mode|choke --frequency GHZ --dimensions A,B,C,D [OPTION]...\n"
    "\n"
    "Simulates the horn full-wave with openEMS (Debian package openems) and\n"
    "reports its figures beside those of aperture theory: directivity, gain\n"
    "from the accepted power, S11 and VSWR, the 3 and 10 dB beamwidths, the\n"
    "first side lobes, the phase centres, and the run's own error figure (the\n"
    "radiated over the accepted power: 1 when the run has converged). The model\n"
    "is the horn as cut, its walls thin perfect conductors, fed by its\n"
    "waveguide section with the back short (the cone by its circular throat\n"
    "guide); a quarter of it is simulated, the rest by its symmetry planes.\n"
    "The coax probe's S11 is had by network cascade: the horn's run with the\n"
    "mode port, and the probe's transition alone (half the feed section, its\n"
    "line, pin and back short, the guide ended in an absorbing layer) run from\n"
    "the coax and from the guide; the cone, whose throat guide carries TM01,\n"
    "runs its whole probe model (a half).\n"
    "KIND and the horn's options are those of design (a designed horn) or of\n"
    "analyse (a horn measured from the metal).\n"
    "\n"
    "dual-mode and choke are the dish feeds of vantorix feed --kind in their\n"
    "published proportions (the choke's for f/D 0.4), the input guide or the\n"
    "guide --throat and the dual-mode's mouth --diameter as given; their own\n"
    "full-wave figures are reported, with their patterns' widths, side lobes\n"
    "and phase centres. --dimensions gives a published or built feed whole,\n"
    "its four lengths in the unit: the dual-mode's throat, mouth, step (the\n"
    "taper's length along the axis, 0 for a sheer step) and phasing length;\n"
    "the choke's guide (inside), the ring cavity's depth and width, and its\n"
    "face's setback behind the guide's mouth (negative: ahead of it).\n"
    "\n"
    "  -f, --frequency GHZ    the frequency of the patterns and the figures\n"
    "      --from GHZ, --to GHZ, --step GHZ\n"
    "                         the band over which S11 and VSWR are reported\n"
    "                         (at most 1000 frequencies; the frequency alone\n"
    "                         without them)\n"
    "      --feed probe|port  the feed as run: the build sheet's coax probe (an\n"
    "                         SMA socket's line and pin, a quarter guide\n"
    "                         wavelength from the back short: S11 is the\n"
    "                         connector's; the default for a designed horn), or\n"
    "                         the guide's TE10 (TE11) mode as a port (the default\n"
    "                         for a measured horn and for dual-mode and choke,\n"
    "                         published starts, not designed horns; their\n"
    "                         probe runs as the cone's, the whole model)\n"
    "      --mesh coarse|normal|fine\n"
    "                         cells of a tenth, a twentieth (the default) or a\n"
    "                         thirtieth of the shortest wavelength; a normal run\n"
    "                         of a 15 dB horn at 10 GHz takes seconds, of a\n"
    "                         25 dB horn minutes (with the probe up to twice\n"
    "                         as long, a cone's eight times)\n"
    "      --threads N        the solver's threads (default the machine's cores,\n"
    "                         at most 4: past that the solver slows down)\n"
    "  -s, --save DIR         keep the model and the run's files in DIR (new or\n"
    "                         empty); without it they go to a temporary folder\n"
    "                         that is removed\n"
    "  -p, --plot FILE        also draw both cuts of the run and of aperture\n"
    "                         theory, and S11 over the band, as FILE.svg or\n"
    "                         FILE.png\n"
    "  -u, --units mm|in      lengths in millimetres (the default) or inches\n"
    "      --format text|json|csv\n"
    "                         a readable report (the default); one JSON object\n"
    "                         {\"horn\": {...}, \"points\": [the band]}; or CSV, a\n"
    "                         row for each frequency of the band\n"
    "      --metal NAME       the walls of the aperture-theory figures\n"
    "  -h, --help             show this help and exit\n"
    "\n"
    "Progress (time steps, the field energy's decay, the time left) goes to\n"
    "standard error when it is a terminal. Ctrl-C, SIGTERM or SIGHUP end the\n"
    "solver and remove its temporary folder.\n"
    "\n"
    "Exit status: 0; 1 when the output could not be written; 2 for a wrong\n"
    "command line or without openEMS (one line on standard error); 3 when the\n"
    "run failed or the plot could not be written; 130, 143 or 129 when\n"
    "stopped by SIGINT, SIGTERM or SIGHUP.\n";

namespace {

// The band of a verify run: none, or all three of --from, --to and --step.
std::optional<UsageError> read_band(const Options& options, std::vector<long double>& band) {
    if (!options.from && !options.to && !options.step) return std::nullopt;
    if (!options.from) return missing_option(options, "--from", "the first frequency of the band");
    if (!options.to) return missing_option(options, "--to", "the last frequency of the band");
    if (!options.step) return missing_option(options, "--step", "the step between frequencies");
    long double from = 0, to = 0, step = 0;
    if (auto e = take_value(options, "--from", options.from, read_frequency_ghz(*options.from), from)) return e;
    if (auto e = take_value(options, "--to", options.to, read_frequency_ghz(*options.to), to)) return e;
    if (auto e = take_value(options, "--step", options.step, read_frequency_ghz(*options.step), step)) return e;
    if (to < from) return refused_option(options, "--to", "lies below --from");
    if ((to - from) / step >= 1000) return refused_option(options, "--step", "gives more than 1000 frequencies");
    band = sweep_frequencies_ghz(from, to, step);
    return std::nullopt;
}

}  // namespace

namespace {

// --dimensions A,B,C,D: the feed's four free dimensions in the order that
// revolved_feed_dimensions gives them (the dual-mode's throat, mouth, step
// and phasing length; the choke's guide, cavity depth, cavity width and
// setback), each a length in the unit; the dual-mode's step may be 0 (a
// sheer step) and the choke's setback may be negative (the cavity's face
// ahead of the guide's mouth).
std::optional<UsageError> read_revolved_dimensions(const Options& options, std::vector<double>& x) {
    const std::string& text = *options.dimensions;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    const bool dual = options.revolved == RevolvedFeed::dual_mode;
    const char* order = dual ? "throat,mouth,step,phasing" : "guide,depth,width,setback";
    static const char* const dual_names[] = {"the throat", "the mouth", "the step", "the phasing length"};
    static const char* const choke_names[] = {"the guide", "the cavity's depth", "the cavity's width", "the setback"};
    if (parts.size() != 4)
        return UsageError{usage_prefix(options) + quoted_value("--dimensions", text) + ": needs four lengths " + order};
    x.clear();
    for (std::size_t i = 0; i < 4; ++i) {
        std::string_view part = parts[i];
        const bool signed_allowed = !dual && i == 3;
        const bool negative = signed_allowed && part.starts_with('-');
        if (negative) part.remove_prefix(1);
        const bool zero_allowed = (dual && i == 2) || signed_allowed;
        const std::optional<long double> number = read_decimal(part);
        if (zero_allowed && number && *number == 0) {
            x.push_back(0);
            continue;
        }
        const ReadValue<long double> length = read_length_m(part, options.unit);
        if (!length.value)
            return UsageError{usage_prefix(options) + quoted_value("--dimensions", text) + ": " +
                              (dual ? dual_names[i] : choke_names[i]) + " " + length.reason};
        x.push_back(static_cast<double>(negative ? -*length.value : *length.value));
    }
    if (dual && !(x[1] > x[0]))
        return UsageError{usage_prefix(options) + quoted_value("--dimensions", text) + ": the mouth is not wider than the throat"};
    return std::nullopt;
}

// The report and the port over the band: in the text a line a frequency
// after the report, in JSON {horn, points}, in CSV a row a frequency.
std::string band_report_output(const FigureReport& report, const std::vector<std::vector<Figure>>& band_rows,
                               const Options& options) {
    std::string text;
    switch (options.format) {
        case Format::text: {
            text = report_text(report, options.unit);
            text += "\nThe port over the band:\n";
            for (const std::vector<Figure>& row : band_rows) {
                char line[120];
                std::snprintf(line, sizeof line, "  %9s GHz   S11 %7s dB   VSWR %6s\n",
                              figure_value_text(row[0], options.unit).c_str(),
                              figure_value_text(row[1], options.unit).c_str(),
                              figure_value_text(row[2], options.unit).c_str());
                text += line;
            }
            break;
        }
        case Format::json: text = rows_json(report, band_rows, options.unit); break;
        case Format::csv: {
            std::vector<std::vector<Figure>> rows;
            for (const std::vector<Figure>& band_row : band_rows) {
                std::vector<Figure> row;
                for (const ReportSection& section : report.sections)
                    row.insert(row.end(), section.figures.begin(), section.figures.end());
                for (std::size_t i = 0; i < band_row.size(); ++i) {
                    Figure figure = band_row[i];
                    figure.key = "band_" + figure.key;
                    row.push_back(figure);
                }
                rows.push_back(row);
            }
            text = rows_csv(rows, options.unit);
            break;
        }
    }
    return text;
}

// verify dual-mode|choke: the published start at the frequency (the choke's
// for a dish of f/D 0.4, the middle of its range), the input guide or the
// guide (--throat) and the dual-mode's mouth (--diameter) as given, run
// full-wave and reported by its own figures (no aperture theory of it).
int run_revolved_verify(const Options& options) {
    std::optional<UsageError> error;
    long double frequency_ghz = 0, throat = 0, mouth = 0;

    std::vector<long double> band;
    const char* name = revolved_feed_name(options.revolved);
    if (!options.frequency) error = missing_option(options, "--frequency", "the working frequency in GHz");
    else error = take_value(options, "--frequency", options.frequency, read_frequency_ghz(*options.frequency), frequency_ghz);
    if (!error && options.gain) error = refused_option(options, "--gain", "the feed is given by its published proportions");
    if (!error && options.mouth) error = refused_option(options, "--mouth", "the feed is round");
    if (!error && options.waveguide) error = refused_option(options, "--waveguide", "the feed grows from its own circular guide");
    if (!error && options.length) error = refused_option(options, "--length", "the feed's lengths are its published proportions'");
    if (!error && options.plot) error = refused_option(options, "--plot", "the plot is not made for this kind yet");
    if (!error && options.diameter && options.revolved == RevolvedFeed::choke)
        error = refused_option(options, "--diameter", "the choke feed's guide is --throat");
    if (!error && options.throat) error = take_value(options, "--throat", options.throat, read_length_m(*options.throat, options.unit), throat);
    if (!error && options.diameter) error = take_value(options, "--diameter", options.diameter, read_length_m(*options.diameter, options.unit), mouth);
    std::vector<double> given;
    if (!error && options.dimensions) {
        if (options.throat || options.diameter)
            error = refused_option(options, options.throat ? "--throat" : "--diameter", "--dimensions gives all four");
        else error = read_revolved_dimensions(options, given);
    }
    if (!error) error = read_band(options, band);
    const int threads = options.threads;
    if (error) {
        say(error->line);
        return subcommand_usage_status;
    }
    // Fed by the guide's TE11 mode unless --feed probe asks for the build
    // sheet's coax probe (workshop/revolved_pieces.h: the cone's throat
    // guide's, a quarter guide wavelength from the back short), run as the
    // cone's is, the whole probe model (a half; the round guide's probe
    // excites TM01 too, which the transition's 2-port leaves out).
    const bool socket = probe_connector(default_feed_band(frequency_ghz).high_ghz).has_value();
    if (options.feed_model == FeedModel::probe && !socket) {
        say(usage_prefix(options) + "--feed probe: no coax socket is rated at this frequency (above 40 GHz the guide is "
                                    "fed from a waveguide flange): --feed port");
        return subcommand_usage_status;
    }
    const FeedModel feed = options.feed_model.value_or(FeedModel::port);
    const double f = static_cast<double>(frequency_ghz) * 1e9;
    HornDimensions horn = revolved_feed_start(options.revolved, f, prime_focus_dish(1, 0.4));
    std::vector<double> x = revolved_feed_dimensions(horn);
    if (throat > 0) x[0] = static_cast<double>(throat);
    if (mouth > 0) x[1] = static_cast<double>(mouth);
    if (!given.empty()) x = given;
    horn = revolved_feed_horn(options.revolved, f, x);
    HornRunRequest run;
    run.dimensions = horn;
    run.mesh = options.mesh;
    run.band_ghz = band;
    if (options.save) run.keep = std::filesystem::path(*options.save);
    run.progress = isatty(STDERR_FILENO) == 1;
    run.threads = threads;
    run.feed = feed;
    const HornRunOutcome outcome = run_horn_full_wave(run);
    if (!outcome.failure.empty()) {
        say(outcome.failure);
        return outcome.status;
    }
    char title[160];
    std::snprintf(title, sizeof title, "%s feed, %.6g GHz, full-wave", name, static_cast<double>(frequency_ghz));
    FigureReport report = revolved_horn_report(title, horn);
    const char* mesh = options.mesh == MeshLevel::coarse ? "coarse" : options.mesh == MeshLevel::fine ? "fine" : "normal";
    report.sections.push_back(searched_horn_section(std::string("Full-wave (openEMS, ") + mesh + " mesh)", outcome.figures));
    if (feed == FeedModel::probe)
        for (Figure& figure : report.sections.back().figures)
            if (figure.key == "full_wave_s11") figure.label = "S11 at the frequency (the coax probe)";
    report.sections.push_back(pattern_section("Patterns (full-wave)", outcome.figures));
    ReportSection run_section{"The run", {}};
    run_section.figures.push_back(ratio_figure("cells", "Cells", static_cast<long double>(outcome.run.cells), 0));
    run_section.figures.push_back(ratio_figure("run_seconds", "Time (s)", outcome.run.seconds, 0));
    if (feed == FeedModel::probe)
        run_section.figures.push_back(text_figure("s11_model", "S11 from", "the whole probe model (a half)"));
    report.sections.push_back(run_section);
    // The band asked by --from, --to and --step: the port at each frequency,
    // written as verify writes a horn's.
    if (!band.empty()) {
        std::vector<double> frequencies;
        for (long double g : band) frequencies.push_back(static_cast<double>(g) * 1e9);
        auto finite = [](double v) { return std::isfinite(v) ? std::optional<long double>(v) : std::nullopt; };
        std::vector<std::vector<Figure>> rows;
        for (const PortPoint& p : horn_port_response(outcome, frequencies))
            rows.push_back(std::vector<Figure>{
                frequency_figure("frequency", "Frequency", p.frequency_hz / 1e9),
                level_figure("s11", "S11", finite(p.s11_db), 1),
                ratio_figure("vswr", "VSWR", finite(p.vswr), 2),
            });
        return write_standard_output(band_report_output(report, rows, options)) ? 0 : 1;
    }
    if (!write_standard_output(formatted(report, options))) return 1;
    return 0;
}

}  // namespace

int run_verify_command(const Options& options) {
    if (options.revolved != RevolvedFeed::none) return run_revolved_verify(options);
    VerifyRequest request;
    std::optional<UsageError> error = read_band(options, request.band_ghz);
    if (!error && options.dimensions) error = refused_option(options, "--dimensions", "it gives a dual-mode or choke feed");
    const bool measured = is_measured(options);
    MeasuredHorn measured_horn;
    DesignValues values;
    long double frequency_ghz = 0;
    if (!error && measured) {
        if (options.gain) error = refused_option(options, "--gain", "an existing horn (--mouth or --diameter) is not designed");
        else if (!options.frequency) error = missing_option(options, "--frequency", "the working frequency in GHz");
        else error = take_value(options, "--frequency", options.frequency, read_frequency_ghz(*options.frequency), frequency_ghz);
        if (!error) error = read_measured_horn(options, measured_horn);
    }
    if (!error && !measured) error = read_design_values(options, values);
    // The plot's folder is there before minutes of a run go into it.
    if (!error && options.plot) {
        std::filesystem::path folder = std::filesystem::path(*options.plot).parent_path();
        if (folder.empty()) folder = ".";
        std::error_code ignored;
        if (!std::filesystem::is_directory(folder, ignored) || access(folder.c_str(), W_OK | X_OK) != 0)
            error = UsageError{usage_prefix(options) + quoted_value("--plot", *options.plot) + ": its folder " +
                               folder.string() + " is not one that can be written"};
    }
    if (error) {
        say(error->line);
        return subcommand_usage_status;
    }
    if (measured) {
        request.dimensions = measured_horn_dimensions(measured_horn, frequency_ghz);
        request.analysis = analyse_measured_horn(request.dimensions,
                                                 measured_horn.kind == HornKind::conical ? nullptr : &measured_horn.guide,
                                                 options.metal, false);
        request.title = measured_horn_report(measured_horn, request.dimensions, request.analysis, options.metal).title;
        if (measured_horn.kind != HornKind::conical) request.guide = measured_horn.guide;
    } else {
        const DesignedHorn horn =
            design_horn(*options.kind, values.frequency_ghz, values.gain_db, values.guide, options.metal);
        request.dimensions = horn.dimensions;
        // Beside the run: aperture theory itself, not its calibration to
        // runs like this one; the design's checks as design gives them.
        request.analysis = analyse_measured_horn(horn.dimensions, horn.guide ? &*horn.guide : nullptr, options.metal, false);
        request.analysis.checks = horn.analysis.checks;
        request.title = designed_title(horn);
        request.guide = horn.guide;
    }
    if (!request.analysis.horn_exists) {
        std::fprintf(stderr, "%sno horn can be built from these dimensions\n", usage_prefix(options).c_str());
        return subcommand_usage_status;
    }
    request.mesh = options.mesh;
    // A designed horn is fed as its build sheet says, by the coax probe of
    // its waveguide section (the cone's throat guide); a measured horn by
    // its guide's mode, unless --feed says otherwise.
    // Above 40 GHz the build sheet has no probe (no coax socket is rated
    // there): the guide's mode feeds it.
    const bool socket = probe_connector(default_feed_band(request.dimensions.frequency_hz / 1e9L).high_ghz).has_value();
    if (options.feed_model == FeedModel::probe && !socket) {
        say(usage_prefix(options) + "--feed probe: no coax socket is rated at this frequency (above 40 GHz the guide is "
                                    "fed from a waveguide flange): --feed port");
        return subcommand_usage_status;
    }
    request.feed = options.feed_model.value_or(measured || !socket ? FeedModel::port : FeedModel::probe);
    if (options.save) request.keep = std::filesystem::path(*options.save);
    request.progress = isatty(STDERR_FILENO) == 1;
    request.threads = options.threads;
    const VerifyOutcome outcome = verify_horn(request);
    if (!outcome.failure.empty()) {
        // JSON says it too: the report with its full-wave figures null.
        if (options.format == Format::json && !outcome.report.title.empty())
            write_standard_output(rows_json(outcome.report, {}, options.unit));
        say(outcome.failure);
        return outcome.status;
    }
    // The kept folder says which horn its far field is of, for feed --far-field.
    int kept_status = 0;
    if (request.keep) {
        OutputFile out = open_output_file(*request.keep / "vantorix-horn.json");
        const std::string json = modelled_horn_json(request.dimensions, outcome.model);
        write_output(out, json.data(), json.size());
        if (const std::string failure = close_output_file(out); !failure.empty()) {
            say("vantorix verify: " + (*request.keep / "vantorix-horn.json").string() + " could not be written: " + failure);
            kept_status = save_failure_status;
        }
    }
    const std::string text = band_report_output(outcome.report, outcome.band_rows, options);
    if (!write_standard_output(text)) return 1;
    if (!options.plot) return kept_status;
    VerifyPlot plot;
    plot.title = request.title + ": full-wave and aperture theory";
    auto curve_of = [](const FarFieldCut& cut) {
        PatternCurve curve;
        for (std::size_t i = 0; i < cut.level_db.size(); ++i) {
            curve.angle_deg.push_back(static_cast<double>(i) * cut.step_deg);
            curve.level_db.push_back(cut.level_db[i]);
        }
        return curve;
    };
    plot.full_wave_e = curve_of(outcome.figures.e_cut);
    plot.full_wave_h = curve_of(outcome.figures.h_cut);
    if (request.analysis.cuts_integrated) {
        plot.aperture_e = curve_of(request.analysis.cuts.e_plane);
        plot.aperture_h = curve_of(request.analysis.cuts.h_plane);
    }
    for (const PortPoint& p : outcome.band) {
        plot.frequency_ghz.push_back(p.frequency_hz / 1e9);
        plot.s11_db.push_back(p.s11_db);
    }
    const std::string failure = write_verify_plot(plot, *options.plot);
    if (failure.empty()) return kept_status;
    say("vantorix verify: the plot " + *options.plot + " could not be written: " + failure);
    return save_failure_status;
}
