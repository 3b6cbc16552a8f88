// The X server goes away under the built program, which runs in a
// pseudo-terminal: the console dialogue neither ends nor hangs, the windows
// behave as closed from then on (the drawings still go into their
// pictures), and the run ends on its ESC with status 0 and the terminal as
// it was. Xlib's own handler would end the process at the first I/O error,
// and a SIGPIPE from the broken connection would end it too.
#include <chrono>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "test_support/pty_program.h"
#include "test_support/wait_until.h"
#include "test_support/x_server.h"

namespace {

// Waits up to 30 s for the window to be listed on the server.
bool wait_for_window(const std::string& display, const std::string& caption) {
    return wait_until([&] { return find_listed(top_level_windows(display), caption) != nullptr; },
                      std::chrono::seconds(30), std::chrono::milliseconds(100));
}

void expect_ends_on_esc_with_the_terminal_restored(PtyProgram& program) {
    program.read_some(300);  // the UI thread meets the loss meanwhile
    const bool at_the_end = program.read_until("[esc] to end");
    int early_status = 0;
    const bool ended_early = waitpid(program.pid, &early_status, WNOHANG) == program.pid;
    ASSERT_FALSE(ended_early) << "the program ended before its ESC, status " << early_status << "\n"
                              << testing::PrintToString(program.output.substr(program.output.size() - std::min<std::size_t>(program.output.size(), 400)));
    ASSERT_TRUE(at_the_end) << "the program hangs";
    ASSERT_TRUE(program.type("x"));  // another key first: only ESC ends the run
    ASSERT_TRUE(program.type("\x1b"));
    int status = program.wait_end();
    ASSERT_NE(status, -1) << "the program hangs";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    termios after{};
    tcgetattr(program.slave, &after);
    EXPECT_EQ(after.c_lflag, program.before.c_lflag);
    EXPECT_EQ(after.c_iflag, program.before.c_iflag);
    EXPECT_NE(program.output.rfind("\x1b[0m\x1b[?25h"), std::string::npos);
}

TEST(DisplayLoss, TheServerEndsWhileTheWindowsAreOpen) {
    XServer server;
    ASSERT_TRUE(start_x_server(server));
    PtyProgram program(server.display);
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(program.read_until("O/S"));
    ASSERT_TRUE(program.type("O10\r20\rP\r"));
    ASSERT_TRUE(program.read_until("[esc] to end"));
    ASSERT_TRUE(wait_for_window(server.display, "Half - Cutting Template"));
    stop_x_server(server);  // SIGTERM: the server closes its connections
    expect_ends_on_esc_with_the_terminal_restored(program);
}

TEST(DisplayLoss, TheServerIsKilledBeforeTheDrawings) {
    XServer server;
    ASSERT_TRUE(start_x_server(server));
    PtyProgram program(server.display);
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(program.read_until("O/S"));
    ASSERT_TRUE(program.type("S10\r12\rH"));
    ASSERT_TRUE(program.read_until("Is this OK"));
    kill(server.pid, SIGKILL);  // no goodbye: the connection just breaks
    waitpid(server.pid, nullptr, 0);
    server.pid = -1;
    // The design goes on and draws its two windows into pictures only.
    ASSERT_TRUE(program.type("\r"));
    expect_ends_on_esc_with_the_terminal_restored(program);
    EXPECT_NE(program.output.find("Half - Cutting Coordinates"), std::string::npos);
}

}  // namespace
