// Every way out of the built program leaves its terminal as it found it.
// The program runs on a pseudo-terminal; SIGTERM, SIGHUP, SIGINT and
// SIGQUIT come from outside at a number prompt (with a line half typed) and
// at the final wait. Each run ends by its signal, with the terminal settings
// equal to those before, the cursor shown and the colours reset at the end
// of the output. A resize while a line is typed keeps the line and the run.
#include <cstring>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "test_support/program_run.h"
#include "test_support/pty_program.h"

namespace {

void expect_terminal_as_before(const PtyProgram& program) {
    termios after{};
    tcgetattr(program.slave, &after);
    EXPECT_EQ(after.c_iflag, program.before.c_iflag);
    EXPECT_EQ(after.c_oflag, program.before.c_oflag);
    EXPECT_EQ(after.c_cflag, program.before.c_cflag);
    EXPECT_EQ(after.c_lflag, program.before.c_lflag);
    EXPECT_EQ(std::memcmp(after.c_cc, program.before.c_cc, sizeof after.c_cc), 0);
    // The output ends with colours reset and the cursor shown; only a move
    // of the cursor below the text and a line end may follow (CR LF, to
    // which the terminal, cooked again, adds its own CR), and on standard
    // error, once the run has made its drawings, the missing display told.
    std::size_t end = program.output.rfind("\x1b[0m\x1b[?25h");
    ASSERT_NE(end, std::string::npos) << "no colour reset and cursor shown";
    std::string tail = program.output.substr(end + 10);
    const std::string note = undisplayed_drawings_line.substr(0, undisplayed_drawings_line.size() - 1);
    EXPECT_TRUE(std::regex_match(tail, std::regex("(\x1b\\[[0-9]+;[0-9]+H)?(\r+\n)?(" + note + "\r\n)?")))
        << testing::PrintToString(tail);
}

enum class Where { number_prompt, final_wait };

struct WayOut {
    Where where;
    int signal_number;
};

TEST(WaysOut, ASignalAtAPromptOrTheFinalWaitRestoresTheTerminal) {
    const WayOut ways[] = {
        {Where::number_prompt, SIGTERM}, {Where::number_prompt, SIGHUP},
        {Where::number_prompt, SIGINT},  {Where::number_prompt, SIGQUIT},
        {Where::final_wait, SIGTERM},    {Where::final_wait, SIGHUP},
        {Where::final_wait, SIGINT},     {Where::final_wait, SIGQUIT},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(std::string(way.where == Where::number_prompt ? "number prompt, " : "final wait, ") +
                     strsignal(way.signal_number));
        PtyProgram program;
        ASSERT_GT(program.pid, 0);
        ASSERT_TRUE(program.read_until("O/S"));
        if (way.where == Where::number_prompt) {
            ASSERT_TRUE(program.type("O"));
            ASSERT_TRUE(program.read_until("Frequency (GHz)"));
            ASSERT_TRUE(program.type("12"));  // half a line: the cursor is shown while it is typed
            ASSERT_TRUE(program.read_until("12"));
        } else {
            ASSERT_TRUE(program.type("O10\r20\rC"));
            ASSERT_TRUE(program.read_until("[esc] to end"));
        }
        kill(program.pid, way.signal_number);
        int status = program.wait_end();
        ASSERT_NE(status, -1) << "the program did not end";
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), way.signal_number);
        expect_terminal_as_before(program);
    }
}

TEST(WaysOut, AResizeWhileALineIsTypedKeepsTheLineAndTheRun) {
    PtyProgram program;
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(program.read_until("O/S"));
    ASSERT_TRUE(program.type("O1"));
    ASSERT_TRUE(program.read_until("Frequency (GHz)     1"));
    // The kernel tells the terminal's foreground process, the program, by SIGWINCH.
    winsize larger{};
    larger.ws_row = 30;
    larger.ws_col = 100;
    ASSERT_EQ(ioctl(program.master, TIOCSWINSZ, &larger), 0);
    program.read_some(200);
    // The line goes on from "1": 12.5 GHz, 20 dB, conical: a mouth of
    // 132.0 mm at 10 GHz scales to 105.6 mm.
    ASSERT_TRUE(program.type("2.5\r20\rC"));
    ASSERT_TRUE(program.read_until("[esc] to end"));
    EXPECT_NE(program.output.find("105.6 mm"), std::string::npos);
    ASSERT_TRUE(program.type("\x1b"));
    int status = program.wait_end();
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expect_terminal_as_before(program);
}

}  // namespace
