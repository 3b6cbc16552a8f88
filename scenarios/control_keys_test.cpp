// Ctrl+C, Ctrl+\ and Ctrl+Z typed at the built program in a real terminal,
// inside an interactive shell that does job control (bash in a tmux pane):
// at a number prompt with a line half typed, at a menu and at the final
// wait. Ctrl+C and Ctrl+\ end the program as SIGINT and SIGQUIT do (the
// shell's status 130 and 131). Ctrl+Z, or SIGTSTP sent from outside, stops
// it with the terminal's settings as they were; after fg (also after a bg
// that it answers by stopping again, as it needs the terminal) the screen
// is drawn again as it was, and keys are taken raw again: a menu key acts
// without Enter. Every way leaves the settings (stty -g) as they were.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "test_support/file_text.h"
#include "test_support/scratch_folder.h"
#include "test_support/tmux_session.h"
#include "test_support/wait_until.h"

namespace {

enum class Place { number_prompt, menu, final_wait };
enum class Way { ctrl_c, ctrl_backslash, ctrl_z, sigtstp, ctrl_z_then_bg };

const char* place_name(Place place) {
    switch (place) {
    case Place::number_prompt: return "number prompt";
    case Place::menu: return "menu";
    case Place::final_wait: return "final wait";
    }
    return "";
}

const char* way_name(Way way) {
    switch (way) {
    case Way::ctrl_c: return "Ctrl+C";
    case Way::ctrl_backslash: return "Ctrl+\\";
    case Way::ctrl_z: return "Ctrl+Z";
    case Way::sigtstp: return "SIGTSTP";
    case Way::ctrl_z_then_bg: return "Ctrl+Z, bg";
    }
    return "";
}

// An interactive bash in an 80 by 25 pane of its own, without a display.
struct Shell {
    ScratchFolder folder{"vantorix-keys-"};
    TmuxSession tmux;  // ends before the folder goes
    int commands = 0;

    explicit Shell(const std::string& name) {
        start_tmux_session(tmux, "vantorix-keys-" + std::to_string(getpid()) + "-" + name, 80, 25,
                           "exec bash --norc --noprofile -i", {"HISTFILE=/dev/null"});
    }
    // Types a command line and waits until the shell has run it (it writes
    // a file of its own then), for at most 20 s.
    bool run(const std::string& command) {
        const std::string done = folder.file("done-" + std::to_string(++commands));
        type_text(tmux, command + "; echo > " + done);
        press_keys(tmux, {"Enter"});
        return wait_until([&] { return access(done.c_str(), F_OK) == 0; }, std::chrono::seconds(20));
    }
    // Types the start of a command line that runs the program: it takes the
    // terminal until it ends or stops.
    void start_program(const std::string& environment = {}) {
        type_text(tmux, environment + VANTORIX_BINARY);
        press_keys(tmux, {"Enter"});
    }
    std::string settings(const std::string& name) {
        const std::string path = folder.file(name);
        return run("stty -g > " + path) ? file_text(path) : "(no settings)";
    }
    std::string screen() { return trimmed_screen(capture_screen(tmux)); }
    std::string cursor() { return run_tmux(tmux, {"display-message", "-p", "#{cursor_x},#{cursor_y}"}); }
    // The program's process: the shell's child.
    pid_t program_pid() {
        const std::string shell = run_tmux(tmux, {"display-message", "-p", "#{pane_pid}"});
        const std::string children = file_text("/proc/" + std::to_string(std::stoi(shell)) + "/task/" +
                                               std::to_string(std::stoi(shell)) + "/children");
        return children.empty() ? -1 : std::stoi(children);
    }
};

// Brings the program to the place; false, with the failure added, when it
// did not answer so.
bool reach(Shell& shell, Place place) {
    if (!wait_for_screen(shell.tmux, "O/S")) return false;
    switch (place) {
    case Place::number_prompt:
        type_text(shell.tmux, "O1");
        return wait_for_screen(shell.tmux, "Frequency (GHz)     1");
    case Place::menu:
        type_text(shell.tmux, "O10\r20\r");
        return wait_for_screen(shell.tmux, "(P/C)");
    case Place::final_wait:
        type_text(shell.tmux, "O10\r20\rC");
        return wait_for_screen(shell.tmux, "[esc] to end");
    }
    return false;
}

// After the continue: keys taken raw, to the end of the run by ESC. From
// the number prompt "0" and Enter complete 10 GHz, 20 dB follows; at the
// menu C acts at once (in cooked mode it would wait for Enter).
bool finish(Shell& shell, Place place) {
    if (place == Place::number_prompt) {
        type_text(shell.tmux, "0\r20\r");
        if (!wait_for_screen(shell.tmux, "(P/C)")) return false;
    }
    if (place != Place::final_wait) {
        type_text(shell.tmux, "C");
        if (!wait_for_screen(shell.tmux, "[esc] to end")) return false;
    }
    // ESC, and nothing typed until the program has ended: ESC with a key
    // right behind it would be Alt with that key.
    press_keys(shell.tmux, {"Escape"});
    return wait_until([&] { return shell.program_pid() == -1; }, std::chrono::seconds(20));
}

TEST(ControlKeys, EndOrStopTheProgramAtAnyPromptWithTheTerminalAsItWas) {
    const Place places[] = {Place::number_prompt, Place::menu, Place::final_wait};
    const Way ways[] = {Way::ctrl_c, Way::ctrl_backslash, Way::ctrl_z, Way::sigtstp, Way::ctrl_z_then_bg};
    int case_number = 0;
    for (Place place : places) {
        for (Way way : ways) {
            SCOPED_TRACE(std::string(way_name(way)) + " at the " + place_name(place));
            Shell shell("case-" + std::to_string(++case_number));
            const std::string before = shell.settings("before");
            shell.start_program();
            ASSERT_TRUE(reach(shell, place)) << shell.screen();
            int expected_status = 0;
            if (way == Way::ctrl_c || way == Way::ctrl_backslash) {
                press_keys(shell.tmux, {way == Way::ctrl_c ? "C-c" : "C-\\"});
                expected_status = way == Way::ctrl_c ? 130 : 131;
                // Nothing typed until the program has ended: its terminal's
                // restoring flushes keys typed ahead of it.
                ASSERT_TRUE(wait_until([&] { return shell.program_pid() == -1; }, std::chrono::seconds(20)))
                    << shell.screen();
            } else {
                // The screen and its cursor as the program shows them.
                const std::string shown = shell.screen();
                const std::string cursor = shell.cursor();
                if (way == Way::sigtstp) kill(shell.program_pid(), SIGTSTP);
                else press_keys(shell.tmux, {"C-z"});
                ASSERT_TRUE(wait_for_screen(shell.tmux, "Stopped")) << shell.screen();
                EXPECT_EQ(shell.settings("stopped"), before) << "the terminal as it was while stopped";
                if (way == Way::ctrl_z_then_bg) {
                    // Sent on without the terminal, it stops again for it.
                    ASSERT_TRUE(shell.run("bg; sleep 0.3"));
                    EXPECT_EQ(shell.settings("in-background"), before);
                    const std::string screen = shell.screen();
                    EXPECT_NE(screen.find("Stopped", screen.find("bg; sleep")), std::string::npos) << screen;
                }
                type_text(shell.tmux, "fg");
                press_keys(shell.tmux, {"Enter"});
                EXPECT_TRUE(wait_until([&] { return shell.screen() == shown; }, std::chrono::seconds(20)))
                    << shell.screen();
                EXPECT_EQ(shell.cursor(), cursor);
                ASSERT_TRUE(finish(shell, place)) << shell.screen();
            }
            ASSERT_TRUE(shell.run("echo status=$? > " + shell.folder.file("status"))) << shell.screen();
            EXPECT_EQ(file_text(shell.folder.file("status")), "status=" + std::to_string(expected_status) + "\n");
            EXPECT_EQ(shell.settings("after"), before);
        }
    }
}

// A terminal without cursor addressing: the stop ends the half-typed line,
// and after fg the line is written again under the shell's words, where
// the typing goes on.
TEST(ControlKeys, ADumbTerminalGoesOnUnderTheShellAfterFg) {
    Shell shell("dumb");
    const std::string before = shell.settings("before");
    shell.start_program("TERM=dumb ");
    ASSERT_TRUE(reach(shell, Place::number_prompt)) << shell.screen();
    press_keys(shell.tmux, {"C-z"});
    ASSERT_TRUE(wait_for_screen(shell.tmux, "Stopped")) << shell.screen();
    EXPECT_EQ(shell.settings("stopped"), before);
    type_text(shell.tmux, "fg");
    press_keys(shell.tmux, {"Enter"});
    EXPECT_TRUE(wait_until([&] { return shell.screen().ends_with("\n         Frequency (GHz)     1\n"); },
                           std::chrono::seconds(20)))
        << shell.screen();
    ASSERT_TRUE(finish(shell, Place::number_prompt)) << shell.screen();
    const std::string history = trimmed_screen(capture_history(shell.tmux));
    const std::size_t stopped = history.find("Stopped");
    EXPECT_NE(stopped, std::string::npos) << history;
    EXPECT_NE(history.find("\n         Frequency (GHz)     10\n         Required gain (dB)  20\n", stopped),
              std::string::npos)
        << history;
    ASSERT_TRUE(shell.run("echo status=$? > " + shell.folder.file("status"))) << shell.screen();
    EXPECT_EQ(file_text(shell.folder.file("status")), "status=0\n");
    EXPECT_EQ(shell.settings("after"), before);
}

}  // namespace
