// The built program with one of its standard streams closed or full, as a
// shell leaves them with <&-, >&-, 2>&- or >/dev/full. A closed input reads
// as an empty one; an output that cannot be written ends the run with a
// message and status 1, as echo does; a closed standard error takes
// nothing from the run itself. Each run is killed after 30 s, so that a
// hang fails.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/program_run.h"

namespace {

const std::string design_keys = "O10\r20\rP\r\x1b";

// Runs the program through sh with `redirection` applied to it.
CommandRun run_redirected(const std::string& redirection, const std::string& keys,
                          const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {"timeout", "-s", "KILL", "30",
                                        "sh",      "-c", "exec \"$0\" \"$@\" " + redirection, VANTORIX_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_command(command, {keys, {"DISPLAY", "WAYLAND_DISPLAY"}, {}});
}

TEST(StandardStreams, AClosedOrFullStreamEndsTheRunAsAShellCommandWould) {
    const ProgramRun empty_input = run_program("");
    const ProgramRun whole_run = run_program(design_keys);
    ASSERT_EQ(empty_input.status, 1);
    ASSERT_EQ(whole_run.status, 0);
    const struct {
        const char* redirection;
        std::string keys;
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        // The input's descriptor would otherwise go to the program's own
        // wake-up pipe, which it would then read as keys for ever.
        {"<&-", "", {}, 1, empty_input.out, "vantorix: the input ended before the run was complete\n"},
        // The dialogue runs to its drawings all the same, without a display.
        {">&-", design_keys, {}, 1, "",
         "vantorix: cannot write the output: Bad file descriptor\n" + undisplayed_drawings_line},
        {">/dev/full", design_keys, {}, 1, "",
         "vantorix: cannot write the output: No space left on device\n" + undisplayed_drawings_line},
        {"2>&-", design_keys, {}, 0, whole_run.out, ""},
        {">/dev/full", "", {"--help"}, 1, "", "vantorix: cannot write the output: No space left on device\n"},
        {">&-", "", {"--version"}, 1, "", "vantorix: cannot write the output: Bad file descriptor\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.redirection) + (c.arguments.empty() ? "" : " " + c.arguments[0]));
        const CommandRun run = run_redirected(c.redirection, c.keys, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

}  // namespace
