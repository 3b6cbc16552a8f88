#include "command_line/analyse_command.h"

#include "command_line/subcommands.h"

const char analyse_help[] =
    "Usage: vantorix analyse KIND --frequency GHZ --waveguide NAME --mouth AxB --length L [OPTION]...\n"
    "       vantorix analyse conical --frequency GHZ --diameter D --throat D --length L [OPTION]...\n"
    "\n"
    "Analyses a horn that exists already, from dimensions measured on the\n"
    "metal (inside dimensions): directivity, gain with the walls' loss,\n"
    "beamwidths, side lobes, phase centres, the feed and the checks. Where the\n"
    "two flares of a pyramidal horn do not meet at one apex, it says so and\n"
    "analyses each plane about its own apex.\n"
    "KIND is pyramidal, conical, e-sectoral or h-sectoral.\n"
    "\n"
    "  -f, --frequency GHZ    working frequency in GHz, or 10368MHz, 10.368GHz\n"
    "  -w, --waveguide NAME   the feed: WG16, 16, WR90, R100, or its inside\n"
    "                         dimensions AxB, broad side first (22.86x10.16)\n"
    "  -m, --mouth AxB        the mouth's inside dimensions: A the broad side\n"
    "                         (H-plane), B the narrow side (E-plane); a sectoral\n"
    "                         horn's unflared side is the waveguide's\n"
    "  -d, --diameter D       a conical horn's inside diameter at the mouth\n"
    "  -t, --throat D         a conical horn's inside diameter where the cone\n"
    "                         meets its feed\n"
    "  -l, --length L         the axial length: from the waveguide flange (the\n"
    "                         throat, where the flare begins) to the plane of the\n"
    "                         mouth, measured along the axis, not along a wall\n"
    "  -u, --units mm|in      lengths in millimetres (the default) or inches\n"
    "      --format text|json|csv\n"
    "                         a readable report (the default), one JSON object\n"
    "                         or one CSV header line and one row\n"
    "      --metal NAME       the walls: copper (the default), brass, aluminium\n"
    "  -h, --help             show this help and exit\n"
    "\n"
    "Exit status: 0; 1 when the output could not be written; 2 for a wrong\n"
    "command line (one line on standard error, nothing on standard output);\n"
    "4 when the horn fails a check (the result is printed all the same).\n";

int run_analyse_command(const Options& options) {
    MeasuredHorn horn;
    long double frequency_ghz = 0;
    std::optional<UsageError> error;
    if (!options.frequency) error = missing_option(options, "--frequency", "the working frequency in GHz");
    if (!error) error = take_value(options, "--frequency", options.frequency, read_frequency_ghz(*options.frequency), frequency_ghz);
    if (!error) error = read_measured_horn(options, horn);
    if (error) {
        say(error->line);
        return subcommand_usage_status;
    }
    const HornDimensions dimensions = measured_horn_dimensions(horn, frequency_ghz);
    const HornAnalysis analysis =
        analyse_measured_horn(dimensions, horn.kind == HornKind::conical ? nullptr : &horn.guide, options.metal);
    const FigureReport report = measured_horn_report(horn, dimensions, analysis, options.metal);
    if (!write_standard_output(formatted(report, options))) return 1;
    return report_status(report);
}
