// VANTORIX: designs microwave horn antennas in a terminal dialogue.
//
// Without options the program is the dialogue alone. --save DIR also writes
// the run's drawings into DIR (the window pictures, the true-scale template
// as PDF, SVG and DXF, and the template tiled over sheets of --paper).
// --analysis adds the horn by aperture theory and its radiation pattern.
#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <tuple>

#include "command_line/command_values.h"
#include "command_line/subcommands.h"
#include "text/shown_text.h"
#include "core/program_end.h"
#include "dialogue/console.h"
#include "dialogue/feed_dialogue.h"
#include "dialogue/program_flow.h"
#include "dialogue/terminal.h"
#include "documents/saved_drawings.h"
#include "surface/drawing_surface.h"

namespace {

constexpr int usage_status = 2;

const char usage_text[] =
    "Usage: vantorix [--analysis] [--save DIR [--paper a4|letter] [--tabs MM] [--sheet MM] [--units mm|in]]\n"
    "       vantorix design|analyse|sweep|verify KIND [OPTION]...  (each with --help)\n"
    "       vantorix feed --frequency GHZ --dish-diameter D --focal-length F [OPTION]...\n"
    "       vantorix feed [--save DIR ...]  (the dish asked for in the console)\n"
    "       vantorix waveguides [--format text|json]  (the guides --waveguide takes)\n"
    "       vantorix --help | --version\n"
    "\n"
    "Designs a microwave horn antenna fed from standard rectangular waveguide:\n"
    "an optimum-gain pyramidal or conical horn, or an E-plane or H-plane\n"
    "sectoral horn, from the frequency and the gain typed in the terminal. It\n"
    "prints the horn's dimensions and draws a 3D sketch and the cutting\n"
    "template of its sheet-metal walls in two windows; ESC ends the program.\n"
    "\n"
    "Options:\n"
    "  --save DIR      when the drawings are made, also write them into DIR\n"
    "                  (created when missing), named after the design, as\n"
    "                  STEM = KIND-FGHz-GdB[-WGn] (pyramidal-10.368GHz-20dB-WG16;\n"
    "                  KIND pyramidal, e-sectoral, h-sectoral or conical); a\n"
    "                  design saved again replaces its own files, never another's:\n"
    "                    STEM-3d-view.png, STEM-template.png  the two windows\n"
    "                    STEM-template.pdf  the template at true scale (1 mm on\n"
    "                                      the page for 1 mm of metal), the\n"
    "                                      feed's waveguide section, the build sheet\n"
    "                    STEM-template.svg  the template page\n"
    "                    STEM-template.dxf  for laser and CNC cutting: closed\n"
    "                                      outlines on CUT, folds on FOLD\n"
    "                    STEM-template-tiled.pdf  an assembly map and the same\n"
    "                                      spread over sheets that overlap by 10 mm\n"
    "                    STEM-build.txt    the build sheet: dimensions, folds,\n"
    "                                      joins, the feed, the analysis's checks\n"
    "  --paper NAME    the paper of the tiled PDF and the build sheet: a4 (the\n"
    "                  default) or letter\n"
    "  --tabs LENGTH   solder tabs this wide on the joining edges (default none)\n"
    "  --sheet LENGTH  the sheet's thickness: the outlines grow so that the\n"
    "                  inside dimensions hold after bending (default 0)\n"
    "  --units mm|in   the saved lengths in millimetres (default) or inches,\n"
    "                  --tabs and --sheet too\n"
    "  --model step,stl\n"
    "                  also the horn as a solid: STEM-model.step (AP214, mm) for\n"
    "                  CAD, STEM-model.stl (binary, mm) for printing; its walls\n"
    "  --wall LENGTH   this thick (else the --sheet, else 2 mm)\n"
    "  --printer-volume XxYxZ\n"
    "                  the printer's bed and height (default 250x210x210 mm, in\n"
    "                  the --units): a horn taller than it is also saved in\n"
    "                  parts keyed to join, STEM-model-part1.stl, ...\n"
    "  --flange plate|cover\n"
    "                  the feed meets the horn on a joining plate (default) or\n"
    "                  on two standard cover flanges bolted together (WG16 to\n"
    "                  WG22), drawn to drill\n"
    "  --band FROM-TO  the band in GHz the feed is built for (default the design\n"
    "                  frequency +-3 %, within its guide's band): its top picks\n"
    "                  the probe's socket, SMA to 18 GHz, 2.92 mm to 40 GHz,\n"
    "                  above that a waveguide flange and no probe\n"
    "  --analysis      after the report, the horn by aperture theory: directivity,\n"
    "                  gain with copper walls, -3 and -10 dB beamwidths, side\n"
    "                  lobes and phase centres in both planes, the waveguide's\n"
    "                  cut-off and guide wavelength; and a third window, the\n"
    "                  E-plane and H-plane patterns in dB from 0 to 90 degrees\n"
    "                  (with --save also STEM-radiation-pattern.png and .svg and\n"
    "                  STEM-analysis.txt)\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 after ESC; 1 when the input ended before the run was\n"
    "complete (keys piped in that stop short of the final ESC); 2 for a wrong\n"
    "command line; 3 when a drawing could not be saved (the run itself goes on);\n"
    "130 after Ctrl+C and 131 after Ctrl+\\ (128 plus the number of any signal\n"
    "that ends it). Ctrl+Z stops the program; fg takes it up again.\n";

[[noreturn]] void usage_error() {
    std::fputs(usage_text, stderr);
    std::exit(usage_status);
}

// Ends an answer on standard output (--help, --version): status 0, or 1
// with a message when it could not be written.
int finish_standard_output() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "vantorix: cannot write the output: %s\n", std::strerror(errno));
    return 1;
}

bool parse_paper(const char* name, Paper& paper) {
    if (strcasecmp(name, "a4") == 0) paper = Paper::a4;
    else if (strcasecmp(name, "letter") == 0) paper = Paper::letter;
    else return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // 0. Descriptors 0 to 2 hold their numbers before anything else opens one.
    occupy_closed_standard_descriptors();

    // `vantorix feed` alone asks for the dish in the console; with options,
    // and the other subcommands for scripts, take the command line from
    // their word on.
    bool feed_dialogue = argc > 1 && std::strcmp(argv[1], "feed") == 0;
    for (int i = 2; feed_dialogue && i < argc; ++i)
        for (const char* horn_option : {"-f", "--frequency", "--dish-diameter", "--focal-length", "--f-over-d", "--kind",
                                        "-w", "--waveguide", "--format", "--metal", "-p", "--plot", "-h", "--help"})
            if (std::strncmp(argv[i], horn_option, std::strlen(horn_option)) == 0) feed_dialogue = false;
    // The dialogue's options follow the word.
    if (feed_dialogue) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    if (!feed_dialogue && argc > 1 && is_subcommand(argv[1])) end_program(run_subcommand(argc - 1, argv + 1));
    // A word near a subcommand's name is a mistyped one: said in one line.
    if (!feed_dialogue && argc > 1 && argv[1][0] != '-') {
        if (const char* meant = nearest_subcommand(argv[1])) {
            std::fprintf(stderr, "vantorix: unknown command '%s' (did you mean %s?)\n", shown_text(argv[1]).c_str(), meant);
            return usage_status;
        }
    }

    // 1. The command line, in the GNU form; getopt_long names an unknown
    //    option or a missing argument itself, the usage follows.
    enum { option_save = 1, option_paper, option_tabs, option_sheet, option_units, option_help, option_version,
           option_analysis, option_flange, option_model, option_wall, option_printer_volume, option_band };
    static const option long_options[] = {
        {"save", required_argument, nullptr, option_save},
        {"paper", required_argument, nullptr, option_paper},
        {"tabs", required_argument, nullptr, option_tabs},
        {"sheet", required_argument, nullptr, option_sheet},
        {"units", required_argument, nullptr, option_units},
        {"flange", required_argument, nullptr, option_flange},
        {"model", required_argument, nullptr, option_model},
        {"wall", required_argument, nullptr, option_wall},
        {"printer-volume", required_argument, nullptr, option_printer_volume},
        {"band", required_argument, nullptr, option_band},
        {"help", no_argument, nullptr, option_help},
        {"version", no_argument, nullptr, option_version},
        {"analysis", no_argument, nullptr, option_analysis},
        {nullptr, 0, nullptr, 0},
    };
    std::shared_ptr<SaveRequest> request;
    Paper paper = Paper::a4;
    WorkshopSettings workshop;
    bool help = false, version = false, analysis = false;
    const char* tabs_text = nullptr;
    const char* sheet_text = nullptr;
    const char* wall_text = nullptr;
    const char* printer_text = nullptr;
    const char* band_text = nullptr;
    ModelChoice model;
    // getopt's own messages would echo the argument raw: they are ours,
    // the argument's control characters escaped.
    opterr = 0;
    auto shown = [](const char* text) { return shown_text(text ? text : ""); };
    bool save_only_given = false;  // --paper, --tabs, --sheet, --units or --flange
    for (int option; (option = getopt_long(argc, argv, ":h", long_options, nullptr)) != -1;) {
        if (option == option_paper || option == option_tabs || option == option_sheet || option == option_units ||
            option == option_flange || option == option_model || option == option_wall ||
            option == option_printer_volume)
            save_only_given = true;
        switch (option) {
            case 'h': help = true; break;
            case ':':
                std::fprintf(stderr, "vantorix: option '%s' requires an argument\n", shown(argv[optind - 1]).c_str());
                usage_error();
            case '?':
                if (optopt >= option_save && optopt <= option_band && optopt != 'h')  // one of ours, given a value
                    std::fprintf(stderr, "vantorix: option '%s' doesn't allow an argument\n",
                                 shown(argv[optind - 1]).c_str());
                else if (optopt != 0)
                    std::fprintf(stderr, "vantorix: invalid option -- '%s'\n",
                                 shown(std::string(1, static_cast<char>(optopt)).c_str()).c_str());
                else
                    std::fprintf(stderr, "vantorix: unrecognized option '%s'\n", shown(argv[optind - 1]).c_str());
                usage_error();
            case option_save:
                if (optarg[0] == '\0') {
                    std::fprintf(stderr, "vantorix: --save needs a folder\n");
                    usage_error();
                }
                request = std::make_shared<SaveRequest>();
                request->directory = optarg;
                break;
            case option_paper:
                if (!parse_paper(optarg, paper)) {
                    std::fprintf(stderr, "vantorix: unknown paper '%s' (a4 or letter)\n", shown(optarg).c_str());
                    usage_error();
                }
                break;
            case option_tabs: tabs_text = optarg; break;
            case option_sheet: sheet_text = optarg; break;
            case option_units:
                if (strcasecmp(optarg, "mm") == 0) workshop.unit = LengthUnit::mm;
                else if (strcasecmp(optarg, "in") == 0) workshop.unit = LengthUnit::inch;
                else {
                    std::fprintf(stderr, "vantorix: unknown units '%s' (mm or in)\n", shown(optarg).c_str());
                    usage_error();
                }
                break;
            case option_flange:
                if (strcasecmp(optarg, "plate") == 0) workshop.joint = FeedJoint::plate;
                else if (strcasecmp(optarg, "cover") == 0) workshop.joint = FeedJoint::cover;
                else {
                    std::fprintf(stderr, "vantorix: unknown flange '%s' (plate or cover)\n", shown(optarg).c_str());
                    usage_error();
                }
                break;
            case option_model: {
                std::string list = optarg;
                for (std::size_t at = 0; at <= list.size();) {
                    const std::size_t comma = std::min(list.find(',', at), list.size());
                    const std::string kind = list.substr(at, comma - at);
                    if (strcasecmp(kind.c_str(), "step") == 0) model.step = true;
                    else if (strcasecmp(kind.c_str(), "stl") == 0) model.stl = true;
                    else {
                        std::fprintf(stderr, "vantorix: unknown model '%s' (step, stl or step,stl)\n", shown(optarg).c_str());
                        usage_error();
                    }
                    at = comma + 1;
                }
                break;
            }
            case option_wall: wall_text = optarg; break;
            case option_printer_volume: printer_text = optarg; break;
            case option_band: band_text = optarg; break;
            case option_help: help = true; break;
            case option_version: version = true; break;
            case option_analysis: analysis = true; break;
            default: usage_error();
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "vantorix: unexpected argument '%s'\n", shown_text(argv[optind]).c_str());
        usage_error();
    }
    // The saved files' options mean nothing without --save: refused, not ignored.
    if (save_only_given && !request && !help && !version) {
        std::fprintf(stderr, "vantorix: --paper, --tabs, --sheet, --units, --flange, --model, --wall and --printer-volume belong to --save\n");
        usage_error();
    }
    if (band_text && !request && !help && !version) {
        std::fprintf(stderr, "vantorix: --band belongs to --save\n");
        usage_error();
    }
    if (band_text) {
        const ReadValue<FrequencyBand> band = read_band_ghz(band_text);
        if (!band.value) {
            std::fprintf(stderr, "vantorix: --band '%s': %s\n", shown(band_text).c_str(), band.reason.c_str());
            usage_error();
        }
        workshop.band_low_ghz = band.value->low_ghz;
        workshop.band_high_ghz = band.value->high_ghz;
    }
    // --tabs and --sheet in the --units, read as design reads them.
    for (auto [name, text, mm] : {std::tuple{"--tabs", tabs_text, &workshop.tab_width_mm},
                                  std::tuple{"--sheet", sheet_text, &workshop.sheet_thickness_mm}}) {
        if (!text) continue;
        const ReadValue<long double> length = read_workshop_length_mm(text, workshop.unit);
        if (!length.value) {
            std::fprintf(stderr, "vantorix: %s '%s': %s\n", name, shown(text).c_str(), length.reason.c_str());
            usage_error();
        }
        *mm = *length.value;
    }
    // The solid's walls: --wall, else the sheet's, else 2 mm for a print.
    model.wall_mm = static_cast<double>(workshop.sheet_thickness_mm > 0 ? workshop.sheet_thickness_mm : 2.0L);
    if (wall_text) {
        const ReadValue<long double> wall = read_workshop_length_mm(wall_text, workshop.unit);
        if (!wall.value || !(*wall.value > 0)) {
            std::fprintf(stderr, "vantorix: --wall '%s': %s\n", shown(wall_text).c_str(),
                         wall.value ? "must be above zero" : wall.reason.c_str());
            usage_error();
        }
        model.wall_mm = static_cast<double>(*wall.value);
        if (!model.step && !model.stl && !help && !version) {
            std::fprintf(stderr, "vantorix: --wall belongs to --model (the solid's walls)\n");
            usage_error();
        }
    }
    if (printer_text) {
        const ReadValue<PrinterVolume> printer = read_printer_volume_mm(printer_text, workshop.unit);
        if (!printer.value) {
            std::fprintf(stderr, "vantorix: --printer-volume '%s': %s\n", shown(printer_text).c_str(),
                         printer.reason.c_str());
            usage_error();
        }
        if (!model.stl && !help && !version) {
            std::fprintf(stderr, "vantorix: --printer-volume belongs to --model stl (the print's parts)\n");
            usage_error();
        }
        for (int k = 0; k < 3; ++k) model.printer_mm[k] = static_cast<double>(printer.value->mm[k]);
    }
    if (help) {
        std::fputs(usage_text, stdout);
        return finish_standard_output();
    }
    if (version) {
        std::printf("vantorix %s\n", VANTORIX_VERSION);
        return finish_standard_output();
    }

    // 2. The dialogue. The signals are taken by a thread of their own from
    //    here on, in every thread started later too. The end's steps run
    //    newest first: the terminal is restored, then the report is the
    //    last thing the program writes, and the windows close last.
    install_console_signals();
    DrawingSurface surface;
    start_drawing_surface(surface, DisplayMode::automatic);
    bool drawings_reached = false;
    if (!display_named(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")))
        at_program_end([request, &drawings_reached] {
            if (drawings_reached) std::fputs(undisplayed_drawings_note(request.get()).c_str(), stderr);
        });
    else  // a display named but dead or frozen: said the same way
        at_program_end([request, &drawings_reached, &surface] {
            if (drawings_reached && display_refused_windows(surface))
                std::fputs(undisplayed_drawings_note(request.get(), "the display could not show the windows").c_str(),
                           stderr);
        });
    if (request) {
        request->paper = paper;
        request->workshop = workshop;
        request->model = model;
        at_program_end([request] { std::fputs(saved_drawings_report(*request).c_str(), stderr); });
    }
    Console console = open_standard_console();
    const RunOutputs outputs{&surface, request.get(), analysis, &drawings_reached};
    int status = feed_dialogue ? run_feed_dialogue(console, outputs) : run_dialogue(console, outputs);
    end_program(status);
}
