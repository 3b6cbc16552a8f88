#include "command_line/sweep_command.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "analysis/aperture_fields.h"
#include "analysis/physical_constants.h"
#include "command_line/subcommands.h"
#include "core/program_end.h"
#include "drawing/sweep_plot.h"
#include "waveguide/waveguide_names.h"

const char sweep_help[] =
    "Usage: vantorix sweep KIND --frequency GHZ --gain DB [--waveguide NAME] --from GHZ --to GHZ --step GHZ\n"
    "       vantorix sweep KIND --waveguide NAME --mouth AxB --length L --from GHZ --to GHZ --step GHZ\n"
    "       vantorix sweep conical --diameter D --throat D --length L --from GHZ --to GHZ --step GHZ\n"
    "\n"
    "Analyses one horn at every frequency from --from to --to by --step: a\n"
    "designed horn, given as for `vantorix design' (--frequency is then the\n"
    "design frequency), or an existing one, given as for `vantorix analyse'.\n"
    "Each frequency gives the directivity, the gain with the walls' loss, both\n"
    "3 dB beamwidths, both phase centres and the codes of the checks it fails\n"
    "(the band and the feed's cut-off; the required gain is not checked).\n"
    "\n"
    "      --from GHZ, --to GHZ, --step GHZ\n"
    "                         the frequencies, in GHz or with MHz or GHz after\n"
    "                         them; --to is included when the steps reach it\n"
    "  -f, --frequency GHZ    the design frequency of a designed horn\n"
    "  -g, --gain DB          the required gain of a designed horn\n"
    "  -w, --waveguide NAME   the feed, as for design and analyse\n"
    "  -m, --mouth AxB, -d, --diameter D, -t, --throat D, -l, --length L\n"
    "                         an existing horn's dimensions, as for analyse\n"
    "  -u, --units mm|in      lengths in millimetres (the default) or inches\n"
    "      --format csv|json  one CSV line per frequency after a header (the\n"
    "                         default), or one JSON object: {\"horn\": ...,\n"
    "                         \"points\": [...]}\n"
    "  -p, --plot FILE        also draw gain and beamwidths against frequency,\n"
    "                         the waveguide's band shaded and its cut-off\n"
    "                         marked, into FILE.svg or FILE.png\n"
    "      --metal NAME       the walls: copper (the default), brass, aluminium\n"
    "  -h, --help             show this help and exit\n"
    "\n"
    "Exit status: 0; 1 when the output could not be written; 2 for a wrong\n"
    "command line (one line on standard error, nothing on standard output);\n"
    "3 when the plot could not be written.\n";

namespace {

// The most frequencies one sweep takes.
constexpr std::size_t max_sweep_points = 1000000;
// The points computed and written at a time.
constexpr std::size_t sweep_block_points = 1024;
// The most points the sweep's plot keeps (far more than it has pixels).
constexpr std::size_t max_plot_points = 20000;

}  // namespace

int run_sweep_command(const Options& options) {
    std::optional<UsageError> error;
    long double from = 0, to = 0, step = 0;
    if (!options.from) error = missing_option(options, "--from", "the first frequency");
    else if (!options.to) error = missing_option(options, "--to", "the last frequency");
    else if (!options.step) error = missing_option(options, "--step", "the step between frequencies");
    if (!error) error = take_value(options, "--from", options.from, read_frequency_ghz(*options.from), from);
    if (!error) error = take_value(options, "--to", options.to, read_frequency_ghz(*options.to), to);
    if (!error) error = take_value(options, "--step", options.step, read_frequency_ghz(*options.step), step);
    if (!error && to < from) error = refused_option(options, "--to", "lies below --from");
    if (!error && sweep_point_count(from, to, step) > max_sweep_points)
        error = refused_option(options, "--step", "gives more than 1000000 frequencies");
    // The horn: designed, or measured.
    const bool measured = is_measured(options);
    std::optional<DesignedHorn> designed;
    MeasuredHorn measured_horn;
    if (!error && measured) {
        if (options.gain) error = refused_option(options, "--gain", "an existing horn (--mouth or --diameter) is not designed");
        else if (options.frequency) error = refused_option(options, "--frequency", "an existing horn's frequencies are --from, --to and --step");
        else error = read_measured_horn(options, measured_horn);
    }
    DesignValues values;
    if (!error && !measured) error = read_design_values(options, values);
    if (error) {
        say(error->line);
        return subcommand_usage_status;
    }

    HornDimensions dimensions;
    std::optional<FeedWaveguide> guide;
    FigureReport horn_report;
    if (measured) {
        dimensions = measured_horn_dimensions(measured_horn, from);
        if (measured_horn.kind != HornKind::conical) guide = measured_horn.guide;
        horn_report = measured_horn_report(measured_horn, dimensions,
                                           analyse_measured_horn(dimensions, guide ? &*guide : nullptr, options.metal),
                                           options.metal);
    } else {
        designed = design_horn(*options.kind, values.frequency_ghz, values.gain_db, values.guide, options.metal);
        dimensions = designed->dimensions;
        guide = designed->guide;
        horn_report = designed_horn_report(*designed);
    }
    // The points a block at a time, each block's rows written (and
    // flushed) before the next is computed: the memory holds one block and
    // what the plot draws, whatever the count. A first SIGINT, SIGTERM or
    // SIGHUP ends the run after the last whole block, the rows so far
    // intact (the JSON closed), by the signal. On a terminal, standard
    // error shows how far it has come.
    std::atomic<int> stop{0};
    defer_termination_signals(stop);
    struct Undefer {
        ~Undefer() { stop_deferring_termination_signals(); }
    } undefer;
    const bool json = options.format == Format::json;
    const std::size_t count = sweep_point_count(from, to, step);
    const bool progress = isatty(STDERR_FILENO) && count > sweep_block_points;
    SweepPlot plot;
    const double nan = std::nan("");
    const std::size_t plot_stride = std::max<std::size_t>(1, (count + max_plot_points - 1) / max_plot_points);
    std::string text = json ? rows_json_head(horn_report, options.unit) : std::string();
    for (std::size_t first = 0; first < count && stop.load() == 0; first += sweep_block_points) {
        std::vector<long double> frequencies;
        for (std::size_t i = first; i < std::min(count, first + sweep_block_points); ++i)
            frequencies.push_back(from + static_cast<long double>(i) * step);
        const std::vector<SweepPoint> points = sweep_horn(dimensions, guide, frequencies, options.metal);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const std::vector<Figure> row = sweep_point_figures(points[k]);
            if (json) text += rows_json_point(row, options.unit, first + k == 0);
            else text += (first + k == 0 ? rows_csv_header(row, options.unit) : std::string()) + rows_csv_row(row, options.unit);
            // The plot keeps what it can draw: at most some 20000 points,
            // every n-th of a longer sweep and its last.
            if (!options.plot || ((first + k) % plot_stride != 0 && first + k + 1 != count)) continue;
            const HornAnalysis& a = points[k].analysis;
            const bool drawn = a.horn_exists && feed_carries_the_wave(a);  // nothing drawn below the cut-off
            plot.frequency_ghz.push_back(points[k].frequency_hz / 1e9);
            plot.gain_db.push_back(drawn ? a.gain_db : nan);
            plot.beamwidth_e_deg.push_back(drawn && a.e_plane.beamwidth_3db_deg ? *a.e_plane.beamwidth_3db_deg : nan);
            plot.beamwidth_h_deg.push_back(drawn && a.h_plane.beamwidth_3db_deg ? *a.h_plane.beamwidth_3db_deg : nan);
        }
        if (!write_standard_output(text)) return 1;
        text.clear();
        if (progress)
            std::fprintf(stderr, "\rvantorix sweep: %zu of %zu frequencies", std::min(count, first + sweep_block_points),
                         count);
    }
    if (progress) std::fputs("\r\x1b[K", stderr);
    if (json && !write_standard_output(rows_json_tail(count > 0))) return 1;
    if (stop.load() != 0) end_program_on_signal(stop.load());

    if (!options.plot) return 0;
    plot.title = horn_report.title;
    if (designed) plot.title = designed_title(*designed);
    if (guide) plot.title += " on " + (guide->wg_number ? waveguide_names_text(guide->wg_number) : std::string("a custom waveguide"));
    plot.title += ": gain and 3 dB beamwidths";
    if (guide) {
        if (const std::optional<WaveguideRow> row = guide->wg_number ? find_waveguide_by_number(guide->wg_number) : std::nullopt) {
            plot.band_low_ghz = row->f_low_ghz;
            plot.band_high_ghz = row->f_high_ghz;
        }
        plot.cutoff_ghz = speed_of_light_m_per_s / (2.0 * guide->wg_a_m) / 1e9;
        plot.cutoff_label = "TE10 cut-off";
    } else if (dimensions.kind == HornKind::conical && dimensions.throat_diameter_m > 0) {
        plot.cutoff_ghz = te11_root * speed_of_light_m_per_s / (std::numbers::pi * dimensions.throat_diameter_m) / 1e9;
        plot.cutoff_label = "TE11 cut-off at the throat";
    }
    const std::string failure = write_sweep_plot(plot, *options.plot);
    if (failure.empty()) return 0;
    say("vantorix sweep: the plot " + *options.plot + " could not be written: " + failure);
    return save_failure_status;
}
