#include "command_line/subcommands.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/analyse_command.h"
#include "command_line/command_options.h"
#include "command_line/design_command.h"
#include "command_line/feed_command.h"
#include "command_line/sweep_command.h"
#include "command_line/verify_command.h"
#include "command_line/waveguides_command.h"
#include "core/program_end.h"

bool is_subcommand(const char* word) {
    return std::strcmp(word, "design") == 0 || std::strcmp(word, "analyse") == 0 ||
           std::strcmp(word, "analyze") == 0 || std::strcmp(word, "sweep") == 0 || std::strcmp(word, "verify") == 0 ||
           std::strcmp(word, "feed") == 0 || std::strcmp(word, "waveguides") == 0;
}
namespace {

// The optimal string alignment distance: Levenshtein's edits and the swap
// of two neighbouring letters.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

const char* nearest_subcommand(const char* word) {
    const std::string_view w(word);
    if (w.size() > 32) return nullptr;
    const char* best = nullptr;
    std::size_t best_distance = 3;
    for (const char* name : {"design", "analyse", "sweep", "verify", "feed", "waveguides"}) {
        const std::size_t distance = edit_distance(w, name);
        if (distance < best_distance) best = name, best_distance = distance;
    }
    return best;
}

int run_subcommand(int argc, char** argv) {
    if (std::strcmp(argv[0], "waveguides") == 0) return run_waveguides_command(argc, argv);
    Options options;
    options.subcommand = std::strcmp(argv[0], "design") == 0   ? Subcommand::design
                         : std::strcmp(argv[0], "sweep") == 0  ? Subcommand::sweep
                         : std::strcmp(argv[0], "verify") == 0 ? Subcommand::verify
                         : std::strcmp(argv[0], "feed") == 0   ? Subcommand::feed
                                                               : Subcommand::analyse;
    if (const std::optional<UsageError> error = parse_options(argc, argv, options)) {
        say(error->line);
        return subcommand_usage_status;
    }
    if (options.help) {
        const char* help = options.subcommand == Subcommand::design    ? design_help
                           : options.subcommand == Subcommand::analyse ? analyse_help
                           : options.subcommand == Subcommand::verify  ? verify_help
                           : options.subcommand == Subcommand::feed    ? feed_help
                                                                       : sweep_help;
        return write_standard_output(help) ? 0 : 1;
    }
    // A signal ends the run as the dialogue's ends: its half-written files
    // removed (verify takes its own signals: its solver and folder go too).
    if (options.subcommand != Subcommand::verify && options.subcommand != Subcommand::sweep)
        end_program_on_termination_signals();
    switch (options.subcommand) {
        case Subcommand::design: return run_design_command(options);
        case Subcommand::analyse: return run_analyse_command(options);
        case Subcommand::sweep: return run_sweep_command(options);
        case Subcommand::verify: return run_verify_command(options);
        case Subcommand::feed: return run_feed_command(options);
    }
    return subcommand_usage_status;
}
