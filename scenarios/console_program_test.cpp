// The built program's console, as a person meets it: in a real terminal
// (tmux: send-keys types, capture-pane reads the screen) and with its input
// and output piped.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/file_text.h"
#include "test_support/golden_lines.h"
#include "test_support/program_run.h"
#include "test_support/scratch_folder.h"
#include "test_support/text_lines.h"
#include "test_support/tmux_session.h"
#include "test_support/wait_until.h"

namespace {

// A terminal of its own, 80 by 25, and a scratch folder for the run's notes.
struct Terminal {
    ScratchFolder folder{"vantorix-console-"};
    TmuxSession tmux;  // ends before the folder goes

    std::string path(const std::string& file) const { return folder.file(file); }
    // Runs the shell command in the terminal; the pane stays after it.
    void start(const std::string& shell_command) {
        std::ofstream(path("run.sh")) << shell_command << "\nsleep 600\n";
        start_tmux_session(tmux, "vantorix-console-" + std::to_string(getpid()), 80, 25, "sh " + path("run.sh"));
    }
    // Waits up to 20 s for the file to be written.
    bool wait_for_file(const std::string& file) const {
        return wait_until([&] { return access(path(file).c_str(), F_OK) == 0 && !file_text(path(file)).empty(); },
                          std::chrono::seconds(20));
    }
};

TEST(ConsoleProgram, RunsInATerminalAndLeavesItAsItWas) {
    Terminal terminal;
    terminal.start("stty -g > " + terminal.path("before") + "\n" VANTORIX_BINARY "\necho status=$?\nstty -g > " +
                   terminal.path("after"));
    ASSERT_TRUE(wait_for_screen(terminal.tmux, "O/S"));
    std::vector<std::string> rows = lines_of(capture_screen(terminal.tmux));
    std::vector<std::string> title = title_screen_lines(' ');
    title.pop_back();
    title.back() = "         Sectoral horns   O/S";  // no echo yet, and the trailing blanks trimmed
    ASSERT_GE(rows.size(), title.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(title.size())), title);

    // Keys that the menu does not offer do nothing; an arrow leaks nothing.
    // ESC followed at once by a letter would be Alt with it; followed by
    // Enter, a control key, it is the ESC key (and Enter another key), in
    // whatever time the next key comes.
    press_keys(terminal.tmux, {"x", "Up", "F5", "Escape", "Enter"});
    press_keys(terminal.tmux, {"o"});
    ASSERT_TRUE(wait_for_screen(terminal.tmux, "Frequency (GHz)"));
    rows = lines_of(capture_screen(terminal.tmux));
    EXPECT_EQ(rows[7], "         Sectoral horns   O/S   O");
    // The echo is light magenta (13, SGR 95) and the menu letters yellow (93).
    std::vector<std::string> coloured = lines_of(capture_screen(terminal.tmux, true));
    EXPECT_TRUE(std::regex_search(coloured[7], std::regex("\x1b\\[([0-9;]*;)?95(;[0-9;]*)?mO\\s*$"))) << coloured[7];
    EXPECT_TRUE(std::regex_search(coloured[6], std::regex("\x1b\\[([0-9;]*;)?93(;[0-9;]*)?mO"))) << coloured[6];

    // A typo taken back with Backspace.
    press_keys(terminal.tmux, {"1", "9", "BSpace", "0", "Enter", "2", "0", "Enter"});
    ASSERT_TRUE(wait_for_screen(terminal.tmux, "(P/C)"));
    press_keys(terminal.tmux, {"P"});
    ASSERT_TRUE(wait_for_screen(terminal.tmux, "(Y/n)"));
    press_keys(terminal.tmux, {"Enter"});
    ASSERT_TRUE(wait_for_screen(terminal.tmux, "[esc] to end"));
    press_keys(terminal.tmux, {"q", "C-c", "Escape"});
    ASSERT_TRUE(terminal.wait_for_file("after"));

    EXPECT_EQ(file_text(terminal.path("before")), file_text(terminal.path("after")));
    // Every row is in the scrollback in order, and the shell's output comes
    // right under the last row of the run.
    std::vector<std::string> history = lines_of(capture_history(terminal.tmux));
    auto at = [&](const std::string& line) { return std::find(history.begin(), history.end(), line) - history.begin(); };
    EXPECT_LT(at("             VANTORIX"), at("         Frequency (GHz)     10"));
    EXPECT_LT(at("         Frequency (GHz)     10"), at("  [esc] to end"));
    ASSERT_LT(at("  [esc] to end") + 1, static_cast<long>(history.size()));
    EXPECT_EQ(history[at("  [esc] to end") + 1], "status=0");
}

TEST(ConsoleProgram, FollowsTheTerminalSize) {
    Terminal terminal;
    terminal.start(VANTORIX_BINARY);
    ASSERT_TRUE(wait_for_screen(terminal.tmux, "O/S"));
    run_tmux(terminal.tmux, {"resize-window", "-x", "50", "-y", "12"});
    press_keys(terminal.tmux, {"S"});
    ASSERT_TRUE(wait_for_screen(terminal.tmux, "O/S   S"));
    std::vector<std::string> rows = lines_of(capture_screen(terminal.tmux));
    EXPECT_EQ(rows.size(), 12u);
    for (const std::string& row : rows) EXPECT_LE(row.size(), 50u) << row;
}

TEST(ConsoleProgram, PipedRunWritesPlainLines) {
    ProgramRun piped = run_program("O10\r\n20\rP\r\x1b");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out.find('\x1b'), std::string::npos) << "no escape sequence";
    std::vector<std::string> lines = lines_of(piped.out);
    EXPECT_EQ(find_block(lines, title_screen_lines('O')), 0u);
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[9], "         Frequency (GHz)     10");
    EXPECT_EQ(lines[10], "         Required gain (dB)  20");
    EXPECT_NE(piped.out.find("\xc2\xb0"), std::string::npos) << "the degree sign in UTF-8";
    EXPECT_EQ(lines.back(), "");  // the cursor's row below "  [esc] to end"
    EXPECT_EQ(lines[lines.size() - 2], "  [esc] to end");
    for (const std::string& line : lines) EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
}

TEST(ConsoleProgram, InputEndingEarlyIsAnError) {
    ProgramRun piped = run_program("O10\r");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err, "vantorix: the input ended before the run was complete\n");
    EXPECT_NE(piped.out.find("         Required gain (dB)"), std::string::npos);
}

TEST(ConsoleProgram, InputEndingInTheFinalWaitEndsNormally) {
    ProgramRun piped = run_program("O10\r20\rP\rxyz");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_NE(piped.out.find("  [esc] to end"), std::string::npos);
}

}  // namespace
