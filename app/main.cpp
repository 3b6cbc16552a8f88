// VANTORIX: designs microwave horn antennas in a terminal dialogue.
//
// Without options the program is the dialogue alone. --save DIR also writes
// the run's drawings into DIR (the window pictures, the true-scale template
// as PDF, SVG and DXF, and the template tiled over sheets of --paper).
// --analysis adds the horn by aperture theory and its radiation pattern.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>

#include "command_line/subcommands.h"
#include "core/program_end.h"
#include "dialogue/console.h"
#include "dialogue/program_flow.h"
#include "dialogue/terminal.h"
#include "drawing/drawing_surface.h"
#include "drawing/saved_drawings.h"

namespace {

constexpr int usage_status = 2;

const char usage_text[] =
    "Usage: vantorix [--analysis] [--save DIR [--paper a4|letter]]\n"
    "       vantorix design|analyse|sweep KIND [OPTION]...  (each with --help)\n"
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
    "                  (created when missing; files of the same name are\n"
    "                  replaced), KIND being pyramidal, e-sectoral, h-sectoral\n"
    "                  or conical:\n"
    "                    KIND-3d-view.png, KIND-template.png  the two windows\n"
    "                    KIND-template.pdf, KIND-template.svg the template at\n"
    "                                      true scale (1 mm on the page for\n"
    "                                      1 mm of metal)\n"
    "                    KIND-template.dxf  its outline in millimetres for\n"
    "                                      laser and CNC cutting\n"
    "                    KIND-template-tiled.pdf  the same spread over sheets\n"
    "                                      of paper that overlap by 10 mm\n"
    "  --paper NAME    the paper of the tiled PDF: a4 (the default) or letter\n"
    "  --analysis      after the report, the horn by aperture theory: directivity,\n"
    "                  gain with copper walls, -3 and -10 dB beamwidths, side\n"
    "                  lobes and phase centres in both planes, the waveguide's\n"
    "                  cut-off and guide wavelength; and a third window, the\n"
    "                  E-plane and H-plane patterns in dB from 0 to 90 degrees\n"
    "                  (with --save also KIND-radiation-pattern.png and .svg and\n"
    "                  KIND-analysis.txt)\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 after ESC; 1 when the input ended before the run was\n"
    "complete (keys piped in that stop short of the final ESC); 2 for a wrong\n"
    "command line; 3 when a drawing could not be saved (the run itself goes on).\n";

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

    // The subcommands for scripts take the command line from their word on.
    if (argc > 1 && is_subcommand(argv[1])) end_program(run_subcommand(argc - 1, argv + 1));

    // 1. The command line, in the GNU form; getopt_long names an unknown
    //    option or a missing argument itself, the usage follows.
    enum { option_save = 1, option_paper, option_help, option_version, option_analysis };
    static const option long_options[] = {
        {"save", required_argument, nullptr, option_save},
        {"paper", required_argument, nullptr, option_paper},
        {"help", no_argument, nullptr, option_help},
        {"version", no_argument, nullptr, option_version},
        {"analysis", no_argument, nullptr, option_analysis},
        {nullptr, 0, nullptr, 0},
    };
    std::shared_ptr<SaveRequest> request;
    Paper paper = Paper::a4;
    bool help = false, version = false, analysis = false;
    for (int option; (option = getopt_long(argc, argv, "", long_options, nullptr)) != -1;) {
        switch (option) {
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
                    std::fprintf(stderr, "vantorix: unknown paper '%s' (a4 or letter)\n", optarg);
                    usage_error();
                }
                break;
            case option_help: help = true; break;
            case option_version: version = true; break;
            case option_analysis: analysis = true; break;
            default: usage_error();
        }
    }
    if (optind < argc) {
        std::fprintf(stderr, "vantorix: unexpected argument '%s'\n", argv[optind]);
        usage_error();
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
    if (request) {
        request->paper = paper;
        at_program_end([request] { std::fputs(saved_drawings_report(*request).c_str(), stderr); });
    }
    Console console = open_standard_console();
    int status = run_dialogue(console, {&surface, request.get(), analysis, &drawings_reached});
    end_program(status);
}
