#pragma once
// What the subcommands share: the one table of options and its parsing,
// the readers of the values they take (frequencies, gains, guides, a horn
// measured from the metal, the workshop's settings), the usage lines and
// the writing of a report. Each subcommand's run, its report and its help
// are in a file of its own (design_command.h, analyse_command.h, ...) that
// reads its options through these.

#include <optional>
#include <string>

#include "analysis/horn_dimensions.h"
#include "analysis/wall_loss.h"
#include "command_line/command_values.h"
#include "command_line/figure_report.h"
#include "command_line/horn_reports.h"
#include "core/horn_design.h"
#include "documents/save_request.h"
#include "documents/true_scale_template.h"
#include "fullwave/horn_model.h"
#include "text/user_lengths.h"

enum class Format { text, json, csv };
enum class Subcommand { design, analyse, sweep, verify, feed };

// Everything the subcommands take; each reads what it needs.
struct Options {
    Subcommand subcommand = Subcommand::design;
    std::optional<HornKind> kind;
    LengthUnit unit = LengthUnit::mm;
    Format format = Format::text;
    bool text_format_given = false;  // --format text, as typed
    Metal metal = Metal::copper;
    bool help = false;
    // Texts kept until the unit is known.
    std::optional<std::string> frequency, gain, waveguide, mouth, diameter, throat, length, from, to, step;
    std::optional<std::string> save, plot, tabs, sheet, batch, wall, printer_volume, band;
    int threads = 0;  // the solver's (--threads N, 1 to 64); 0: as many as the machine's cores, at most 4
    bool threads_given = false;
    bool match_probe = false;  // --match-probe: the probe matched over the band on full-wave runs
    ModelChoice model;
    MeshLevel mesh = MeshLevel::normal;
    std::optional<FeedModel> feed_model;    // verify: the feed as run (probe or port)
    std::optional<std::string> dish, focal_length, f_over_d, feed_kind;
    std::optional<std::string> to_top, to_bottom, depth;  // feed: an offset dish's focus measured on it
    std::optional<std::string> beamwidth, level, plane;
    bool to_analysed_gain = false;
    bool full_wave = false;                 // refine on openEMS runs (feed, design to a target)
    std::optional<std::string> max_runs;    // their most
    RevolvedFeed revolved = RevolvedFeed::none;  // verify dual-mode or choke (kind conical)
    std::optional<std::string> dimensions;  // verify dual-mode|choke: its four free dimensions, A,B,C,D
    std::optional<std::string> far_field;   // feed: a verify --save folder, the horn it ran
    // feed: the whole dish's figures (command_line/dish_budget_report.h).
    std::optional<std::string> surface_rms, struts, strut_width, s11_db, elevation, lna_noise_figure, lna_temperature,
        solar_flux, cuts;
    Paper paper = Paper::a4;
    FeedJoint joint = FeedJoint::plate;
    bool paper_given = false, joint_given = false;
};

// "design", "analyse", ...
const char* subcommand_name(Subcommand subcommand);

// The one line of a wrong command line, on standard error; nothing goes to
// standard output.
struct UsageError {
    std::string line;
};

// The command line into options (the subcommand already set); a usage
// error's line when it is wrong. Each subcommand takes its own options and
// refuses the others by name.
std::optional<UsageError> parse_options(int argc, char** argv, Options& options);

// One line on standard error, the outside text in it (values, names)
// with its control characters escaped.
void say(const std::string& line);

// "vantorix design: ", which every usage line begins with.
std::string usage_prefix(const Options& options);
// "--gain 'abc'": an option and the value it was given.
std::string quoted_value(const char* option, const std::string& value);

// ---- the values, once the unit is known ------------------------------------

// The value read, or the usage line that says why it could not be.
template <typename T>
std::optional<UsageError> take_value(const Options& options, const char* option, const std::optional<std::string>& text,
                                     const ReadValue<T>& read, T& value) {
    if (!read.value) return UsageError{usage_prefix(options) + quoted_value(option, *text) + ": " + read.reason};
    value = *read.value;
    return std::nullopt;
}

std::optional<UsageError> missing_option(const Options& options, const char* option, const char* what);
std::optional<UsageError> refused_option(const Options& options, const char* option, const char* why);

// The design's frequency, gain and guide.
struct DesignValues {
    long double frequency_ghz = 0;
    long double gain_db = 0;
    std::optional<FeedWaveguide> guide;
};

// The frequency, the gain (when needed) and the guide (--waveguide, or the
// row whose band holds the frequency, as the dialogue recommends).
std::optional<UsageError> read_design_values(const Options& options, DesignValues& values, bool gain_needed = true);

// Is a horn measured from the metal given (--mouth, --diameter, --length
// or --throat)?
bool is_measured(const Options& options);
std::optional<UsageError> read_measured_horn(const Options& options, MeasuredHorn& horn);

// --tabs, --sheet, --units and --flange for the saved templates, --wall and
// --printer-volume checked.
std::optional<UsageError> read_workshop_settings(const Options& options, WorkshopSettings& settings);

// --max-runs N of --full-wave: 1 to 1000; runs unchanged without it.
std::optional<UsageError> read_max_runs(const Options& options, int& runs);
// --threads N: the solver's threads, 1 to 64; threads untouched without it.

// --flange cover for a horn whose feed has no cover flange in the table.
std::optional<UsageError> refused_flange(const Options& options, const std::optional<FeedWaveguide>& guide);

// ---- output -----------------------------------------------------------------

// Writes the text on standard output; false (with a line on standard
// error) when it could not be written whole.
bool write_standard_output(const std::string& text);

// The report as --format asks.
std::string formatted(const FigureReport& report, const Options& options);

// 0, or 4 when the horn fails a check.
int report_status(const FigureReport& report);

// "Optimum-gain pyramidal horn for 10.368 GHz and 20 dB": the report's title
// up to its comma, with the design's frequency and gain as stored.
std::string designed_title(const DesignedHorn& horn);

// The solid's files and walls: --wall thick, else the sheet's, else 2 mm for a print.
ModelChoice model_choice(const Options& options, const WorkshopSettings& workshop);

// The status of a run that may both fail a check (4) and fail to save a
// file (3): 5 for both, so that a script can tell that nothing was lost
// only from 4.
int with_save_status(int status, int save_status);
