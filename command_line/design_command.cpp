/*
 * Runs the design subcommand, either for one horn or for a batch of rows. For one horn the options
 * are checked first, then the horn is designed from its gain or searched for by a target,
 * optionally refined on full-wave runs; the report is written to standard output and the drawings
 * are saved after it. A batch takes its own path, sharing the value reading, the design and the
 * report but neither targets nor drawings. WorkshopSettings carries the build choices through to
 * the drawings, and a matched probe is put into it on the way, so matching has to come before
 * saving. Messages go to standard error, and the exit status is gathered step by step.
 */
#include "command_line/design_command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

#include "assessment/build_sheet_figures.h"
#include "command_line/design_targets.h"
#include "command_line/full_wave_verify.h"
#include "command_line/probe_matching.h"
#include "command_line/subcommands.h"
#include "core/program_end.h"
#include "drawing/run_drawings.h"
#include "surface/drawing_surface.h"

// The figures in this text are written by hand and must follow the code: the 8 runs are max_runs
// in run_design_command, and the exit statuses are those returned below.
const char design_help[] =
    "Usage: vantorix design KIND --frequency GHZ (--gain DB | --beamwidth DEG) [OPTION]...\n"
    "       vantorix design KIND --batch FILE [--waveguide NAME] [OPTION]...\n"
    "\n"
    "Designs a horn as the dialogue does, with the same figures to the last\n"
    "digit, and holds it to aperture theory: directivity, gain with the walls'\n"
    "loss, beamwidths, side lobes, phase centres and the checks.\n"
    "KIND is pyramidal, conical, e-sectoral or h-sectoral.\n"
    "\n"
    "  -f, --frequency GHZ    design frequency in GHz, or with a suffix:\n"
    "                         10.368, 10.368GHz, 10368MHz\n"
    "  -g, --gain DB          required gain in dB\n"
    "      --batch FILE       many designs in one run: a CSV row of FILE (- for\n"
    "                         standard input) for each, frequency,gain[,guide]\n"
    "                         (a header line and # comments are passed over),\n"
    "                         each written as it is designed: CSV under one\n"
    "                         header, or JSON lines; their beam figures are null\n"
    "                         (the cuts are left out); a row that cannot be read\n"
    "                         is said with its line number (then status 2)\n"
    "      --to-analysed-gain the horn of the family whose analysed gain, not\n"
    "                         the formulas', is --gain (the formulas' gain is\n"
    "                         found, said in a note, and names the files)\n"
    "      --beamwidth DEG    instead of --gain: the horn of the family whose\n"
    "                         analysed beamwidth is DEG, the full width at\n"
    "      --level 10|3       10 dB (the default) or 3 dB below the peak, in\n"
    "      --plane e|h|both   the E-plane, the H-plane or their mean (the\n"
    "                         default; a sectoral horn's flared plane)\n"
    "      --full-wave        with --to-analysed-gain or --beamwidth: the gain\n"
    "                         or width of openEMS runs at the normal mesh, not\n"
    "                         the analysis's: from the fast horn, the formulas'\n"
    "                         gain moved by the secant method (each run said on\n"
    "                         standard error; Ctrl-C ends it with the best horn)\n"
    "      --max-runs N       the most full-wave runs (8 by default)\n"
    "      --threads N        the solver's threads (default the machine's cores,\n"
    "                         at most 4: past that the solver slows down)\n"
    "  -w, --waveguide NAME   the feed of a rectangular horn: WG16, 16, WR90 or\n"
    "                         R100 (any of the twelve sizes WG6 to WG28), or a\n"
    "                         custom guide by its inside dimensions, broad side\n"
    "                         first, in the --units (22.86x10.16), which has no\n"
    "                         band to check; without it the waveguide whose band\n"
    "                         holds the frequency, as the dialogue recommends\n"
    "  -u, --units mm|in      lengths in millimetres (the default) or inches,\n"
    "                         read and written; frequencies are always GHz\n"
    "      --format text|json|csv\n"
    "                         a readable report (the default); one JSON object\n"
    "                         whose keys name their units (aperture_a_mm); or\n"
    "                         one CSV header line and one row\n"
    "      --metal NAME       the walls: copper (the default), brass, aluminium\n"
    "  -s, --save DIR         also write the dialogue's files into DIR, drawn\n"
    "                         off-screen and named as the dialogue names them\n"
    "                         (STEM-3d-view.png, STEM-template.pdf, ... with STEM\n"
    "                         the design, pyramidal-10.368GHz-20dB-WG16)\n"
    "      --paper a4|letter  the paper of the tiled PDF (a4 by default)\n"
    "      --tabs LENGTH      with --save: solder tabs this wide on the joining\n"
    "                         edges (none by default)\n"
    "      --sheet LENGTH     with --save: the sheet's thickness; the outlines\n"
    "                         grow so that the inside dimensions hold (0 by\n"
    "                         default); both in the --units, the saved files too\n"
    "      --model step,stl   with --save: also the horn as a solid, its walls\n"
    "                         --wall (else --sheet, else 2 mm) thick, the feed\n"
    "                         with its back short and probe hole, the joint's\n"
    "                         plate or flange: STEM-model.step (AP214, mm) for\n"
    "                         CAD, STEM-model.stl (binary, mm) for printing\n"
    "      --wall LENGTH      the solid's wall thickness, in the --units\n"
    "      --printer-volume XxYxZ\n"
    "                         the printer's bed and height (250x210x210 mm by\n"
    "                         default, in the --units): a horn taller is also\n"
    "                         saved in parts keyed to join, STEM-model-part1.stl\n"
    "                         and on\n"
    "      --flange plate|cover\n"
    "                         with --save: the feed meets the horn on a joining\n"
    "                         plate soldered to both (the default), or on two\n"
    "                         standard cover flanges bolted together (UG-39/U\n"
    "                         and the others of WG16 to WG22), drawn to drill\n"
    "      --match-probe      with --save: match the feed's coax probe over the band\n"
    "                         on openEMS runs (30, or --max-runs N; minutes):\n"
    "                         the pin's length and its distance from the back\n"
    "                         short for the best worst-case return loss; the\n"
    "                         template and the build sheet follow them. Kept in\n"
    "                         the user's cache ($XDG_CACHE_HOME/vantorix): saved\n"
    "                         again, it runs nothing. Without it the build sheet's\n"
    "                         probe is the quarter-wave rule's, to trim\n"
    "      --band FROM-TO     with --save: the band in GHz the feed is built for\n"
    "                         (default the frequency +-3 %, within its guide's\n"
    "                         band); its top picks the probe's socket: SMA to\n"
    "                         18 GHz, 2.92 mm to 40 GHz, above that a waveguide\n"
    "                         flange and no probe\n"
    "  -h, --help             show this help and exit\n"
    "\n"
    "Exit status: 0; 1 when the output could not be written; 2 for a wrong\n"
    "command line (one line on standard error, nothing on standard output);\n"
    "3 when a drawing could not be saved; 4 when the design fails a check (the\n"
    "result is printed all the same, its checks say why; a horn that cannot be\n"
    "built has nothing saved); 5 when it fails a check and a drawing could not\n"
    "be saved.\n";

namespace {

// The design's drawings, drawn off-screen and saved as the dialogue's
// --save saves them; the saved files' report on standard error.
int save_drawings(const DesignedHorn& horn, const Options& options, const WorkshopSettings& workshop) {
    SaveRequest request;
    request.directory = *options.save;
    request.paper = options.paper;
    request.workshop = workshop;
    std::vector<std::string> checks;  // for the build sheet, as the dialogue hands them over
    for (const HornCheck& check : horn.analysis.checks) checks.push_back(check.message);
    request.analysis_checks = checks;
    request.unbuildable = unbuildable_reason(horn.analysis.checks);
    // The last argument tells the figures whether the workshop works in inches, so that the build
    // sheet agrees with the drawings' unit.
    request.analysis_figures = build_sheet_figures(horn.analysis, double(horn.record.input.gain_db),
                                                   workshop.unit == LengthUnit::inch);
    request.model = model_choice(options, workshop);
    DrawingSurface surface;
    // The surface must be started before a draw call and stopped after the last one. The request
    // goes in by address because the drawing records its failures there, which the report and the
    // status below then read.
    start_drawing_surface(surface, DisplayMode::offscreen);
    // The three rectangular kinds share one drawing function and differ in the RectangularKind
    // handed over; the conical horn has its own.
    switch (horn.kind) {
        case HornKind::pyramidal:
            draw_and_save_rectangular_horn(horn.record, RectangularKind::pyramidal, surface, &request);
            break;
        case HornKind::e_sectoral:
            draw_and_save_rectangular_horn(horn.record, RectangularKind::e_sectoral, surface, &request);
            break;
        case HornKind::h_sectoral:
            draw_and_save_rectangular_horn(horn.record, RectangularKind::h_sectoral, surface, &request);
            break;
        case HornKind::conical: draw_and_save_conical_horn(horn.record, surface, &request); break;
    }
    stop_drawing_surface(surface);
    std::fputs(saved_drawings_report(request).c_str(), stderr);
    return request.failures.empty() ? 0 : save_failure_status;
}
// design --batch FILE: one design a row of CSV (frequency, gain, and the
// guide when it is not --waveguide's), each written as it is designed: a
// CSV row under one header, or a JSON line. A row that cannot be read is
// said on standard error with its line number and left out; the others go
// on. Their analyses have no far-field cuts (the beam figures are null): a
// thousandth of the work, for many designs.
int run_batch(const Options& options) {
    // Tested before the file is opened, so a wrong command line reads no input and writes nothing
    // to standard output.
    if (options.frequency || options.gain || options.beamwidth || options.to_analysed_gain || options.save) {
        say(usage_prefix(options) + "--batch: the rows give the frequencies and gains (no --frequency, --gain, "
                              "--beamwidth, --to-analysed-gain or --save beside it)");
        return subcommand_usage_status;
    }
    // Text is refused only when it was asked for by name. Without --format the format may also
    // stand at text, and that is then taken to mean CSV.
    if (options.text_format_given && options.format == Format::text) {
        say(usage_prefix(options) + "--batch: writes csv (the default) or json, one row a design; --format text is the "
                                    "report of one design");
        return subcommand_usage_status;
    }
    std::FILE* in = *options.batch == "-" ? stdin : std::fopen(options.batch->c_str(), "r");
    if (in == nullptr) {
        say(usage_prefix(options) + quoted_value("--batch", *options.batch) + ": " + std::strerror(errno));
        return subcommand_usage_status;
    }
    const bool json = options.format == Format::json;
    bool bad_row = false, failed_check = false, header_written = false;
    std::string line, text;
    long number = 0, designs = 0;
    // Handles the line gathered so far. It returns false for a failed write alone, which ends the
    // batch; a row that cannot be read returns true, so that the next one is still tried.
    auto finish_line = [&]() -> bool {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#') return true;
        std::vector<std::string> fields;
        // Splits at each comma and trims spaces; there is no quoting. "10.368, 20 ,WG16" gives
        // "10.368", "20" and "WG16". An empty field is kept as an empty string, so the later
        // fields hold their places.
        for (std::size_t at = first;;) {
            const std::size_t comma = line.find(',', at);
            std::string field = line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            const std::size_t a = field.find_first_not_of(' '), b = field.find_last_not_of(' ');
            fields.push_back(a == std::string::npos ? std::string() : field.substr(a, b - a + 1));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        // A header: a first line whose frequency is no number.
        if (number == 1 && !fields.empty() && !read_frequency_ghz(fields[0]).value) return true;
        // Each row works on a fresh copy of the options, so a guide named in one row does not
        // carry over to the next, which falls back to --waveguide.
        Options row = options;
        row.frequency = fields[0];
        // A missing gain is passed on as no value and not as an empty text, so that
        // read_design_values can treat it as an option that was not given.
        row.gain = fields.size() > 1 ? std::optional<std::string>(fields[1]) : std::nullopt;
        if (fields.size() > 2 && !fields[2].empty()) row.waveguide = fields[2];
        DesignValues values;
        std::optional<UsageError> error =
            fields.size() > 3 ? UsageError{"more than three fields (frequency, gain, guide)"} : read_design_values(row, values);
        if (error) {
            std::string why = error->line;
            // read_design_values may begin its message with the same prefix. It is cut off here
            // because the next line puts it back in front of the row's number.
            if (why.starts_with(usage_prefix(options))) why.erase(0, usage_prefix(options).size());
            say(usage_prefix(options) + "--batch line " + std::to_string(number) + ": " + why);
            bad_row = true;
            return true;
        }
        ++designs;
        const DesignedHorn horn =
            design_horn(*options.kind, values.frequency_ghz, values.gain_db, values.guide, options.metal, false);
        const FigureReport report = designed_horn_report(horn);
        // Once set it stays set: a single failing design marks the whole batch, though its row is
        // still written.
        failed_check = failed_check || !report.checks.empty();
        if (json) {
            text += report_json_line(report, options.unit);
        } else {
            // With "a,b\n1,2\n" the newline is at 3, so end is 4: the first four characters are
            // the header, added for the first design only, and the rest is the row.
            const std::string both = report_csv(report, options.unit);  // the header's line, then the row's
            const std::size_t end = both.find('\n') + 1;
            if (!header_written) text += both.substr(0, end);
            header_written = true;
            text += both.substr(end);
        }
        // Written a few at a time, so that a long batch streams.
        if (text.size() > 65536 && !write_standard_output(text)) return false;
        // Reached after the write above succeeded, so the rows cleared here are already out.
        // Whatever stays below the limit is written after the loop.
        if (text.size() > 65536) text.clear();
        return true;
    };
    bool written = true;
    // c is an int so that EOF can be told from a byte of value 255. The loop also ends as soon as
    // a write fails, since designing further rows would be wasted work.
    for (int c; written && (c = std::fgetc(in)) != EOF;) {
        if (c == '\n') {
            written = finish_line();
            line.clear();
        } else if (line.size() < 4096) {
            // A line keeps its first 4096 characters; the rest is passed over up to the newline,
            // which bounds the memory used for input without line ends.
            line += static_cast<char>(c);
        }
    }
    // The last line may lack its newline and is then still waiting here.
    if (written && !line.empty()) written = finish_line();
    // The error flag has to be read before fclose, after which the stream may not be used.
    const bool read_failed = std::ferror(in) != 0;
    if (in != stdin) std::fclose(in);
    // The rows still held are written before a read error is said, so the designs made up to that
    // point are not lost.
    if (!written || !write_standard_output(text)) return 1;
    if (read_failed) {
        say(usage_prefix(options) + quoted_value("--batch", *options.batch) + ": could not be read to its end");
        return 1;
    }
    // When bad rows were the cause they have been reported already, and the return below gives
    // their status.
    if (designs == 0 && !bad_row) {
        // Nothing to design (an empty file, or standard input closed or at its end).
        say(usage_prefix(options) + quoted_value("--batch", *options.batch) + ": holds no design (rows of frequency, gain)");
        return subcommand_usage_status;
    }
    // A row that could not be read outweighs a failed check when a batch has both.
    return bad_row ? subcommand_usage_status : failed_check ? check_failure_status : 0;
}

// The full-wave search beside the report: the chosen horn's run, the fast
// horn's, and the table of runs.
void add_full_wave_target(FigureReport& report, const FullWaveTargeted& refined, long double fast_formula_gain,
                          bool by_gain) {
    // A run without a usable figure holds a value that is not finite. It becomes an empty optional
    // here, so the report does not print it as a number.
    auto known = [](double v) { return std::isfinite(v) ? std::optional<long double>(v) : std::nullopt; };
    // best must be an index into runs: at() throws for any other value, a negative one included,
    // since the cast makes it huge. The caller comes here only with a horn found by the search.
    const FullWaveTargetRun& best = refined.runs.at(static_cast<std::size_t>(refined.best));
    ReportSection wave = searched_horn_section("Full-wave (openEMS, normal mesh), the chosen horn", best.figures);
    // w refers to the figures inside wave, and wave is copied into the report further down, so a
    // figure added after that copy would not reach the report.
    std::vector<Figure>& w = wave.figures;
    w.push_back(level_figure("fast_formula_gain", "The fast horn's formulas' gain", fast_formula_gain, 3));
    // The first run is the fast horn's, because the search starts from it; this puts its figure
    // beside the chosen horn's for comparison.
    w.push_back(by_gain ? level_figure("fast_full_wave_figure", "The fast horn's full-wave gain", known(refined.runs.front().figure))
                        : angle_figure("fast_full_wave_figure", "The fast horn's full-wave width", known(refined.runs.front().figure)));
    double seconds = 0;
    for (const FullWaveTargetRun& r : refined.runs) seconds += r.seconds;
    w.push_back(ratio_figure("full_wave_run_count", "Full-wave runs", static_cast<long double>(refined.runs.size()), 0));
    w.push_back(ratio_figure("full_wave_seconds", "Their time (s)", seconds, 0));
    report.sections.push_back(wave);
    ReportTable table{"full_wave_runs", "Full-wave runs", {}};
    for (std::size_t i = 0; i < refined.runs.size(); ++i) {
        const FullWaveTargetRun& r = refined.runs[i];
        std::vector<Figure> row;
        row.push_back(ratio_figure("run", "run", static_cast<long double>(i + 1), 0));
        row.push_back(level_figure("formula_gain", "formulas' gain", r.formula_gain_db, 3));
        // The column holds a gain or a width depending on the target. Its key stays the same for
        // both, and the label carries the unit.
        row.push_back(ratio_figure("figure", by_gain ? "gain (dBi)" : "width (deg)", known(r.figure), 2));
        row.push_back(ratio_figure("run_seconds", "time (s)", r.seconds, 0));
        // Added to failed runs alone, so the rows of this table can differ in length.
        if (!r.failure.empty()) row.push_back(text_figure("failure", "no figure:", r.failure));
        table.rows.push_back(row);
    }
    report.tables.push_back(table);
}

}  // namespace

int run_design_command(const Options& options) {
    if (options.batch) return run_batch(options);
    DesignValues values;
    WorkshopSettings workshop;
    DesignTarget target;
    const bool targeted = options.beamwidth || options.to_analysed_gain;
    // From here on each check runs only while there is no error, so the first one found is the one
    // reported, in a single line. The order of the checks therefore decides which message the user
    // sees when several options are wrong.
    std::optional<UsageError> error = read_workshop_settings(options, workshop);
    if (!error && options.beamwidth && options.gain) error = refused_option(options, "--gain", "a horn is designed to its gain or to its beamwidth, not both");
    if (!error && options.to_analysed_gain && !options.gain) error = missing_option(options, "--gain", "the analysed gain in dB");
    if (!error && !options.beamwidth && (options.level || options.plane))
        error = refused_option(options, options.level ? "--level" : "--plane", "belongs to --beamwidth");
    if (!error && options.beamwidth) {
        const std::optional<long double> width = read_decimal(*options.beamwidth);
        // Both bounds are excluded: 0 and 360 are refused, as is a text that is no number.
        if (!width || !(*width > 0 && *width < 360))
            error = UsageError{usage_prefix(options) + quoted_value("--beamwidth", *options.beamwidth) + ": needs degrees from 0 to 360"};
        else target.beamwidth_deg = *width;
    }
    if (!error && options.level) {
        // Compared as text, so "10.0" is refused. Either sign is taken, and the level is stored as
        // negative, in dB below the peak.
        if (*options.level == "10" || *options.level == "-10") target.level_db = -10;
        else if (*options.level == "3" || *options.level == "-3") target.level_db = -3;
        else error = UsageError{usage_prefix(options) + quoted_value("--level", *options.level) + ": is neither 10 nor 3"};
    }
    if (!error && options.plane) {
        if (strcasecmp(options.plane->c_str(), "e") == 0) target.plane = WidthPlane::e;
        else if (strcasecmp(options.plane->c_str(), "h") == 0) target.plane = WidthPlane::h;
        else if (strcasecmp(options.plane->c_str(), "both") == 0) target.plane = WidthPlane::both;
        else error = UsageError{usage_prefix(options) + quoted_value("--plane", *options.plane) + ": is not e, h or both"};
    }
    // The default stands unless read_max_runs puts the option's number in its place.
    int max_runs = 8;
    if (!error && options.full_wave && !targeted)
        error = refused_option(options, "--full-wave", "belongs to --beamwidth or --to-analysed-gain (a dish's feed: vantorix feed --full-wave)");
    if (!error) error = read_max_runs(options, max_runs);
    if (!error && options.full_wave && options.batch)
        error = refused_option(options, "--full-wave", "a batch is designed by aperture theory alone");
    // With --beamwidth there is no gain to read, a --gain beside it having been refused above, so
    // the last argument does not ask for one.
    if (!error) error = read_design_values(options, values, !options.beamwidth);
    // Needs the guide, which read_design_values has just filled in, and so has to follow it.
    if (!error) error = refused_flange(options, values.guide);
    if (error) {
        say(error->line);
        return subcommand_usage_status;
    }
    std::optional<DesignedHorn> targeted_horn;
    // formula_gain is what the design formulas are asked for. It starts as --gain, is replaced by
    // the fast search's result, and then by the full-wave search's if there is one.
    long double formula_gain = values.gain_db, fast_formula_gain = 0;
    std::optional<FullWaveTargeted> refined;
    if (targeted) {
        // The target holds either a gain or a beamwidth; the gain is set here because it is known
        // only once the values have been read.
        if (options.to_analysed_gain) target.gain_db = values.gain_db;
        const TargetedDesign found = design_to_target(*options.kind, values.frequency_ghz, target, values.guide, options.metal);
        if (!found.horn) {
            say(usage_prefix(options) + found.failure);
            return subcommand_usage_status;
        }
        targeted_horn = found.horn;
        formula_gain = found.formula_gain_db;
        if (options.full_wave) {
            // The fast search's result is the starting point, so design_to_target has to have
            // found a horn first.
            refined = refine_target_full_wave(*options.kind, values.frequency_ghz, target, values.guide, options.metal,
                                              found, max_runs, options.threads ? options.threads : 4);
            // Without a horn there is nothing to report or save, so a signal ends the program at
            // once. A search that was stopped but does have a horn goes on, and its signal is
            // turned into the exit status at the very end.
            if (!refined->design.horn) {
                if (refined->stop_signal) end_program_on_signal(refined->stop_signal);
                say(!refined->failure.empty() ? refined->failure : usage_prefix(options) + "no full-wave run gave a figure");
                // The status hangs on the words "not installed" in the failure's text: rewording
                // that message where it is made would change the exit status here.
                return refined->failure.find("not installed") != std::string::npos ? subcommand_usage_status
                                                                                    : save_failure_status;
            }
            // Kept before formula_gain is overwritten two lines on, since the report shows the
            // fast horn's gain beside the chosen one.
            fast_formula_gain = formula_gain;
            targeted_horn = refined->design.horn;
            formula_gain = refined->design.formula_gain_db;
        }
    }
    // targeted_horn is set whenever targeted is true, as the paths that found no horn have
    // returned above.
    const DesignedHorn horn = targeted ? *targeted_horn
                                       : design_horn(*options.kind, values.frequency_ghz, values.gain_db, values.guide, options.metal);
    FigureReport report = designed_horn_report(horn);
    if (targeted) {
        char note[300];
        // In the beamwidth note the minus sign is part of the format and the level is negated: a
        // level_db of -10 is passed as 10 and printed as "-10 dB".
        if (options.to_analysed_gain)
            std::snprintf(note, sizeof note,
                          "Designed for an analysed gain of %.6g dB: the design formulas were asked for %.6g dB, "
                          "the figure the design's report and its file names give.",
                          static_cast<double>(values.gain_db), static_cast<double>(formula_gain));
        else
            std::snprintf(note, sizeof note,
                          "Designed for an analysed %s -%.0f dB beamwidth of %.6g degrees: the design formulas were "
                          "asked for %.6g dB, the figure the design's report and its file names give.",
                          target.plane == WidthPlane::e ? "E-plane" : target.plane == WidthPlane::h ? "H-plane" : "mean",
                          -target.level_db, static_cast<double>(*target.beamwidth_deg), static_cast<double>(formula_gain));
        // Written over the note made just above: for a full-wave search the analysed figure was a
        // starting point and not the target.
        if (refined) {
            std::snprintf(note, sizeof note,
                          "Designed for a full-wave %s of %.6g %s (openEMS runs at the normal mesh, %s): the design "
                          "formulas were asked for %.6g dB, the figure the design's report and its file names give; "
                          "the figures above are aperture theory's.",
                          options.to_analysed_gain ? "gain" : "width",
                          static_cast<double>(options.to_analysed_gain ? values.gain_db : *target.beamwidth_deg),
                          options.to_analysed_gain ? "dBi" : "degrees",
                          refined->reached ? "reached" : "the nearest run: not reached within the runs",
                          static_cast<double>(formula_gain));
            add_full_wave_target(report, *refined, fast_formula_gain, options.to_analysed_gain);
        }
        report.notes.insert(report.notes.begin(), note);
        report.checks = horn.analysis.checks;
    }
    // The probe matched over the band before the report, which gives it.
    std::optional<ProbeMatchOutcome> matched;
    // Refused before the report is written, so that standard output stays empty with this status.
    // The horn must exist as a record first, since the connector is picked from it and the
    // workshop settings.
    if (options.match_probe && !feed_connector(horn.record, workshop)) {
        say(usage_prefix(options) + "--match-probe: no coax socket is rated over the feed's band (above 40 GHz the "
                                    "guide is fed from a waveguide flange, with no probe)");
        return subcommand_usage_status;
    }
    // A horn that does not exist has no probe to match. matched then stays empty, and the steps
    // below that depend on it are passed over.
    if (options.match_probe && horn.analysis.horn_exists) {
        int probe_runs = default_probe_runs;
        // With --full-wave the --max-runs number belongs to the search for the horn, and the probe
        // keeps its own default. The returned error can be ignored because the same option was
        // already read without one above.
        if (options.max_runs && !options.full_wave) read_max_runs(options, probe_runs);
        matched = match_horn_probe(horn.dimensions, feed_band(horn.record, workshop), options.threads ? options.threads : 4,
                                   probe_runs, true);
        add_probe_match(report, *matched);
        // Has to be set before save_drawings, which hands the workshop settings on to the
        // drawings.
        workshop.matched_probe = matched->matched;
        // A failed match does not end the command: the report and the drawings still follow, and
        // the failure shows in the status.
        if (!matched->failure.empty()) say("vantorix design: the probe was not matched: " + matched->failure);
    }
    // The report goes out before the drawings are made. If it cannot be written, nothing is saved
    // and the status is 1.
    if (!write_standard_output(formatted(report, options))) return 1;
    int status = report_status(report);
    // max raises a clean 0 to 3 but leaves a failed check's higher status as it is. A match that
    // was stopped is left out here because it gets its own status below.
    if (matched && !matched->failure.empty() && !matched->match.stopped) status = std::max(status, 3);
    // Saving comes last, and its result is joined to the status reached so far, so that a failed
    // check and a failed drawing can both be told from it.
    if (options.save) status = with_save_status(status, save_drawings(horn, options, workshop));
    // 130 is the shell's convention for an interrupt, 128 plus signal 2. It is returned after the
    // report and the saving, and it replaces whatever status they gave.
    if (matched && matched->match.stopped) return 130;
    // A search stopped by a signal has reported and saved its best horn.
    if (refined && refined->stop_signal) return 128 + refined->stop_signal;
    return status;
}
